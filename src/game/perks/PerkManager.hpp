// PerkManager: the perks of the current scene (working copies of the perk database), the player's
// perk points and the list of perks bought, carried from scene to scene in memory. In a level it
// re-applies every bought perk at start, buys perks that unlock by wave and answers the modifier
// queries through which perks reach towers, creeps, abilities, effects and resource gains.
// Choices: registries and gain modifiers are process-wide so any part can query them at any time;
// without a manager every query answers its start value and gains pass unchanged. A scene's list
// of bought perks is its own copy: the cache is written only at a win, on leaving a non-level scene
// and, with cacheOnRestart, on leaving a level. The unit stat queries are one pair keyed by the
// Stats field; bad content (dangling or cyclic prerequisites, duplicate ids, short price or gain
// lists) is repaired at start-up with a warning naming the perk. The unit stat queries keep, per
// prefabID, the bought unit perks that name it and each stat's fold over them from the neutral
// start (folded the first time a tower asks, as towers ask every step); both are found again after
// a purchase or a change of the unit registry.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "game/perks/Perk.hpp"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Zelvorn {

class PerkManager : public engine::Component {
    ENGINE_COMPONENT(PerkManager)
public:
    bool inGameScene = true; // false in the perk menu: purchases are recorded, not applied
    bool loadFromCache = false;
    bool cacheOnRestart = false;
    bool useRscManagerForCost = false; // perks are paid in resources instead of perk points
    int rsc = 0;                       // perk points
    std::vector<int> unavailablePrefabIDList;
    std::vector<int> purchasedPrefabIDList; // in purchase order
    std::vector<Perk> perkList;             // working copies, in database order

    // process-wide
    static inline engine::Ref<PerkManager> instance;
    static inline bool cached = false;
    static inline std::vector<int> cachedPurchasedIDList;
    static inline int cachedRsc = 0;
    static inline bool loaded = false; // Load has set a manager's points in this process

    static inline std::vector<float> defaultRsclistMod;
    static inline std::vector<float> defaultRsclistMul;

    // gain modifiers: global, then per gain type
    static inline int rscGainMod = 0, rscGainModCreepKilled = 0, rscGainModWaveCleared = 0,
                      rscGainModRscTower = 0;
    static inline std::vector<int> rscGainModList, rscGainModCreepKilledList, rscGainModWaveClearedList,
        rscGainModRscTowerList;
    static inline float rscGainMul = 1, rscGainMulCreepKilled = 1, rscGainMulWaveCleared = 1,
                        rscGainMulRscTower = 1;
    static inline std::vector<float> rscGainMulList, rscGainMulCreepKilledList, rscGainMulWaveClearedList,
        rscGainMulRscTowerList;

    static inline int lifeGainOnWaveClearedMod = 0;
    static inline float lifeGainOnWaveClearedMul = 1;
    static inline int abRscGainOnWaveClearedMod = 0;
    static inline float abRscGainOnWaveClearedMul = 1;

    // registries of bought perks by prefabID, in purchase order
    static inline std::vector<int> uPIDList, aPIDList, ePIDList, tuPIDList, pPIDList;

    template <class Ar> void Fields(Ar& ar) {
        ar("inGameScene", inGameScene);
        ar("loadFromCache", loadFromCache);
        ar("cacheOnRestart", cacheOnRestart);
        ar("useRscManagerForCost", useRscManagerForCost);
        ar("rsc", rsc);
        ar("unavailablePrefabIDList", unavailablePrefabIDList);
        ar("purchasedPrefabIDList", purchasedPrefabIDList);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // accessors
    static bool IsEnabled() { return Live() != nullptr; }
    static bool InGameScene();
    static bool UseRscManagerForCost();
    static int GetRsc();
    static int GetCachedRsc() { return cachedRsc; }
    static const std::vector<int>& GetCachedPurchasedIDList() { return cachedPurchasedIDList; }
    static std::vector<int> GetPurchasedPrefabIDList(); // empty without a manager
    static int GetPurchasedPerkCount();
    static std::vector<Perk>* GetPerkList(); // none without a manager
    static Perk* GetPerkFromList(int idx);
    static Perk* GetPerk(int prefabID);

    // perk points
    static void GainRsc(int value);
    static void SpendRsc(int value);
    static bool HasSufficientRsc(float value);

    // purchase
    static bool PurchasePerk(int idx) { return Live() && Live()->_PurchasePerk(idx, true); }
    bool _PurchasePerk(int idx, bool useRsc);
    static void WaveCleared(int waveIdx);
    static std::vector<int>& VerifyPerkPrereq(std::vector<int>& prereq);

    // registries
    static void AddUnitPerkID(int prefabID);
    static void AddAbilityPerkID(int prefabID) { aPIDList.push_back(prefabID); }
    static void AddEffectPerkID(int prefabID) { ePIDList.push_back(prefabID); }
    static void AddPerkPerkID(int prefabID) { pPIDList.push_back(prefabID); }
    static void AddTowerUpgradePerkID(int prefabID) { tuPIDList.push_back(prefabID); }

    // gain modifiers
    static void AddRscGainMod(int value);
    static void AddRscGainModList(const std::vector<float>& list);
    static void AddRscGainMul(float value);
    static void AddRscGainMulList(const std::vector<float>& list);
    static void AddRscGainModCreepKilled(int value);
    static void AddRscGainModCreepKilledList(const std::vector<float>& list);
    static void AddRscGainMulCreepKilled(float value);
    static void AddRscGainMulCreepKilledList(const std::vector<float>& list);
    static void AddRscGainModWaveCleared(int value);
    static void AddRscGainModWaveClearedList(const std::vector<float>& list);
    static void AddRscGainMulWaveCleared(float value);
    static void AddRscGainMulWaveClearedList(const std::vector<float>& list);
    static void AddRscGainModRscTower(int value);
    static void AddRscGainModRscTowerList(const std::vector<float>& list);
    static void AddRscGainMulRscTower(float value);
    static void AddRscGainMulRscTowerList(const std::vector<float>& list);
    static void AddLifeGainOnWaveClearedMod(int value) { lifeGainOnWaveClearedMod += value; }
    static void AddLifeGainOnWaveClearedMul(float value) { lifeGainOnWaveClearedMul *= value; }
    static void AddAbRscGainOnWaveClearedMod(int value) { abRscGainOnWaveClearedMod += value; }
    static void AddAbRscGainOnWaveClearedMul(float value) { abRscGainOnWaveClearedMul *= value; }

    // gain filters (in place)
    static std::vector<float>& ApplyRscGain(std::vector<float>& list);
    static std::vector<float>& ApplyRscGainCreepKilled(std::vector<float>& list);
    static std::vector<float>& ApplyRscGainWaveCleared(std::vector<float>& list);
    static std::vector<float>& ApplyRscGainRscTower(std::vector<float>& list);

    // wave-cleared conversions
    static int GetLifeGainOnWaveCleared(int gain);
    static int GetAbRscGainOnWaveCleared(int gain);

    // unit queries: `value` plus (or times) every bought unit perk's answer for the stat
    static float GetModUnit(float Stats::*field, int prefabID, float value = 0);
    static float GetMulUnit(float Stats::*field, int prefabID, float value = 1);
    static float GetModUnitBuildDur(int prefabID, float value = 0) {
        return GetModUnit(&Stats::buildDuration, prefabID, value);
    }
    static float GetMulUnitBuildDur(int prefabID, float value = 1) {
        return GetMulUnit(&Stats::buildDuration, prefabID, value);
    }
    static float GetModUnitSellDur(int prefabID, float value = 0) {
        return GetModUnit(&Stats::sellDuration, prefabID, value);
    }
    static float GetMulUnitSellDur(int prefabID, float value = 1) {
        return GetMulUnit(&Stats::sellDuration, prefabID, value);
    }
    static std::vector<float> GetModUnitCost(int prefabID);
    static std::vector<float> GetMulUnitCost(int prefabID);
    static std::vector<float> GetModUnitRscGain(int prefabID);
    static std::vector<float> GetMulUnitRscGain(int prefabID);
    // Override: the last bought perk's non-empty list replaces `list`; append: every list is added.
    static std::vector<int> GetUnitOverrideOnHitEff(int prefabID, std::vector<int> list) {
        return OverrideOnHit(uPIDList, prefabID, std::move(list), Perk::_OnHitGroup::Main);
    }
    static std::vector<int> GetUnitOverrideOnHitEff_AOE(int prefabID, std::vector<int> list) {
        return OverrideOnHit(uPIDList, prefabID, std::move(list), Perk::_OnHitGroup::AOE);
    }
    static std::vector<int> GetUnitOverrideOnHitEff_Support(int prefabID, std::vector<int> list) {
        return OverrideOnHit(uPIDList, prefabID, std::move(list), Perk::_OnHitGroup::Support);
    }
    static std::vector<int> GetUnitOverrideOnHitEff_Mine(int prefabID, std::vector<int> list) {
        return OverrideOnHit(uPIDList, prefabID, std::move(list), Perk::_OnHitGroup::Mine);
    }
    static std::vector<int> GetUnitAppendOnHitEff(int prefabID, std::vector<int> list) {
        return AppendOnHit(uPIDList, prefabID, std::move(list), Perk::_OnHitGroup::Main);
    }
    static std::vector<int> GetUnitAppendOnHitEff_AOE(int prefabID, std::vector<int> list) {
        return AppendOnHit(uPIDList, prefabID, std::move(list), Perk::_OnHitGroup::AOE);
    }
    static std::vector<int> GetUnitAppendOnHitEff_Support(int prefabID, std::vector<int> list) {
        return AppendOnHit(uPIDList, prefabID, std::move(list), Perk::_OnHitGroup::Support);
    }
    static std::vector<int> GetUnitAppendOnHitEff_Mine(int prefabID, std::vector<int> list) {
        return AppendOnHit(uPIDList, prefabID, std::move(list), Perk::_OnHitGroup::Mine);
    }

    // ability queries
    static float GetModAbility(float Stats::*field, int prefabID, float value = 0);
    static float GetMulAbility(float Stats::*field, int prefabID, float value = 1);
    static float GetModAbilityCost(int prefabID, float value = 0);
    static float GetMulAbilityCost(int prefabID, float value = 1);
    static float GetModAbilityUseLimit(int prefabID, float value = 0);
    static float GetModAbilityDmgMin(int prefabID, float value = 0) {
        return GetModAbility(&Stats::damageMin, prefabID, value);
    }
    static float GetMulAbilityDmgMin(int prefabID, float value = 1) {
        return GetMulAbility(&Stats::damageMin, prefabID, value);
    }
    static float GetModAbilityDmgMax(int prefabID, float value = 0) {
        return GetModAbility(&Stats::damageMax, prefabID, value);
    }
    static float GetMulAbilityDmgMax(int prefabID, float value = 1) {
        return GetMulAbility(&Stats::damageMax, prefabID, value);
    }
    static float GetModAbilityAOE(int prefabID, float value = 0) {
        return GetModAbility(&Stats::aoeRange, prefabID, value);
    }
    static float GetMulAbilityAOE(int prefabID, float value = 1) {
        return GetMulAbility(&Stats::aoeRange, prefabID, value);
    }
    static float GetModAbilityCD(int prefabID, float value = 0) {
        return GetModAbility(&Stats::cooldown, prefabID, value);
    }
    static float GetMulAbilityCD(int prefabID, float value = 1) {
        return GetMulAbility(&Stats::cooldown, prefabID, value);
    }
    static float GetModAbilityHit(int prefabID, float value = 0) {
        return GetModAbility(&Stats::hit, prefabID, value);
    }
    static float GetMulAbilityHit(int prefabID, float value = 1) {
        return GetMulAbility(&Stats::hit, prefabID, value);
    }
    static float GetModAbilityCrit(int prefabID, float value = 0) {
        return GetModAbility(&Stats::critChance, prefabID, value);
    }
    static float GetMulAbilityCrit(int prefabID, float value = 1) {
        return GetMulAbility(&Stats::critChance, prefabID, value);
    }
    static float GetModAbilityCritMul(int prefabID, float value = 0) {
        return GetModAbility(&Stats::critMultiplier, prefabID, value);
    }
    static float GetMulAbilityCritMul(int prefabID, float value = 1) {
        return GetMulAbility(&Stats::critMultiplier, prefabID, value);
    }
    static float GetModAbilityEffOnHitChance(int prefabID, float value = 0) {
        return GetModAbility(&Stats::effectOnHitChance, prefabID, value);
    }
    static float GetMulAbilityEffOnHitChance(int prefabID, float value = 1) {
        return GetMulAbility(&Stats::effectOnHitChance, prefabID, value);
    }
    static std::vector<float> GetModAbilityCostRsc(int prefabID);
    static std::vector<float> GetMulAbilityCostRsc(int prefabID);
    static std::vector<int> GetAbilityOverrideOnHitEff(int prefabID, std::vector<int> list) {
        return OverrideOnHit(aPIDList, prefabID, std::move(list), Perk::_OnHitGroup::Main);
    }
    static std::vector<int> GetAbilityAppendOnHitEff(int prefabID, std::vector<int> list) {
        return AppendOnHit(aPIDList, prefabID, std::move(list), Perk::_OnHitGroup::Main);
    }

    // effects, upgrades and perk prices
    static Effect& ModifyEffect(Effect& eff);
    static std::vector<int> GetTowerUpgradeUnlockedList(int pID, int count);
    static float GetPerkCostMul(int prefabID, float value = 1);
    static std::vector<float> GetPerkCost(int prefabID);

    // progress
    static void CachedProgress();
    // The cache as stored progress gives it at process start.
    static void SetCachedProgress(int points, std::vector<int> purchasedIDs);
    // Writes the cached points and bought list to the preference store (nothing without a cache).
    static void Save2();
    // Once per process: the live manager's points from the preference store.
    static void Load();

    // No manager, no cache, neutral modifiers and empty registries: the start state of the process.
    static void ResetForTests();

private:
    static PerkManager* Live();
    // The bought unit perks (in purchase order) whose answers can differ from neutral for prefabID,
    // and by the stat's place in Stats the folds asked for so far.
    struct UnitPerkFold {
        std::vector<const Perk*> perks;
        std::vector<float> mod, mul;
        std::vector<std::uint8_t> folded; // bit 0: mod is known, bit 1: mul is known
    };
    static UnitPerkFold& UnitPerkFoldFor(int prefabID);
    static void ForgetUnitPerks();
    std::unordered_map<int, UnitPerkFold> unitPerksByPrefab_;
    engine::Routine LevelStart();
    void BuildPerkList();
    void MarkPrereqCycles();
    static void ResetGainModifiers();
    static std::vector<int> OverrideOnHit(const std::vector<int>& registry, int prefabID,
                                          std::vector<int> list, Perk::_OnHitGroup group);
    static std::vector<int> AppendOnHit(const std::vector<int>& registry, int prefabID, std::vector<int> list,
                                        Perk::_OnHitGroup group);
};

} // namespace Zelvorn

// Perk: a meta-upgrade of the perk database (kind, price, purchase conditions and what it
// changes), with its availability rules, price, purchase and the query callbacks the perk manager
// asks. Choices: the callbacks are families switched on at purchase rather than stored functions,
// so a copy never points into another perk; the unit and ability stat callbacks are keyed by the
// Stats field they answer; a tower perk gives the towers it names the growth of their full hit points
// and shield, no more; an additive perk changes an ability's price only when its costMul is not 1
// (its default, which names no price change).
#pragma once

#include "game/units/Effect.hpp"
#include "game/units/TDItem.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Zelvorn {

class UnitTower;

enum class _PerkType : std::int32_t {
    NewTower = 0,
    NewAbility = 1,
    ModifyTower = 2,
    ModifyAbility = 3,
    ModifyEffect = 4,
    ModifyPerkCost = 5,
    GainLife = 6,
    LifeCap = 7,
    LifeRegen = 8,
    LifeGainWaveCleared = 9,
    GainRsc = 10,
    RscRegen = 11,
    RscGain = 12,
    RscGainCreepKilled = 13,
    RscGainWaveCleared = 14,
    RscGainResourceTower = 15,
    AbilityRscCap = 16,
    AbilityRscRegen = 17,
    AbilityRscGainWaveCleared = 18,
    UnlockTowerUpgrade = 19,
};

struct Perk : TDItem {
    enum class _EffType { Modifier = 0, Multiplier = 1 };
    enum class _Status {
        Ready = 0,
        Purchased = 1,
        PrereqNoMet = 2,
        InsufficientPP = 3,
        InsufficientWave = 4,
        InsufficientLvl = 5,
    };

    _PerkType type = _PerkType::NewTower;
    int groupID = 0;              // authored; no rule reads it
    bool hideInInspector = false; // authored; no rule reads it
    int autoUnlockOnLevel = -1;   // authored; no rule reads it
    int autoUnlockOnWave = -1;    // above 0: bought for free once that wave is reached

    // price and conditions
    int cost = 0;               // perk points
    std::vector<float> costRsc; // per resource type
    int minLevel = 0;
    int minWave = 0;
    int minPerkCount = 0;
    std::vector<int> prereq; // perk prefabIDs
    bool repeatable = false; // authored; a perk is still bought once only

    _EffType effType = _EffType::Multiplier;

    // new and replaced items
    int newTowerPID = -1;
    int newAbilityPID = -1;
    int replaceTowerPID = -1;
    int replaceAbilityPID = -1;

    // targets
    bool applyToAll = false;
    std::vector<int> towerPIDList;
    std::vector<int> abilityPIDList;
    std::vector<int> perkPIDList;
    std::vector<int> effectPIDList;

    // amounts
    Effect effect; // its stats and stun flag are the modification
    float costMul = 1;
    float gain = 0;
    std::vector<float> gainList; // per resource type
    bool unlockAllUpgrade = false;
    std::vector<int> towerUpgradeList;

    _Status status = _Status::Ready;
    int purchasedCount = 0; // authored; no rule reads it

    // run-time state, not authored: which callback families a purchase switched on
    bool modCallbacks = false;   // the additive family answers the perk's values
    bool mulCallbacks = false;   // the multiplicative family answers the perk's values
    bool onHitCallbacks = false; // the on-hit list callbacks answer the perk's lists
    bool costCallbacks = false;  // GetCost and GetCostMul answer costMul (a bought perk-cost perk)
    bool inPrereqCycle = false;  // its prerequisites lead back to itself: it can never be bought

    enum class _OnHitGroup { Main = 0, AOE = 1, Support = 2, Mine = 3 };

    // availability and price
    _Status UpdateStatus();
    bool IsAvailable() { return UpdateStatus() == _Status::Ready; }
    bool IsPurchased() const { return status == _Status::Purchased; }
    std::string GetDespUnavailable() const;
    bool HasSufficientRsc() const;
    int GetPurchaseCost() const;
    std::vector<float> GetPurchaseCostRsc() const;

    // Pays when `useRsc` and, in a level, applies the perk by kind.
    _Status Purchase(bool useRsc = true);

    bool CheckID(int prefabID) const;
    void SetupCallback();
    // A named tower's full hit points and shield as they were before this perk counted.
    struct TowerFull {
        engine::Ref<UnitTower> tower;
        float hp = 0, sh = 0;
    };
    std::vector<TowerFull> NamedTowersFull() const;
    // Adds to each tower the growth of its full hit points and shield since `before`.
    void OnModifyTowerPurchased(const std::vector<TowerFull>& before) const;
    Perk Clone() const;

    // callbacks: additive answers default to 0, multiplicative to 1, lists to none (nullptr)
    float GetModStat(float Stats::*field, int prefabID) const;
    float GetMulStat(float Stats::*field, int prefabID) const;
    float GetModUseLimit(int prefabID) const;
    float GetModCost(int prefabID) const;
    float GetMulCost(int prefabID) const;
    const std::vector<float>* GetModCostRsc(int prefabID) const;
    const std::vector<float>* GetMulCostRsc(int prefabID) const;
    const std::vector<float>* GetModRscGain(int prefabID) const;
    const std::vector<float>* GetMulRscGain(int prefabID) const;
    const std::vector<int>* GetOverrideOnHitEff(int prefabID, _OnHitGroup group = _OnHitGroup::Main) const;
    const std::vector<int>* GetAppendOnHitEff(int prefabID, _OnHitGroup group = _OnHitGroup::Main) const;
    std::vector<float> GetCost(int prefabID) const; // empty unless a bought perk-cost perk matches
    float GetCostMul(int prefabID) const;

    template <class Ar> void Fields(Ar& ar) {
        TDItem::Fields(ar);
        ar("type", type);
        ar("groupID", groupID);
        ar("hideInInspector", hideInInspector);
        ar("autoUnlockOnLevel", autoUnlockOnLevel);
        ar("autoUnlockOnWave", autoUnlockOnWave);
        ar("cost", cost);
        ar("costRsc", costRsc);
        ar("minLevel", minLevel);
        ar("minWave", minWave);
        ar("minPerkCount", minPerkCount);
        ar("prereq", prereq);
        ar("repeatable", repeatable);
        ar("effType", effType);
        ar("newTowerPID", newTowerPID);
        ar("newAbilityPID", newAbilityPID);
        ar("replaceTowerPID", replaceTowerPID);
        ar("replaceAbilityPID", replaceAbilityPID);
        ar("applyToAll", applyToAll);
        ar("towerPIDList", towerPIDList);
        ar("abilityPIDList", abilityPIDList);
        ar("perkPIDList", perkPIDList);
        ar("effectPIDList", effectPIDList);
        ar("effect", effect);
        ar("costMul", costMul);
        ar("gain", gain);
        ar("gainList", gainList);
        ar("unlockAllUpgrade", unlockAllUpgrade);
        ar("towerUpgradeList", towerUpgradeList);
        ar("status", status);
        ar("purchasedCount", purchasedCount);
    }
};

} // namespace Zelvorn

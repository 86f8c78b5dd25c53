/*
 * Decides whether a perk can be bought, what it costs now and what buying it changes. UpdateStatus
 * works out the status that GetDespUnavailable puts into words; Purchase pays, marks the perk
 * bought and, in a game scene, acts by kind. Some kinds change the game at once through other
 * managers, while the modifying kinds enter their prefabID in a PerkManager registry and switch on
 * flags here. PerkManager then asks the callbacks, which answer a neutral value unless the flag is
 * set and CheckID accepts the target.
 */
#include "game/perks/Perk.hpp"

#include "engine/Math.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Rsc_DB.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/perks/PerkMath.hpp"
#include "game/perks/Perk_DB.hpp"
#include "game/units/UnitTower.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <cmath>

namespace Zelvorn {

namespace {

using RscGainType = RscManager::_GainType;

using perk_math::Lists;
using perk_math::TruncateOrZero;

std::string PerkName(int prefabID) {
    if (const Perk* p = Perk_DB::GetPrefab(prefabID)) return p->name;
    return "perk " + std::to_string(prefabID);
}

// One resource-gain perk: the flat value and per-resource list go to the addition or factor of
// its gain group.
struct GainGroup {
    // modList and mulList share one signature, so a group braced in the wrong order can compile
    // and add where it should multiply. Keep the order mod, modList, mul, mulList.
    void (*mod)(int);
    void (*modList)(const std::vector<float>&);
    void (*mul)(float);
    void (*mulList)(const std::vector<float>&);
};

void ApplyGainPerk(const Perk& p, const GainGroup& g) {
    // The single value and the list both apply and stack: a gain of 2 and a list entry of 1.5 make
    // that resource's factor 3. A factor perk meant for single resources needs a gain of 1, since
    // 0 would wipe out the whole group.
    if (p.effType == Perk::_EffType::Multiplier) {
        g.mul(p.gain);
        g.mulList(p.gainList);
    } else {
        g.mod(TruncateOrZero(p.gain));
        g.modList(p.gainList);
    }
}

} // namespace

// ---- availability -------------------------------------------------------------------------------

Perk::_Status Perk::UpdateStatus() {
    if (status == _Status::Purchased) return status;
    // The tests overwrite each other, so a perk that fails several reports the last one: a missing
    // prerequisite hides a low wave.
    status = _Status::Ready;
    if (minLevel > 0 && GameControl::GetHighestLevelID() < minLevel) status = _Status::InsufficientLvl;
    // The wave index counts from 0 and minWave from 1: with minWave 5, index 3 gives 4 and is too
    // early, index 4 gives 5 and passes.
    if (minWave > 0 && SpawnManager::GetCurrentWaveIndex() + 1 < minWave) status = _Status::InsufficientWave;
    if (minPerkCount >= 0 && PerkManager::GetPurchasedPerkCount() < minPerkCount)
        status = _Status::InsufficientPP;
    // VerifyPerkPrereq erases bought perks from this perk's own prereq list, so what is left is
    // what is still missing. Without a live manager nothing is erased.
    if (!PerkManager::VerifyPerkPrereq(prereq).empty() || inPrereqCycle) status = _Status::PrereqNoMet;
    return status;
}

std::string Perk::GetDespUnavailable() const {
    // Reads the status and prereq list as UpdateStatus last left them, so call that first for a
    // current text. Ready and Purchased give an empty string.
    switch (status) {
    case _Status::PrereqNoMet: {
        std::string text = "require ";
        for (std::size_t i = 0; i < prereq.size(); ++i) text += (i ? ", " : "") + PerkName(prereq[i]);
        if (inPrereqCycle) text += prereq.empty() ? "a prerequisite cycle" : " (a prerequisite cycle)";
        return text;
    }
    case _Status::InsufficientPP:
        return "available after " + std::to_string(minPerkCount) + " perks has been purchased";
    case _Status::InsufficientWave: return "available after wave " + std::to_string(minWave);
    case _Status::InsufficientLvl: return "available in later game";
    default: return "";
    }
}

// ---- price --------------------------------------------------------------------------------------

// Tests the price that will be paid: with a perk-cost perk raising it, the base price could pass
// and the payment take the points below 0.
bool Perk::HasSufficientRsc() const {
    if (PerkManager::UseRscManagerForCost()) return RscManager::HasSufficientRsc(GetPurchaseCostRsc());
    return PerkManager::HasSufficientRsc(static_cast<float>(GetPurchaseCost()));
}

int Perk::GetPurchaseCost() const {
    // A cost of 9 with a factor of 0.8 gives 7.2 and is paid as 7. The floor of 0 keeps a negative
    // factor from turning the payment into a gain.
    return std::max(
        0, engine::Math::RoundToInt(static_cast<float>(cost) * PerkManager::GetPerkCostMul(prefabID)));
}

std::vector<float> Perk::GetPurchaseCostRsc() const {
    std::vector<float> price = costRsc;
    RscManager::ApplyMultiplier(price, PerkManager::GetPerkCost(prefabID));
    for (float& v : price) v = std::max(0.0f, v);
    return price;
}

// ---- purchase -----------------------------------------------------------------------------------

Perk::_Status Perk::Purchase(bool useRsc) {
    // Whether the price can be paid is not tested here: _PurchasePerk asks HasSufficientRsc first,
    // and another caller has to do the same.
    if (useRsc) {
        if (PerkManager::UseRscManagerForCost()) {
            RscManager::SpendRsc(GetPurchaseCostRsc());
        } else {
            PerkManager::SpendRsc(GetPurchaseCost());
        }
    }
    status = _Status::Purchased;
    // Outside a game scene the perk is just marked as bought. Its effects come in a level that
    // takes over the cached progress, where LevelStart buys it again for free.
    if (!PerkManager::InGameScene()) return status;

    const bool mul = effType == _EffType::Multiplier;
    switch (type) {
    case _PerkType::NewTower: TowerManager::AddBuildable(newTowerPID, replaceTowerPID); break;
    case _PerkType::NewAbility: AbilityManager::AddAbility(newAbilityPID, replaceAbilityPID); break;
    case _PerkType::ModifyTower: {
        // The order matters: the full values are taken while the perk does not count yet,
        // AddUnitPerkID registers it and drops the folded unit values, and SetupCallback makes it
        // answer. Taken later, the values before and after would be equal and no tower would be
        // topped up.
        const std::vector<TowerFull> before = NamedTowersFull();
        PerkManager::AddUnitPerkID(prefabID);
        SetupCallback();
        OnModifyTowerPurchased(before);
        break;
    }
    case _PerkType::ModifyAbility:
        PerkManager::AddAbilityPerkID(prefabID);
        SetupCallback();
        break;
    case _PerkType::ModifyEffect:
        PerkManager::AddEffectPerkID(prefabID);
        SetupCallback();
        break;
    case _PerkType::ModifyPerkCost:
        PerkManager::AddPerkPerkID(prefabID);
        // effType plays no part for this kind: costMul is a factor on perk prices either way.
        costCallbacks = true;
        break;
    case _PerkType::GainLife: GameControl::GainLife(TruncateOrZero(gain)); break;
    case _PerkType::LifeCap: GameControl::ModifyLifeCap(TruncateOrZero(gain)); break;
    case _PerkType::LifeRegen:
        if (mul)
            GameControl::ModifyLifeRegenMultiplier(gain);
        else
            GameControl::ModifyLifeRegen(gain);
        break;
    case _PerkType::LifeGainWaveCleared:
        if (mul)
            PerkManager::AddLifeGainOnWaveClearedMul(gain);
        else
            PerkManager::AddLifeGainOnWaveClearedMod(engine::Math::RoundToInt(gain));
        break;
    case _PerkType::GainRsc: {
        std::vector<float> list = gainList;
        RscManager::GainRsc(list, RscGainType::Generic);
        break;
    }
    case _PerkType::RscRegen:
        if (mul)
            RscManager::ModifyRegenMulRate(gainList);
        else
            RscManager::ModifyRegenModRate(gainList);
        break;
    case _PerkType::RscGain:
        ApplyGainPerk(*this, {PerkManager::AddRscGainMod, PerkManager::AddRscGainModList,
                              PerkManager::AddRscGainMul, PerkManager::AddRscGainMulList});
        break;
    case _PerkType::RscGainCreepKilled:
        ApplyGainPerk(*this,
                      {PerkManager::AddRscGainModCreepKilled, PerkManager::AddRscGainModCreepKilledList,
                       PerkManager::AddRscGainMulCreepKilled, PerkManager::AddRscGainMulCreepKilledList});
        break;
    case _PerkType::RscGainWaveCleared:
        ApplyGainPerk(*this,
                      {PerkManager::AddRscGainModWaveCleared, PerkManager::AddRscGainModWaveClearedList,
                       PerkManager::AddRscGainMulWaveCleared, PerkManager::AddRscGainMulWaveClearedList});
        break;
    case _PerkType::RscGainResourceTower:
        ApplyGainPerk(*this, {PerkManager::AddRscGainModRscTower, PerkManager::AddRscGainModRscTowerList,
                              PerkManager::AddRscGainMulRscTower, PerkManager::AddRscGainMulRscTowerList});
        break;
    case _PerkType::AbilityRscCap:
        // A factor stays a float: rounding it first would make 1.25 do nothing and 0.5 empty the cap.
        if (mul)
            AbilityManager::MultiplyRscCap(gain);
        else
            AbilityManager::ModifyRscCap(engine::Math::RoundToInt(gain));
        break;
    case _PerkType::AbilityRscRegen:
        if (mul)
            AbilityManager::ModifyRscRegenMultiplier(gain);
        else
            AbilityManager::ModifyRscRegen(gain);
        break;
    case _PerkType::AbilityRscGainWaveCleared:
        if (mul)
            PerkManager::AddAbRscGainOnWaveClearedMul(gain);
        else
            PerkManager::AddAbRscGainOnWaveClearedMod(engine::Math::RoundToInt(gain));
        break;
    case _PerkType::UnlockTowerUpgrade: PerkManager::AddTowerUpgradePerkID(prefabID); break;
    }
    return status;
}

bool Perk::CheckID(int pID) const {
    // applyToAll comes before the kind, so such a perk accepts any ID, even for a kind without a
    // target list; otherwise those kinds match nothing.
    if (applyToAll) return true;
    switch (type) {
    case _PerkType::ModifyTower:
    case _PerkType::UnlockTowerUpgrade: return Lists(towerPIDList, pID);
    case _PerkType::ModifyAbility: return Lists(abilityPIDList, pID);
    case _PerkType::ModifyEffect: return Lists(effectPIDList, pID);
    case _PerkType::ModifyPerkCost: return Lists(perkPIDList, pID);
    default: return false;
    }
}

void Perk::SetupCallback() {
    // The family left off keeps its neutral answer, so the manager can ask a perk for both: a
    // factor of 1.2 adds 0 in the additive pass and multiplies in the other. On-hit lists are
    // neither added nor multiplied, so both kinds switch them on.
    if (effType == _EffType::Modifier)
        modCallbacks = true;
    else
        mulCallbacks = true;
    onHitCallbacks = true;
}

// Every active tower gets the top-up, whatever the target list; a tower never ends above its full
// hit points or shield, which a factor of the base value added to the current one would allow.
std::vector<Perk::TowerFull> Perk::NamedTowersFull() const {
    // CheckID filters the active towers, so those the perk does not name are left out. The Ref is
    // kept because the tower may be gone when the values are compared.
    std::vector<TowerFull> list;
    if (std::vector<engine::Ref<UnitTower>>* towers = TowerManager::GetActiveTowerList())
        for (engine::Ref<UnitTower>& ref : *towers)
            if (UnitTower* t = ref.get(); t && CheckID(t->prefabID))
                list.push_back({ref, t->GetFullHP(), t->GetFullSH()});
    return list;
}

// Only growth counts: a tower that was hurt stays as hurt, and a perk that lowers the full values
// leaves the current ones alone.
void Perk::OnModifyTowerPurchased(const std::vector<TowerFull>& before) const {
    for (const TowerFull& f : before) {
        UnitTower* t = f.tower.get();
        if (!t || t->IsDestroyed()) continue;
        // A tower at 60 of 100 whose full value rises to 120 gains 20 and stands at 80. If the
        // full value falls to 90, the -10 is cut to 0.
        t->hp += std::max(0.0f, t->GetFullHP() - f.hp);
        t->sh += std::max(0.0f, t->GetFullSH() - f.sh);
    }
}

Perk Perk::Clone() const {
    Perk p = *this; // every list is held by value, so the copy's lists are its own
    p.effect = effect;
    // status is a stored field, so it is set back here: a copy that came in as Purchased would be
    // refused by _PurchasePerk and its effects would not be applied.
    p.status = _Status::Ready;
    p.purchasedCount = 0;
    p.modCallbacks = p.mulCallbacks = p.onHitCallbacks = p.costCallbacks = false;
    p.inPrereqCycle = false;
    return p;
}

// ---- callbacks ----------------------------------------------------------------------------------

float Perk::GetModStat(float Stats::*field, int pID) const {
    return modCallbacks && CheckID(pID) ? effect.stats.*field : 0.0f;
}

float Perk::GetMulStat(float Stats::*field, int pID) const {
    return mulCallbacks && CheckID(pID) ? effect.stats.*field : 1.0f;
}

float Perk::GetModUseLimit(int pID) const { return modCallbacks && CheckID(pID) ? gain : 0.0f; }
float Perk::GetModCost(int pID) const {
    return modCallbacks && CheckID(pID) && costMul != 1 ? costMul : 0.0f; // 1: no price named
}
float Perk::GetMulCost(int pID) const { return mulCallbacks && CheckID(pID) ? costMul : 1.0f; }

const std::vector<float>* Perk::GetModCostRsc(int pID) const {
    // Points into this perk, so the answer holds until the manager's perk list is rebuilt.
    // AddLists passes over a nullptr.
    return modCallbacks && CheckID(pID) ? &effect.stats.cost : nullptr;
}
const std::vector<float>* Perk::GetMulCostRsc(int pID) const {
    return mulCallbacks && CheckID(pID) ? &effect.stats.cost : nullptr;
}
const std::vector<float>* Perk::GetModRscGain(int pID) const {
    return modCallbacks && CheckID(pID) ? &effect.stats.rscGain : nullptr;
}
const std::vector<float>* Perk::GetMulRscGain(int pID) const {
    return mulCallbacks && CheckID(pID) ? &effect.stats.rscGain : nullptr;
}

namespace {

struct OnHitFields {
    bool override;
    const std::vector<int>& list;
};

OnHitFields OnHitOf(const Stats& s, Perk::_OnHitGroup g) {
    switch (g) {
    case Perk::_OnHitGroup::AOE: return {s.overrideExistingEffect_AOE, s.effectOnHitIDList_AOE};
    case Perk::_OnHitGroup::Support: return {s.overrideExistingEffect_Support, s.effectOnHitIDList_Support};
    case Perk::_OnHitGroup::Mine: return {s.overrideExistingEffect_Mine, s.effectOnHitIDList_Mine};
    default: return {s.overrideExistingEffect, s.effectOnHitIDList};
    }
}

} // namespace

const std::vector<int>* Perk::GetOverrideOnHitEff(int pID, _OnHitGroup g) const {
    OnHitFields f = OnHitOf(effect.stats, g);
    // An empty list answers nullptr, so an override without effects leaves the existing list alone
    // instead of clearing it. The override flag sends a perk to this callback or to
    // GetAppendOnHitEff, not to both.
    return onHitCallbacks && f.override && !f.list.empty() && CheckID(pID) ? &f.list : nullptr;
}

const std::vector<int>* Perk::GetAppendOnHitEff(int pID, _OnHitGroup g) const {
    OnHitFields f = OnHitOf(effect.stats, g);
    return onHitCallbacks && !f.override && !f.list.empty() && CheckID(pID) ? &f.list : nullptr;
}

std::vector<float> Perk::GetCost(int pID) const {
    if (!costCallbacks || !CheckID(pID)) return {};
    // Repeats one factor for each resource type, so GetPerkCost can multiply it in as a list. The
    // clamp keeps a negative count from becoming a huge size in the cast.
    return std::vector<float>(static_cast<std::size_t>(std::max(0, Rsc_DB::GetCount())), costMul);
}

float Perk::GetCostMul(int pID) const { return costCallbacks && CheckID(pID) ? costMul : 1.0f; }

} // namespace Zelvorn

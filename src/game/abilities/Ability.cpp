/*
 * Turns an authored ability into a working one and answers what it costs, whether it is ready and
 * what it hits with. Init prepares a copy at level start, IsReady judges it, and Activate pays and
 * starts its effect without asking IsReady, so the caller has to ask first. The stat queries
 * recompute from the authored fields and the current perk values at each call and store nothing,
 * so a perk counts from the next query on. Only useCount and currentCD carry the state of use
 * between calls.
 */
#include "game/abilities/Ability.hpp"

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/core/World.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/core/RscManager.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/units/Effect_DB.hpp"

#include <algorithm>

namespace Zelvorn {

namespace {

std::string NameOf(const Ability& a) {
    return "Ability '" + a.name + "' (prefabID " + std::to_string(a.prefabID) + ")";
}

// A hidden live copy of an indicator template under `parent`.
engine::Ref<engine::GameObject> LiveIndicator(const engine::Ref<engine::GameObject>& tmpl,
                                              engine::GameObject* parent) {
    // An empty template reference gives an empty result, and so does a failed copy. In Init that
    // empties the ability's own indicator, and SelectAbility then falls back to the manager's
    // default one.
    const engine::GameObject* src = tmpl.get();
    if (!src) return {};
    engine::GameObject* copy = engine::Instantiate(*src, parent ? &parent->transform() : nullptr);
    if (!copy) return {};
    copy->SetActive(false);
    return engine::Ref<engine::GameObject>(copy);
}

// Authored values that would make the ability misbehave: each is warned about once per level
// start and read soundly (see the queries).
void WarnBadContent(const Ability& a) {
    if (a.stats.cooldown <= 0)
        engine::Log::Warning(NameOf(a) + " has no cooldown; it reads as ready after every use");
    if (a.requireTargetSelection && a.stats.aoeRange <= 0)
        engine::Log::Warning(NameOf(a) + " has no area; it hits only units touching the target point");
    if (a.useLimit < -1)
        engine::Log::Warning(NameOf(a) + " has use limit " + std::to_string(a.useLimit) +
                             "; read as unlimited");
}

} // namespace

// The plain copy takes every field, then stats and the two visuals are replaced by their own
// clones. The indicator reference is left as copied, so a clone points at the same object until
// Init gives it a live one.
Ability Ability::Clone() const {
    Ability copy = *this;
    copy.stats = stats.Clone();
    copy.effectOnActivate = effectOnActivate.Clone();
    copy.effectOnTarget = effectOnTarget.Clone();
    return copy;
}

void Ability::Init(int idx, engine::GameObject* parent) {
    instanceID = idx;
    useCount = 0;
    // A level starts with the ability cooling down, not ready. The value already includes cooldown
    // perks held at this moment; a perk gained later changes GetCooldown but not the time already
    // running.
    currentCD = GetCooldown();
    stats.VerifyBaseStats(false, false, true);
    WarnBadContent(*this);
    // Replaces the template reference by the live copy, so later code shows and moves the copy and
    // leaves the template alone. Without target selection no copy is made.
    if (requireTargetSelection && tgtSelectIndicator)
        tgtSelectIndicator = LiveIndicator(tgtSelectIndicator, parent);
}

// Checks neither readiness nor price: AbilityManager::ActivateAbility does both before calling.
// The use is counted even for an unlimited ability.
void Ability::Activate(const glm::vec3& pos) {
    useCount += 1;
    currentCD = GetCooldown();

    // Must pick the same purse as IsReady, or an ability could be judged against one resource and
    // paid from another.
    if (AbilityManager::UseRscManagerForCost())
        RscManager::SpendRsc(GetCostRsc());
    else
        AbilityManager::SpendRsc(GetCost());

    effectOnActivate.Spawn(pos + glm::vec3(0, effectOnActivateYOffset, 0));
    AudioManager::PlaySound(soundOnActivate, pos, 1);

    AbilityManager* manager = AbilityManager::GetInstance();
    // The routine gets its own clone, so the delayed hits do not depend on this object staying in
    // the manager's list. A Custom ability still pays, cools down and shows its visual, but starts
    // no hits here.
    if (effectType == _EffectType::Default && manager)
        manager->StartRoutine(manager->ActivateRoutine(Clone(), pos));
}

const char* Ability::RefusalText(_Status status) {
    switch (status) {
    case _Status::OnCooldown: return "Ability is on cooldown";
    case _Status::InsufficientRsc: return "Insufficient resource";
    case _Status::UseLimitReached: return "Use limit exceeded";
    case _Status::Ready: break;
    }
    return "";
}

// The first obstacle found is the one reported: cooldown, then use limit, then price. An ability
// that is both cooling down and too expensive therefore answers OnCooldown.
Ability::_Status Ability::IsReady() const {
    if (OnCooldown()) return _Status::OnCooldown;
    if (UseLimitReached()) return _Status::UseLimitReached;
    const bool affordable = AbilityManager::UseRscManagerForCost()
                                ? RscManager::HasSufficientRsc(GetCostRsc())
                                : AbilityManager::HasSufficientRsc(GetCost());
    if (!affordable) return _Status::InsufficientRsc;
    return _Status::Ready;
}

// The authored useLimit decides whether there is a limit at all, the perk-adjusted one how high it
// is. With a limit of 2 and a perk of -3, GetUseLimit is 0 and the ability counts as used up
// before its first use.
bool Ability::UseLimitReached() const { return useLimit >= 1 && useCount >= GetUseLimit(); }

// With a cooldown of 10 and 2.5 left this gives 1 - 0.25 = 0.75.
float Ability::GetCDRatio() const {
    const float cd = GetCooldown();
    if (cd <= 0) return 1; // nothing to wait for, and no division by zero
    return 1 - currentCD / cd;
}

std::string Ability::GetUseLimitText() const {
    if (useLimit <= 0) return {};
    return std::to_string(GetUseLimit() - useCount) + "/" + std::to_string(GetUseLimit());
}

// A perk's override list replaces the ability's own list and the perks' additions.
std::vector<Effect> Ability::GetEffectOnHit() const {
    // The empty list passed in is the fallback, so an empty answer is read as no override, and the
    // ability's own ids plus the perks' additions are used instead.
    std::vector<int> ids = PerkManager::GetAbilityOverrideOnHitEff(prefabID, {});
    if (ids.empty()) ids = PerkManager::GetAbilityAppendOnHitEff(prefabID, stats.effectOnHitIDList);
    std::vector<Effect> list;
    for (int id : ids) {
        const Effect* item = Effect_DB::GetPrefab(id);
        if (!item) {
            engine::Log::Warning(NameOf(*this) + " lists effect id " + std::to_string(id) +
                                 " which the effect database lacks; it is skipped");
            continue;
        }
        // Works on a copy because perks and the fields below change it, while the database entry
        // has to stay as authored.
        Effect e = *item;
        PerkManager::ModifyEffect(e);
        e.fromSupport = false;
        e.stack = 1;
        e.duration = std::max(e.duration, 0.0f);
        // Set after the perks and the clamp, so the effect starts with its final duration
        // remaining.
        e.durationRemain = e.duration;
        // The ID is the position in the returned list, not the database id. Skipped entries leave
        // no gap: if the first of three ids is unknown, the others get 0 and 1.
        e.ID = static_cast<int>(list.size());
        e.srcType = Effect::_SrcType::Ability;
        e.srcPrefabID = prefabID;
        list.push_back(e);
    }
    return list;
}

// Each stat: (authored value + the perks' additions) x the perks' factors.

// A perk can lower a price, but never so far that using the ability pays the player.
int Ability::GetCost() const {
    const float value =
        (cost + PerkManager::GetModAbilityCost(prefabID)) * PerkManager::GetMulAbilityCost(prefabID);
    return std::max(engine::Math::RoundToInt(value), 0);
}

// Addition before factor, as in GetCost, applied to a copy of the authored list. Each resource is
// clamped by itself, so a surplus discount on one does not lower another, and nothing is rounded.
std::vector<float> Ability::GetCostRsc() const {
    std::vector<float> list = stats.cost;
    RscManager::ApplyModifier(list, PerkManager::GetModAbilityCostRsc(prefabID));
    RscManager::ApplyMultiplier(list, PerkManager::GetMulAbilityCostRsc(prefabID));
    for (float& c : list) c = std::max(c, 0.0f);
    return list;
}

// A perk can take the limit down, but not below no uses at all.
int Ability::GetUseLimit() const {
    return std::max(useLimit + engine::Math::RoundToInt(PerkManager::GetModAbilityUseLimit(prefabID)), 0);
}

// Not clamped: perks can bring it to 0 or below, which OnCooldown reads as ready and GetCDRatio as
// 1.
float Ability::GetCooldown() const {
    return (stats.cooldown + PerkManager::GetModAbilityCD(prefabID)) * PerkManager::GetMulAbilityCD(prefabID);
}
float Ability::GetDamageMin() const {
    return (stats.damageMin + PerkManager::GetModAbilityDmgMin(prefabID)) *
           PerkManager::GetMulAbilityDmgMin(prefabID);
}
float Ability::GetDamageMax() const {
    return (stats.damageMax + PerkManager::GetModAbilityDmgMax(prefabID)) *
           PerkManager::GetMulAbilityDmgMax(prefabID);
}
float Ability::GetAOERange() const {
    return (stats.aoeRange + PerkManager::GetModAbilityAOE(prefabID)) *
           PerkManager::GetMulAbilityAOE(prefabID);
}
float Ability::GetHit() const {
    return (stats.hit + PerkManager::GetModAbilityHit(prefabID)) * PerkManager::GetMulAbilityHit(prefabID);
}
float Ability::GetCrit() const {
    return (stats.critChance + PerkManager::GetModAbilityCrit(prefabID)) *
           PerkManager::GetMulAbilityCrit(prefabID);
}
float Ability::GetCritMultiplier() const {
    return (stats.critMultiplier + PerkManager::GetModAbilityCritMul(prefabID)) *
           PerkManager::GetMulAbilityCritMul(prefabID);
}
float Ability::GetEffectOnHitChance() const {
    return (stats.effectOnHitChance + PerkManager::GetModAbilityEffOnHitChance(prefabID)) *
           PerkManager::GetMulAbilityEffOnHitChance(prefabID);
}

} // namespace Zelvorn

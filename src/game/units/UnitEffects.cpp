// Unit's effects: applying, counting down and folding them into the two records the stat queries
// read, support shares, and the on-hit effect lists a unit hands out.
#include "engine/Log.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/core/Rsc_DB.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/units/DamageTable.hpp"
#include "game/units/Effect_DB.hpp"
#include "game/units/Unit.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/ObjectPoolManager.hpp"

#include <algorithm>
#include <set>
#include <string>

namespace Zelvorn {

namespace {

// Effect problems already reported, so a bad template warns once rather than per hit.
std::set<std::string>& EffectWarningsGiven() {
    static std::set<std::string> keys;
    return keys;
}

bool FirstEffectWarning(const std::string& key) { return EffectWarningsGiven().insert(key).second; }

void FoldModifier(Effect& into, const Effect& eff, float hpRateMultiplier) {
    into.duration += eff.duration;
    into.stun = into.stun || eff.stun;
    into.stats.hpRate += eff.stats.hpRate * hpRateMultiplier;
    for (float Stats::*f : kEffectStatList) into.stats.*f += eff.stats.*f;
    std::vector<float>& rsc = into.stats.rscGain;
    for (std::size_t i = 0; i < rsc.size() && i < eff.stats.rscGain.size(); ++i)
        rsc[i] += eff.stats.rscGain[i];
}

void FoldMultiplier(Effect& into, const Effect& eff) {
    into.duration *= eff.duration;
    into.stats.hpRate *= eff.stats.hpRate;
    for (float Stats::*f : kEffectStatList) into.stats.*f *= eff.stats.*f;
    std::vector<float>& rsc = into.stats.rscGain;
    for (std::size_t i = 0; i < rsc.size() && i < eff.stats.rscGain.size(); ++i)
        rsc[i] *= eff.stats.rscGain[i];
}

// The fold's starting point, NeutralEffect kept per kind and made again when the number of resource
// types changes. Copied into a unit's fold it reuses the fold's storage, so refolding allocates nothing.
const Effect& NeutralFold(bool isMultiplier) {
    static Effect cache[2];
    static int madeFor[2] = {-1, -1};
    const int types = Rsc_DB::GetCount();
    const std::size_t k = isMultiplier ? 1 : 0;
    if (madeFor[k] != types) {
        cache[k] = Unit::NeutralEffect(isMultiplier);
        madeFor[k] = types;
    }
    return cache[k];
}

// Same source: the same level, kind and template of the applying unit; effects that ignore their
// source are one effect per prefabID whoever applies them.
bool FromSimilarSource(const Effect& a, const Effect& b) {
    if (a.ignoreSource && b.ignoreSource && a.prefabID == b.prefabID) return true;
    return a.ID == b.ID && a.srcType == b.srcType && a.srcPrefabID == b.srcPrefabID;
}

void ReturnVisual(Effect& eff) {
    if (engine::Transform* t = eff.activeVisualEffect.get()) ObjectPoolManager::Unspawn(t);
    eff.activeVisualEffect.Reset();
}

std::string EffectOwnerName(const Unit& u) { return u.unitName.empty() ? u.gameObject().name : u.unitName; }

// A fresh application copy of a database effect, from unit `src` at its level.
Effect ForApplication(const Effect& item, const Unit& src) {
    Effect e = item;
    e.fromSupport = false;
    e.stack = 1;
    e.durationRemain = 1;
    e.duration = std::max(e.duration, 0.0f);
    e.ID = src.level;
    e.srcPrefabID = src.prefabID;
    e.srcType = src.IsCreep() ? Effect::_SrcType::Creep : Effect::_SrcType::Tower;
    return e;
}

void WarnMissingEffect(int id, const Unit& u) {
    if (!FirstEffectWarning("effect " + std::to_string(id))) return;
    engine::Log::Warning("Unit '" + EffectOwnerName(u) + "' lists effect id " + std::to_string(id) +
                         " which the effect database lacks; it is skipped");
}

using PerkIDQuery = std::vector<int> (*)(int, std::vector<int>);

// A tower's (and any unit's mine) effects: the bought perks' override list for the group when
// there is one, else its own list followed by the perks' append list; each effect template gets the
// effect perks folded in before it is handed out.
std::vector<Effect> EffectsWithPerks(const std::vector<int>& own, const Unit& u, PerkIDQuery overrideList,
                                     PerkIDQuery appendList) {
    std::vector<int> ids = overrideList(u.prefabID, {});
    if (ids.empty()) ids = appendList(u.prefabID, own);
    std::vector<Effect> list;
    for (int id : ids) {
        if (const Effect* item = Effect_DB::GetPrefab(id)) {
            Effect e = *item;
            list.push_back(ForApplication(PerkManager::ModifyEffect(e), u));
        } else {
            WarnMissingEffect(id, u);
        }
    }
    return list;
}

// Creeps keep the database positions of their on-hit ids and hand out plain copies.
std::vector<Effect> EffectsByCache(const std::vector<int>& ids, std::vector<int>& cache, const Unit& u) {
    if (cache.size() != ids.size()) {
        cache.clear();
        for (int id : ids) cache.push_back(Effect_DB::GetPrefabIndex(id));
    }
    std::vector<Effect> list;
    for (std::size_t i = 0; i < cache.size(); ++i) {
        if (const Effect* item = Effect_DB::GetItem(cache[i])) {
            list.push_back(ForApplication(*item, u));
        } else {
            WarnMissingEffect(ids[i], u);
        }
    }
    return list;
}

// A support tower's buffs: the bought perks' override list, else its own list and the perks' append
// list, each template with the effect perks folded in.
std::vector<Effect> TowerSupportEffects(const Unit& u) {
    std::vector<int> ids = PerkManager::GetUnitOverrideOnHitEff_Support(u.prefabID, {});
    if (ids.empty())
        ids = PerkManager::GetUnitAppendOnHitEff_Support(u.prefabID, u.CurStats().effectOnHitIDList_Support);
    std::vector<Effect> list;
    for (int id : ids) {
        const Effect* item = Effect_DB::GetPrefab(id);
        if (!item) continue;
        Effect e = *item;
        PerkManager::ModifyEffect(e);
        e.ID = u.level;
        e.srcPrefabID = u.prefabID;
        e.srcType = Effect::_SrcType::Tower;
        list.push_back(std::move(e));
    }
    return list;
}

} // namespace

void Unit::ResetForTests() { EffectWarningsGiven().clear(); }

void Unit::WarnShortEffect(const Effect& effect) {
    if (!FirstEffectWarning("short " + std::to_string(effect.prefabID))) return;
    engine::Log::Warning(
        "Effect " + std::to_string(effect.prefabID) + " ('" + effect.name +
        "') has fewer resource entries than there are resource types; the rest count as neutral");
}

Effect Unit::NeutralEffect(bool isMultiplier) {
    Effect e;
    e.effType = isMultiplier ? Effect::_EffType::Multiplier : Effect::_EffType::Modifier;
    e.stun = false;
    e.stats.Reset(isMultiplier);
    e.duration = isMultiplier ? 1.0f : 0.0f;
    return e;
}

// ---- active effects ----------------------------------------------------------------------------

void Unit::ApplyEffect(const Effect& effect) {
    if (std::find(effectImmunityList.begin(), effectImmunityList.end(), effect.prefabID) !=
        effectImmunityList.end())
        return;
    if (!effect.stackable) {
        for (Effect& active : allEffectList) {
            if (active.prefabID != effect.prefabID || !FromSimilarSource(active, effect)) continue;
            // A support source joining a buff the unit wears already adds a keeper and shows nothing
            // new; a buff its last keeper ended (gone at the next countdown) starts again with one.
            const bool ended = active.durationRemain <= 0;
            if (!effect.fromSupport || ended) effect.hitVisualEffect.Spawn(GetTargetPoint());
            active.durationRemain = effect.duration;
            if (effect.fromSupport) active.stack = ended ? 1 : active.stack + 1;
            return;
        }
    }
    effect.hitVisualEffect.Spawn(GetTargetPoint());
    Effect e = effect;
    e.activeVisualEffect.Reset();
    if (engine::Transform* visual = effect.activeVisualEffect.get()) {
        if (engine::Transform* copy =
                ObjectPoolManager::Spawn(visual, GetTargetPoint(), glm::quat(1, 0, 0, 0))) {
            copy->SetParent(&transform());
            e.activeVisualEffect = copy;
        }
    }
    e.durationRemain = e.duration;
    allEffectList.push_back(std::move(e));
    UpdateActiveEffect();
}

void Unit::IterateEffect() {
    bool removed = false;
    const float step = engine::Time::fixedDeltaTime;
    for (std::size_t i = allEffectList.size(); i-- > 0;) {
        Effect& e = allEffectList[i];
        e.durationRemain -= step;
        if (e.durationRemain > 0) continue;
        ReturnVisual(e);
        allEffectList.erase(allEffectList.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    if (removed) UpdateActiveEffect();
}

void Unit::UpdateActiveEffect() {
    activeEffectMod = NeutralFold(false);
    activeEffectMul = NeutralFold(true);
    for (const Effect& e : allEffectList) {
        if (e.stats.rscGain.size() < activeEffectMod.stats.rscGain.size()) WarnShortEffect(e);
        activeEffectMod.stun = activeEffectMod.stun || e.stun;
        if (e.IsMultiplier()) {
            FoldMultiplier(activeEffectMul, e);
        } else {
            FoldModifier(activeEffectMod, e, DamageTable::GetModifier(GetArmorType(), e.stats.damageType));
        }
    }
}

// A stackable effect has an instance per application; one of them is the leaving source's. An effect
// that ignores its source is one instance whoever keeps it, each keeper a stack.
void Unit::RemoveSupportShare(const Effect& eff) {
    for (Effect& active : allEffectList) {
        if (!active.fromSupport || active.durationRemain <= 0) continue;
        if (active.prefabID != eff.prefabID || !FromSimilarSource(active, eff)) continue;
        if (active.stack >= 2)
            active.stack -= 1;
        else
            active.durationRemain = 0;
        return;
    }
}

void Unit::ClearAllEffect() {
    activeEffectMod = NeutralEffect(false);
    activeEffectMul = NeutralEffect(true);
    for (Effect& e : allEffectList) ReturnVisual(e);
    allEffectList.clear();
}

// ---- effects a unit hands out ------------------------------------------------------------------

std::vector<Effect> Unit::GetEffectOnHit() {
    if (IsCreep()) return EffectsByCache(CurStats().effectOnHitIDList, cachedEffOnHitList, *this);
    return EffectsWithPerks(CurStats().effectOnHitIDList, *this, &PerkManager::GetUnitOverrideOnHitEff,
                            &PerkManager::GetUnitAppendOnHitEff);
}

std::vector<Effect> Unit::GetEffectOnHit_AOE() {
    if (IsCreep()) return EffectsByCache(CurStats().effectOnHitIDList_AOE, cachedEffOnHitList_AOE, *this);
    return EffectsWithPerks(CurStats().effectOnHitIDList_AOE, *this,
                            &PerkManager::GetUnitOverrideOnHitEff_AOE,
                            &PerkManager::GetUnitAppendOnHitEff_AOE);
}

std::vector<Effect> Unit::GetEffectOnHit_Mine() {
    return EffectsWithPerks(CurStats().effectOnHitIDList_Mine, *this,
                            &PerkManager::GetUnitOverrideOnHitEff_Mine,
                            &PerkManager::GetUnitAppendOnHitEff_Mine);
}

std::vector<Effect> Unit::GetEffectOnHit_Support() {
    if (IsTower()) return TowerSupportEffects(*this);
    const std::vector<int>& ids = CurStats().effectOnHitIDList_Support;
    if (cachedEffOnHitList_Support.size() != ids.size()) {
        cachedEffOnHitList_Support.clear();
        for (int id : ids) cachedEffOnHitList_Support.push_back(Effect_DB::GetPrefabIndex(id));
    }
    std::vector<Effect> list;
    for (int idx : cachedEffOnHitList_Support) {
        const Effect* item = Effect_DB::GetItem(idx);
        if (!item) continue;
        Effect e = *item;
        e.ID = level;
        e.srcPrefabID = prefabID;
        e.srcType = IsCreep() ? Effect::_SrcType::Creep : Effect::_SrcType::Tower;
        list.push_back(std::move(e));
    }
    return list;
}

} // namespace Zelvorn

static const Zelvorn::StaticReset kUnitEffectsReset{Zelvorn::Unit::ResetForTests};

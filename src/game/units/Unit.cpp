#include "game/units/Unit.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Rsc_DB.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/units/DamageTable.hpp"
#include "game/units/Effect_DB.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zelvorn {

namespace {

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

bool IsSet(const engine::AnimationClip& clip) { return !clip.name.empty(); }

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

Effect Unit::NeutralEffect(bool isMultiplier) {
    Effect e;
    e.effType = isMultiplier ? Effect::_EffType::Multiplier : Effect::_EffType::Modifier;
    e.stun = false;
    e.stats.Reset(isMultiplier);
    e.duration = isMultiplier ? 1.0f : 0.0f;
    return e;
}

void Unit::Destroyed(bool, bool) {}

// ---- lifecycle ----------------------------------------------------------------------------------

void Unit::Start() {
    const bool checkCD = IsTurret() || IsAOE() || IsResource() || IsSpawner();
    const bool checkHit = IsTurret() || IsAOE() || IsMine();
    if (statsList.empty()) statsList.emplace_back();
    for (Stats& s : statsList) s.VerifyBaseStats(true, checkCD, checkHit);
    level = std::clamp(level, 0, static_cast<int>(statsList.size()) - 1);

    std::erase_if(shootPoint, [](const engine::Ref<engine::Transform>& t) { return !t; });
    if (shootPoint.empty()) shootPoint.emplace_back(&transform());

    // Neutral, then whatever was applied before the first frame: a tower gets its support and buff
    // spot effects when it is registered, which comes before its first frame.
    UpdateActiveEffect();

    if (IsTurret()) targetCountPerAttack = std::max(targetCountPerAttack, 1);
    if (snapAiming || !turretPivot) aimed = true;
    if (turretPivot) turretDefaultRot = turretPivot->localRotation();
    if (barrelPivot) barrelDefaultRot = barrelPivot->localRotation();

    InitAnimation();
}

void Unit::FixedUpdate() {
    StepCombat();
    aimCD -= engine::Time::fixedDeltaTime;
    if (aimCD < 0 && !IsStunned() && IsTurret() && !IsPreview() && !InConstruction()) Aim();
}

void Unit::StepCombat() {
    if (IsPreview()) return;
    IterateEffect();
    if (!GameControl::HasGameStarted() || GameControl::IsGamePaused()) return;

    const float step = engine::Time::fixedDeltaTime;
    if (!InConstruction() && !IsDestroyed()) {
        if (RegenerateAndBleed(step)) return;
    }
    if (IsStunned() || InConstruction() || IsDestroyed()) return;
    CountDownCooldowns(step);
    if (IsTurret()) {
        ScanForTarget();
        Attack();
    }
}

bool Unit::RegenerateAndBleed(float step) {
    if (shStagger > 0) shStagger -= step;
    if (shStagger <= 0 && sh < GetFullSH()) sh += GetSHRegen() * step;
    sh = std::max(0.0f, sh + GetEffSHRate() * step); // a draining effect empties the shield, no further

    const float r = GetEffHPRate();
    if (r > 0) {
        hp += r * step;
    } else if (r < 0) {
        float d = -r * step;
        float absorbed = 0;
        if (sh > 0) {
            absorbed = std::min(sh, d);
            sh -= absorbed;
            d -= absorbed;
        }
        const float taken = absorbed + std::min(d, std::max(hp, 0.0f));
        hp -= d;
        if (taken > 0) Zelvorn::OnUnitDamaged(*this, nullptr, taken);
        if (hp <= 0) {
            Zelvorn::OnUnitKilled(*this, nullptr); // before the removal, which may end the level
            Destroyed(true, true);
            return true;
        }
    }
    return false;
}

void Unit::CountDownCooldowns(float step) {
    if (cooldown > 0) cooldown -= step;
    if (cooldownAOE > 0) cooldownAOE -= step;
    if (cooldownMine > 0) cooldownMine -= step;
    if (cooldownRsc > 0 && !SpawnManager::IsBetweenWaves()) cooldownRsc -= step;
}

// ---- accessors ----------------------------------------------------------------------------------

glm::vec3 Unit::GetTargetPoint() const {
    if (engine::Transform* t = targetPoint.get()) return t->position();
    return GetPos();
}

float Unit::GetHPRatio() const {
    const float full = GetFullHP();
    return full > 0 ? hp / full : 0;
}

float Unit::GetSHRatio() const {
    const float full = GetFullSH();
    return full > 0 ? sh / full : 0;
}

bool Unit::IsDestroyed() const { return hp <= 0 || !gameObject().activeInHierarchy(); }

void Unit::SetAttackTarget(Unit* tgt) {
    attackTargetList.clear();
    attackTargetList.emplace_back(tgt);
}

Unit* Unit::GetTarget() const { return attackTargetList.empty() ? nullptr : attackTargetList.front().get(); }

// ---- stats ---------------------------------------------------------------------------------------

const Stats& Unit::CurStats() const {
    static const Stats fallback;
    if (level < 0 || level >= static_cast<int>(statsList.size())) return fallback;
    return statsList[static_cast<std::size_t>(level)];
}

Stats& Unit::CurStats() {
    if (statsList.empty()) statsList.emplace_back();
    level = std::clamp(level, 0, static_cast<int>(statsList.size()) - 1);
    return statsList[static_cast<std::size_t>(level)];
}

// Perks modify towers; a creep sharing a tower's prefabID must not pick up its perks.
float Unit::Mod(float Stats::*field) const {
    const float eff = activeEffectMod.stats.*field;
    if (!IsTower() || field == &Stats::speed) return eff;
    return eff + PerkManager::GetModUnit(field, prefabID, 0);
}

float Unit::Mul(float Stats::*field) const {
    const float eff = activeEffectMul.stats.*field;
    if (!IsTower() || field == &Stats::speed) return eff;
    return eff * PerkManager::GetMulUnit(field, prefabID, 1);
}

float Unit::GetDodge() const { return std::max(0.0f, Query(&Stats::dodge)); }
float Unit::GetDmgReduction() const { return std::clamp(Query(&Stats::dmgReduc), 0.0f, 1.0f); }
float Unit::GetCritReduction() const { return std::max(0.0f, Query(&Stats::critReduc)); }

bool Unit::GetImmunedToCrit() const {
    const float c = CurStats().critReduc;
    return std::isinf(c) && c > 0;
}

std::vector<float> Unit::GetRscGain() const {
    std::vector<float> list = CurStats().rscGain;
    RscManager::ApplyModifier(list, activeEffectMod.stats.rscGain);
    if (IsTower()) RscManager::ApplyModifier(list, PerkManager::GetModUnitRscGain(prefabID));
    RscManager::ApplyMultiplier(list, activeEffectMul.stats.rscGain);
    if (IsTower()) RscManager::ApplyMultiplier(list, PerkManager::GetMulUnitRscGain(prefabID));
    return list;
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

// ---- effects -------------------------------------------------------------------------------------

void Unit::ApplyEffect(const Effect& effect) {
    if (std::find(effectImmunityList.begin(), effectImmunityList.end(), effect.prefabID) !=
        effectImmunityList.end())
        return;
    effect.hitVisualEffect.Spawn(GetTargetPoint());
    if (!effect.stackable) {
        for (Effect& active : allEffectList) {
            if (active.prefabID != effect.prefabID || !FromSimilarSource(active, effect)) continue;
            active.durationRemain = effect.duration;
            if (effect.fromSupport) active.stack += 1;
            return;
        }
    }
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

// ---- animation -----------------------------------------------------------------------------------

void Unit::InitAnimation() {
    if (engine::Transform* t = animatorT.get()) animator = t->gameObject().GetComponent<engine::Animator>();
    engine::Animator* a = animator.get();
    if (!a) return;
    const std::pair<const char*, const engine::AnimationClip*> slots[] = {
        {"DummyIdle", &clipIdle},
        {"DummyHit", &clipHit},
        {"DummyAttack", &clipAttack},
        {"DummyDestroyed", &clipDestroyed},
        {"DummyMove", &clipMove},
        {"DummySpawn", &clipSpawn},
        {"DummyDestination", &clipDestination},
        {"DummyConstruct", &clipConstruct},
        {"DummyDeconstruct", &clipDeconstruct},
    };
    for (const auto& [slot, clip] : slots)
        if (IsSet(*clip)) a->SetClip(slot, *clip);
    animInitiated_ = true;
}

void Unit::AnimPlayMove(float speed) {
    engine::Animator* a = animator.get();
    if (!a) return;
    a->SetFloat("Speed", speed);
    a->SetEnabled(!IsStunned());
}

void Unit::AnimPlayHit() {
    if (engine::Animator* a = animator.get(); a && IsSet(clipHit)) a->SetTrigger("Hit");
}

float Unit::AnimPlayAttack() {
    engine::Animator* a = animator.get();
    if (!a) return 0;
    if (IsSet(clipAttack)) a->SetTrigger("Attack");
    return animationAttackDelay;
}

void Unit::AnimPlaySpawn() {
    if (engine::Animator* a = animator.get(); a && IsSet(clipSpawn)) a->SetTrigger("Spawn");
}

void Unit::AnimPlayConstruct() {
    if (engine::Animator* a = animator.get(); a && IsSet(clipConstruct)) a->SetTrigger("Construct");
}

void Unit::AnimPlayDeconstruct() {
    if (engine::Animator* a = animator.get(); a && IsSet(clipDeconstruct)) a->SetTrigger("Deconstruct");
}

float Unit::AnimPlayDestroyed() {
    engine::Animator* a = animator.get();
    if (!a || !IsSet(clipDestroyed)) return 0;
    a->SetBool("Destroyed", true);
    return clipDestroyed.length;
}

float Unit::AnimPlayDestination() {
    engine::Animator* a = animator.get();
    if (!a || !IsSet(clipDestination)) return 0;
    a->SetBool("Destination", true);
    return clipDestination.length;
}

void Unit::AnimReset() {
    engine::Animator* a = animator.get();
    if (!a || !animInitiated_) return;
    a->SetBool("Destroyed", false);
    a->SetBool("Destination", false);
}

} // namespace Zelvorn

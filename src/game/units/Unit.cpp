/*
 * Runs a unit's life on the fixed step: effects, then shield and hit point rates, then cooldowns
 * and turret attacks. Damage arrives by two paths, the rates in RegenerateAndBleed and hits in
 * ApplyAttack; both drain the shield before hit points and report a kill before calling Destroyed.
 * Stat queries combine the current level's record with the active effects and, for towers alone,
 * perks. The animation calls do nothing without an animator, and Start must run first to repair
 * the stats and bind the clips.
 */
#include "game/units/Unit.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/units/AttackInfo.hpp"
#include "game/units/CreepQueries.hpp"
#include "game/units/UnitBuffer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Zelvorn {

namespace {

// An unnamed clip marks an unused slot; the Anim methods then skip the trigger or report a length
// of 0.
bool IsSet(const engine::AnimationClip& clip) { return !clip.name.empty(); }

// The number in its shortest decimal form: 12, 7.5.
std::string ShortDamageNumber(float v) {
    // The shortest form of any float fits well within 32 characters, so the error code is not
    // checked. to_chars writes no terminator, hence the string is built from the pointer range.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace

void Unit::Destroyed(bool, bool) {}

// ---- lifecycle ----------------------------------------------------------------------------------

void Unit::Start() {
    // Cooldown and hit chance are repaired only for roles listed here, so other units may keep 0
    // there without a warning.
    const bool checkCD = IsTurret() || IsAOE() || IsResource() || IsSpawner();
    const bool checkHit = IsTurret() || IsAOE() || IsMine();
    if (statsList.empty()) statsList.emplace_back();
    for (Stats& s : statsList) s.VerifyBaseStats(true, checkCD, checkHit);
    // Needs the non-empty list ensured above: with three entries, a level of 5 becomes 2.
    level = std::clamp(level, 0, static_cast<int>(statsList.size()) - 1);

    // Neutral, then whatever was applied before the first frame: a tower gets its support and buff
    // spot effects when it is registered, which comes before its first frame.
    UpdateActiveEffect();
    StartCombat();
    InitAnimation();
}

void Unit::FixedUpdate() {
    StepCombat();
    StepAim();
}

void Unit::StepCombat() {
    if (IsPreview()) return;
    // Called ahead of the start and pause check, so effects are iterated in those states too.
    IterateEffect();
    if (!GameControl::HasGameStarted() || GameControl::IsGamePaused()) return;

    const float step = engine::Time::fixedDeltaTime;
    if (!InConstruction() && !IsDestroyed()) {
        // True means the unit died in this step, so nothing more may run on it. A stunned unit
        // still regenerates and bleeds, because the stun check comes later.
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
    // The shield regenerates only once the stagger time has run out. ApplyAttack restarts that
    // time on a hit; bleeding does not.
    if (shStagger > 0) shStagger -= step;
    if (shStagger <= 0 && sh < GetFullSH()) sh += GetSHRegen() * step;
    sh = std::max(0.0f, sh + GetEffSHRate() * step); // a draining effect empties the shield, no further

    const float r = GetEffHPRate();
    if (r > 0) {
        // Not capped at full hit points, which is why healing in ApplyAttack must allow for a
        // value above full.
        hp += r * step;
    } else if (r < 0) {
        float d = -r * step;
        float absorbed = 0;
        if (sh > 0) {
            absorbed = std::min(sh, d);
            sh -= absorbed;
            d -= absorbed;
        }
        // Counts only what was really lost, without overkill. At a rate of -10 and a step of 0.02,
        // d is 0.2; a shield of 0.05 leaves 0.15, and with 0.1 hit points left, taken is 0.05 +
        // 0.1 = 0.15.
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
    // The resource cooldown stands still between waves, while the others keep running.
    if (cooldownRsc > 0 && !CreepQueries::IsBetweenWaves()) cooldownRsc -= step;
}

// ---- accessors ----------------------------------------------------------------------------------

glm::vec3 Unit::GetTargetPoint() const {
    if (engine::Transform* t = targetPoint.get()) return t->position();
    return GetPos();
}

// An inactive object counts as destroyed even with hit points left.
bool Unit::IsDestroyed() const { return hp <= 0 || !gameObject().activeInHierarchy(); }

void Unit::GetTargetCandidates(float range, std::vector<Unit*>& out) {
    if (IsTower()) return CreepQueries::GetUnitsWithinRange(GetPos(), range, GetTargetGroup(), out);
    TowerManager::GetUnitsWithinRange(GetPos(), range, out); // creeps attack towers
}

// Allocates a new list per call; the overload above lets a caller supply its own.
std::vector<Unit*> Unit::GetTargetCandidates(float range) {
    std::vector<Unit*> out;
    GetTargetCandidates(range, out);
    return out;
}

// ---- health and shield ---------------------------------------------------------------------------

float Unit::GetHPRatio() const {
    const float full = GetFullHP();
    // A unit without full hit points gives 0 rather than a division by zero.
    return full > 0 ? hp / full : 0;
}

float Unit::GetSHRatio() const {
    const float full = GetFullSH();
    return full > 0 ? sh / full : 0;
}

// Splash goes out first, then this unit's immunity is checked, then damage or healing is applied,
// and effects come last. An immune target therefore still passes the splash to its neighbours.
void Unit::ApplyAttack(AttackInfo& aInfo) {
    if (!aInfo.StillTargets(*this)) return; // this object has been handed out again since
    Unit* src = aInfo.srcUnit.get();        // empty once the attacking tower is sold or replaced
    if (aInfo.aoeRange > 0 && src && src->IsTower()) {
        // Held as handles: an earlier splash hit may destroy or release creeps.
        std::vector<engine::Ref<Unit>> around;
        {
            // The block ends this buffer's life before the nested ApplyAttack calls below.
            UnitBuffer found;
            CreepQueries::GetUnitsWithinRange(GetPos(), aInfo.aoeRange, 0, found.list());
            for (Unit* u : found.list())
                if (u != this) around.emplace_back(u);
        }
        for (const engine::Ref<Unit>& ref : around) {
            Unit* u = ref.get();
            // The source is tested again on each pass, since an earlier splash hit may have led to
            // its removal.
            if (!u || !aInfo.srcUnit) continue;
            AttackInfo splash(aInfo.srcUnit.get(), u, AttackInfo::Main, false);
            u->ApplyAttack(splash);
        }
    }

    if (!canBeAttacked) {
        Zelvorn::TextOverlay("immuned", GetTargetPoint());
        return;
    }
    if (IsDestroyed()) return;

    // The sign selects the case: positive hurts, negative heals, and zero goes straight to the
    // effects.
    if (aInfo.damage > 0) {
        if (aInfo.hit) {
            Zelvorn::TextOverlay(ShortDamageNumber(aInfo.damage), GetTargetPoint());
            AnimPlayHit();
            float rest = aInfo.damage;
            float absorbed = 0;
            if (sh > 0) {
                absorbed = std::min(sh, rest);
                sh -= absorbed;
                rest -= absorbed;
            }
            // From here the attack carries only the part that got past the shield, and
            // OnUnitDamaged sees that value. With a shield of 3 and damage of 5, it becomes 2
            // while taken still counts 5.
            aInfo.damage = rest;
            // Restarts the wait even when the shield absorbed the whole hit.
            shStagger = GetSHStagger();
            // hp is above 0 here because of the IsDestroyed check, so min alone keeps overkill
            // out.
            const float taken = absorbed + std::min(rest, hp);
            hp -= rest;
            if (taken > 0) Zelvorn::OnUnitDamaged(*this, &aInfo, taken);
        } else {
            Zelvorn::TextOverlay("missed", GetTargetPoint());
        }
        if (hp <= 0) {
            Zelvorn::OnUnitKilled(*this, &aInfo); // before the removal, which may end the level
            Destroyed(true, true);
            return;
        }
    } else if (aInfo.damage < 0) {
        Zelvorn::TextOverlay("+" + ShortDamageNumber(-aInfo.damage), GetTargetPoint());
        // up to full hit points, never below what regeneration took above them
        hp = std::max(hp, std::min(hp - aInfo.damage, GetFullHP()));
    }

    // The hit flag is not tested here; whether effects land is left to UseEffect.
    if (hp > 0 && aInfo.UseEffect())
        for (const Effect& e : aInfo.effectList) ApplyEffect(e);
}

// ---- stats ---------------------------------------------------------------------------------------

const Stats& Unit::CurStats() const {
    // A const unit cannot repair its list or level, so a bad level reads from one shared default
    // record.
    static const Stats fallback;
    if (level < 0 || level >= static_cast<int>(statsList.size())) return fallback;
    return statsList[static_cast<std::size_t>(level)];
}

Stats& Unit::CurStats() {
    // Unlike the const overload, this repairs the list and level, so the caller gets a record of
    // this unit to write to.
    if (statsList.empty()) statsList.emplace_back();
    level = std::clamp(level, 0, static_cast<int>(statsList.size()) - 1);
    return statsList[static_cast<std::size_t>(level)];
}

// Perks modify towers; a creep sharing a tower's prefabID must not pick up its perks.
float Unit::GetStatMod(float Stats::*field) const {
    const float eff = activeEffectMod.stats.*field;
    // Speed takes effects only, even on a tower; GetStatMul makes the same exception.
    if (!IsTower() || field == &Stats::speed) return eff;
    return eff + PerkManager::GetModUnit(field, prefabID, 0);
}

float Unit::GetStatMul(float Stats::*field) const {
    const float eff = activeEffectMul.stats.*field;
    if (!IsTower() || field == &Stats::speed) return eff;
    // Effects and perks compound: 1.2 from effects and 1.5 from perks give 1.8.
    return eff * PerkManager::GetMulUnit(field, prefabID, 1);
}

float Unit::GetDodge() const { return std::max(0.0f, GetStat(&Stats::dodge)); }
// Held to 0..1, so a total of 1.3 reads as 1; dodge and critical reduction have only a lower
// bound.
float Unit::GetDmgReduction() const { return std::clamp(GetStat(&Stats::dmgReduc), 0.0f, 1.0f); }
float Unit::GetCritReduction() const { return std::max(0.0f, GetStat(&Stats::critReduc)); }

bool Unit::GetImmunedToCrit() const {
    // Reads the level's own value, so effects and perks cannot grant or remove the immunity.
    const float c = CurStats().critReduc;
    return std::isinf(c) && c > 0;
}

std::vector<float> Unit::GetRscGain() const {
    // Works on a copy, so the level's record stays unchanged. Modifiers go in before multipliers:
    // (10 + 2) * 1.5 = 18.
    std::vector<float> list = CurStats().rscGain;
    RscManager::ApplyModifier(list, activeEffectMod.stats.rscGain);
    if (IsTower()) RscManager::ApplyModifier(list, PerkManager::GetModUnitRscGain(prefabID));
    RscManager::ApplyMultiplier(list, activeEffectMul.stats.rscGain);
    if (IsTower()) RscManager::ApplyMultiplier(list, PerkManager::GetMulUnitRscGain(prefabID));
    return list;
}

// ---- animation -----------------------------------------------------------------------------------

void Unit::InitAnimation() {
    // With animatorT set, its object decides the animator, replacing one assigned earlier.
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
    // Unset clips are skipped, leaving those slots as the animator has them.
    for (const auto& [slot, clip] : slots)
        if (IsSet(*clip)) a->SetClip(slot, *clip);
    animInitiated_ = true;
}

void Unit::AnimPlayMove(float speed) {
    engine::Animator* a = animator.get();
    if (!a) return;
    a->SetFloat("Speed", speed);
    // A stun freezes the animator; a later call, once the stun is over, enables it again.
    a->SetEnabled(!IsStunned());
}

void Unit::AnimPlayHit() {
    if (engine::Animator* a = animator.get(); a && IsSet(clipHit)) a->SetTrigger("Hit");
}

float Unit::AnimPlayAttack() {
    engine::Animator* a = animator.get();
    if (!a) return 0;
    if (IsSet(clipAttack)) a->SetTrigger("Attack");
    // The delay is returned even when no attack clip is set; only a missing animator gives 0.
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
    // A flag rather than a trigger, so it stays set until AnimReset clears it. The returned clip
    // length is the time the animation needs.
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
    // Does nothing until InitAnimation has found an animator and bound its clips.
    if (!a || !animInitiated_) return;
    a->SetBool("Destroyed", false);
    a->SetBool("Destination", false);
}

} // namespace Zelvorn

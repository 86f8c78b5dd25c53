// Unit: the scene component shared by towers and creeps - identity, stats per level, hit points and
// shield with stagger and regeneration, damage and healing over time, the effect fold the stat
// queries read, the per-step order of its work and its animation triggers; targeting, aiming and
// firing are its combat part (UnitCombat). Choices: the stat queries combine base values with
// effects and, for towers, the bought perks (without a perk manager, effects only); a clip counts as
// set when it has a name.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/render/Animator.hpp"
#include "game/units/Effect.hpp"
#include "game/units/Stats.hpp"
#include "game/units/UnitCombat.hpp"

#include <string>
#include <vector>

namespace Zelvorn {

class UnitTower;
class UnitCreep;
struct AttackInfo;

class Unit : public engine::Component, public UnitCombat {
    ENGINE_COMPONENT(Unit)
public:
    enum class _UnitType { Tower = 0, Creep = 1 };

    // identity
    int prefabID = -1;   // template id in its database; perk queries select by it
    int instanceID = -1; // run-time id given when placed or spawned
    std::string unitName;
    std::string icon;
    std::string desp = "unit description";

    bool canBeAttacked = true;
    bool canBeTargeted = true;
    float unitRadius = 0.25f;
    engine::Ref<engine::Transform> targetPoint;

    // state
    float hp = 10;
    float sh = 0;
    float shStagger = 0;
    float cooldown = 0;
    float cooldownAOE = 0;
    float cooldownMine = 0;
    float cooldownRsc = 0;

    int level = 0;                         // index into statsList
    std::vector<Stats> statsList{Stats()}; // one level by default
    std::vector<int> effectImmunityList;

    // effects: the active list and its fold, which the stat queries read
    std::vector<int> cachedEffOnHitList, cachedEffOnHitList_AOE, cachedEffOnHitList_Support;
    Effect activeEffectMod = NeutralEffect(false);
    Effect activeEffectMul = NeutralEffect(true);
    std::vector<Effect> allEffectList;

    // animation
    engine::Ref<engine::Transform> animatorT;
    engine::Ref<engine::Animator> animator;
    engine::AnimationClip clipIdle, clipHit, clipDestroyed, clipAttack;
    float animationAttackDelay = 0;
    engine::AnimationClip clipMove, clipSpawn, clipDestination, clipConstruct, clipDeconstruct;

    template <class Ar> void Fields(Ar& ar) {
        ar("resetTargetOnAttack", resetTargetOnAttack);
        ar("targetReset", targetReset);
        ar("prefabID", prefabID);
        ar("instanceID", instanceID);
        ar("unitName", unitName);
        ar("icon", icon);
        ar("desp", desp);
        ar("canBeAttacked", canBeAttacked);
        ar("canBeTargeted", canBeTargeted);
        ar("unitRadius", unitRadius);
        ar("targetPoint", targetPoint);
        ar("hp", hp);
        ar("sh", sh);
        ar("shStagger", shStagger);
        ar("cooldown", cooldown);
        ar("cooldownAOE", cooldownAOE);
        ar("cooldownMine", cooldownMine);
        ar("cooldownRsc", cooldownRsc);
        ar("level", level);
        ar("statsList", statsList);
        ar("effectImmunityList", effectImmunityList);
        ar("shootPoint", shootPoint);
        ar("shootPointSpacing", shootPointSpacing);
        ar("shootEffObj_AOE", shootEffObj_AOE);
        ar("shootEffObj_Resource", shootEffObj_Resource);
        ar("shootEffObj_Mine", shootEffObj_Mine);
        ar("shootEffectDuration", shootEffectDuration);
        ar("turretPivot", turretPivot);
        ar("barrelPivot", barrelPivot);
        ar("aimInXAxis", aimInXAxis);
        ar("turretDefaultRot", turretDefaultRot);
        ar("barrelDefaultRot", barrelDefaultRot);
        ar("snapAiming", snapAiming);
        ar("aimSpeed", aimSpeed);
        ar("aimed", aimed);
        ar("aimCD", aimCD);
        ar("turretShifted", turretShifted);
        ar("resetingAim", resetingAim);
        ar("targetMode", targetMode);
        ar("targetCountPerAttack", targetCountPerAttack);
        ar("useLOSTargeting", useLOSTargeting);
        ar("targetingFov", targetingFov);
        ar("targetingDir", targetingDir);
        ar("animatorT", animatorT);
        ar("clipIdle", clipIdle);
        ar("clipHit", clipHit);
        ar("clipDestroyed", clipDestroyed);
        ar("clipAttack", clipAttack);
        ar("animationAttackDelay", animationAttackDelay);
        ar("clipMove", clipMove);
        ar("clipSpawn", clipSpawn);
        ar("clipDestination", clipDestination);
        ar("clipConstruct", clipConstruct);
        ar("clipDeconstruct", clipDeconstruct);
        ar("shootObject", shootObject);
    }

    // kind (the derived classes answer)
    virtual _UnitType GetUnitType() const { return _UnitType::Tower; }
    virtual bool IsTower() const { return false; }
    virtual bool IsCreep() const { return false; }
    virtual UnitTower* GetTower() { return nullptr; }
    virtual UnitCreep* GetCreep() { return nullptr; }
    virtual void CreepAttackCount() {}
    virtual bool CreepIsOnAttackCD() const { return false; }
    virtual float GetCreepSpeedMul() const { return 1; }
    virtual bool IsPreview() const { return false; }
    virtual bool InConstruction() const { return false; }
    virtual void Destroyed(bool spawnEffDestroyed = true, bool destroyedByAttack = false);
    virtual bool IsTurret() const { return false; }
    virtual bool IsAOE() const { return false; }
    virtual bool IsSupport() const { return false; }
    virtual bool IsResource() const { return false; }
    virtual bool IsMine() const { return false; }
    virtual bool IsSpawner() const { return false; }
    virtual int GetTargetGroup() const { return 0; }
    virtual bool IsFlying() const { return false; }
    virtual float GetPathDist() const { return 0; }
    virtual int GetWPIdx() const { return 0; }
    virtual int GetSubWPIdx() const { return 0; }
    virtual float GetDistToNextWP() const { return 0; }
    virtual float GetDistToTargetPos() const { return 0; }

    void Start() override;
    // Everything that decides the game runs on the fixed step, aiming included: frames only draw.
    void FixedUpdate() override;

    // accessors
    glm::vec3 GetPos() const { return transform().position(); }
    float GetRadius() const { return unitRadius; }
    glm::vec3 GetTargetPoint() const;
    int GetArmorType() const { return CurStats().armorType; }
    int GetDamageType() const { return CurStats().damageType; }
    // Destroyed for every query once hp is gone or the object is inactive (parked in the pool).
    virtual bool IsDestroyed() const;

    // ---- health and shield (Unit.cpp) ------------------------------------------------------------
    float GetHP() const { return hp; }
    float GetSH() const { return sh; }
    float GetHPRatio() const;
    float GetSHRatio() const;
    // Applies an attack whose rolls were made when it was built: splash, shield before hit points,
    // the floating text, destruction and the effects.
    void ApplyAttack(AttackInfo& aInfo);

    // ---- effects (UnitEffects.cpp) ---------------------------------------------------------------
    bool IsStunned() const { return activeEffectMod.stun; }
    float GetEffHPRate() const { return activeEffectMod.stats.hpRate * activeEffectMul.stats.hpRate; }
    float GetEffSHRate() const { return activeEffectMod.stats.shRate * activeEffectMul.stats.shRate; }
    // Applies a fresh copy: ignored when immune; a non-stackable effect from a similar source
    // refreshes the active one instead (and counts one more support stack, or restarts at one stack
    // when its last keeper had ended it). The hit visual shows at every application except a support
    // source joining a buff the unit wears already.
    void ApplyEffect(const Effect& effect);
    // Counts every active effect down by one fixed step and drops the expired ones.
    void IterateEffect();
    // Folds the active effects into activeEffectMod and activeEffectMul.
    void UpdateActiveEffect();
    void ClearAllEffect();
    // Ends one support source's share of `eff` (as its source would apply it now): the instance it
    // applied or refreshed loses a stack, or runs out at the next countdown when it has no other.
    void RemoveSupportShare(const Effect& eff);
    static Effect NeutralEffect(bool isMultiplier);
    // Fresh copies of the database effects of the current level's on-hit lists; an id the effect
    // database lacks is skipped with one warning per id.
    std::vector<Effect> GetEffectOnHit();
    std::vector<Effect> GetEffectOnHit_AOE();
    std::vector<Effect> GetEffectOnHit_Mine();
    // Clones of the effect database's entries named by the current level's support list (creeps).
    std::vector<Effect> GetEffectOnHit_Support();
    // The content problems reported once (missing effect ids, short resource lists) forgotten.
    static void ResetForTests();

    // ---- stat queries (Unit.cpp) -----------------------------------------------------------------
    const Stats& CurStats() const;
    Stats& CurStats();
    // One query keyed by the stat's field: (base + modifier) x multiplier. The modifier and the
    // multiplier fold the effects and, for towers, the bought perks (speed: effects only).
    float GetStat(float Stats::*field) const {
        return (CurStats().*field + GetStatMod(field)) * GetStatMul(field);
    }
    float GetStatMod(float Stats::*field) const;
    float GetStatMul(float Stats::*field) const;
    // The named queries that other code reads.
    float GetFullHP() const { return GetStat(&Stats::hp); }
    float GetFullSH() const { return GetStat(&Stats::sh); }
    float GetSHRegen() const { return GetStat(&Stats::shRegen); }
    float GetSHStagger() const { return GetStat(&Stats::shStagger); }
    float GetSpeed() const { return GetStat(&Stats::speed) * GetCreepSpeedMul(); }
    float GetModSpeed() const { return GetStatMod(&Stats::speed); }
    float GetMulSpeed() const { return GetStatMul(&Stats::speed); }
    float GetDamageMin() const { return GetStat(&Stats::damageMin); }
    float GetMulDmgMin() const { return GetStatMul(&Stats::damageMin); }
    float GetDamageMax() const { return GetStat(&Stats::damageMax); }
    float GetAttackRange() const { return GetStat(&Stats::attackRange); }
    float GetAOERange() const { return GetStat(&Stats::aoeRange); }
    float GetCooldown() const { return GetStat(&Stats::cooldown); }
    float GetMulCD() const { return GetStatMul(&Stats::cooldown); }
    float GetDamageMin_AOE() const { return GetStat(&Stats::damageMin_AOE); }
    float GetDamageMax_AOE() const { return GetStat(&Stats::damageMax_AOE); }
    float GetAttackRange_AOE() const { return GetStat(&Stats::attackRange_AOE); }
    float GetCooldown_AOE() const { return GetStat(&Stats::cooldown_AOE); }
    float GetAttackRange_Support() const { return GetStat(&Stats::attackRange_Support); }
    float GetAOERange_Mine() const { return GetStat(&Stats::aoeRange_Mine); }
    float GetCooldown_Mine() const { return GetStat(&Stats::cooldown_Mine); }
    float GetCooldown_Rsc() const { return GetStat(&Stats::cooldown_Rsc); }
    float GetDodge() const;         // at least 0
    float GetDmgReduction() const;  // clamped to 0..1
    float GetCritReduction() const; // at least 0
    // Base value only: immune when the current level's critReduc is +infinity.
    bool GetImmunedToCrit() const;
    // The current level's rscGain with the effect modifier added and the multiplier applied.
    std::vector<float> GetRscGain() const;

    // Units a scan may pick from: creeps in the target group for towers, towers for creeps. The
    // scan's form writes them into `out` (emptied first), a list it reuses.
    virtual void GetTargetCandidates(float range, std::vector<Unit*>& out);
    std::vector<Unit*> GetTargetCandidates(float range);

    // ---- animation (Unit.cpp) --------------------------------------------------------------------
    // Triggers; each does nothing without an animation controller.
    void AnimPlayMove(float speed);
    void AnimPlayHit();
    float AnimPlayAttack();
    void AnimPlaySpawn();
    void AnimPlayConstruct();
    void AnimPlayDeconstruct();
    float AnimPlayDestroyed();
    float AnimPlayDestination();
    void AnimReset();

protected:
    void InitAnimation();
    // Shield regeneration and damage or healing over time for one step; true when it destroyed the unit.
    bool RegenerateAndBleed(float step);
    void CountDownCooldowns(float step);
    // One step of effects, regeneration, cooldowns, scanning and attacking.
    void StepCombat();
    // Reports, once per effect id, an effect whose resource list is shorter than the resource types
    // (the fold treats the missing entries as neutral).
    static void WarnShortEffect(const Effect& effect);

private:
    bool animInitiated_ = false;
};

} // namespace Zelvorn

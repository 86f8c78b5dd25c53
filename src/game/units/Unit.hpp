// Unit: the scene component shared by towers and creeps - identity, stats per level, hit points and
// shield with stagger and regeneration, damage and healing over time, the effect fold the stat
// queries read, the per-step order of its work and its animation triggers. Choices: the stat
// queries combine base values with effects and, for towers, the bought perks (without a perk
// manager, effects only); attacks, targeting and aiming
// are added by the combat code; a clip counts as set when it has a name.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/render/Animator.hpp"
#include "game/units/Effect.hpp"
#include "game/units/Stats.hpp"
#include "game/units/VisualObject.hpp"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace Zelvorn {

class UnitTower;
class UnitCreep;
struct AttackInfo;

class Unit : public engine::Component {
    ENGINE_COMPONENT(Unit)
public:
    enum class _UnitType { Tower = 0, Creep = 1 };
    enum class _TargetMode {
        NearestToDestination = 0,
        NearestToSelf = 1,
        MostHP = 2,
        LeastHP = 3,
        Random = 4
    };

    // The main attack's damage is shared among the shoot points, each of which carries an attack.
    static inline bool damagePerShootPoint = false;

    bool resetTargetOnAttack = false;
    bool targetReset = true;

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
    std::vector<engine::Ref<Unit>> attackTargetList; // first = primary

    // firing and aiming
    std::vector<engine::Ref<engine::Transform>> shootPoint;
    float shootPointSpacing = 0.2f;
    // played along the shoot points: an area pulse, a resource payout, a mine going off
    VisualObject shootEffObj_AOE;
    VisualObject shootEffObj_Resource;
    VisualObject shootEffObj_Mine;
    float shootEffectDuration = 0; // authoring value; not read by the game
    engine::Ref<engine::Transform> turretPivot;
    engine::Ref<engine::Transform> barrelPivot;
    bool aimInXAxis = true;
    glm::quat turretDefaultRot{1, 0, 0, 0};
    glm::quat barrelDefaultRot{1, 0, 0, 0};
    bool snapAiming = true;
    float aimSpeed = 20;
    bool aimed = false;
    float aimCD = 0;
    bool turretShifted = false;
    bool resetingAim = false;

    // targeting
    _TargetMode targetMode = _TargetMode::NearestToDestination;
    int targetCountPerAttack = 1;
    bool useLOSTargeting = false;
    float targetingFov = 360;
    float targetingDir = 0;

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
        CombatFields(ar);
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
    Unit* GetUnit() { return this; }
    engine::GameObject* GetObj() const { return &gameObject(); }
    engine::Transform* GetT() const { return &transform(); }
    glm::vec3 GetPos() const { return transform().position(); }
    float GetRadius() const { return unitRadius; }
    glm::vec3 GetTargetPoint() const;
    float GetHP() const { return hp; }
    float GetSH() const { return sh; }
    float GetHPRatio() const;
    float GetSHRatio() const;
    int GetArmorType() const { return CurStats().armorType; }
    int GetDamageType() const { return CurStats().damageType; }
    bool IsStunned() const { return activeEffectMod.stun; }
    bool GetEffStun() const { return activeEffectMod.stun; }
    float GetEffHPRate() const { return activeEffectMod.stats.hpRate * activeEffectMul.stats.hpRate; }
    float GetEffSHRate() const { return activeEffectMod.stats.shRate * activeEffectMul.stats.shRate; }
    // Destroyed for every query once hp is gone or the object is inactive (parked in the pool).
    virtual bool IsDestroyed() const;

    // targets
    void SetAttackTarget(Unit* tgt);
    Unit* GetTarget() const;
    bool HasTarget() const { return GetTarget() != nullptr; }
    void ClearTarget() { attackTargetList.clear(); }

    // effects
    // Applies a fresh copy: ignored when immune; a non-stackable effect from a similar source
    // refreshes the active one instead (and counts one more support stack).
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

    // stat queries: (base + modifier) x multiplier
    const Stats& CurStats() const;
    Stats& CurStats();
    float GetFullHP() const { return Query(&Stats::hp); }
    float GetModHP() const { return Mod(&Stats::hp); }
    float GetMulHP() const { return Mul(&Stats::hp); }
    float GetFullSH() const { return Query(&Stats::sh); }
    float GetModSH() const { return Mod(&Stats::sh); }
    float GetMulSH() const { return Mul(&Stats::sh); }
    float GetSHRegen() const { return Query(&Stats::shRegen); }
    float GetModSHRegen() const { return Mod(&Stats::shRegen); }
    float GetMulSHRegen() const { return Mul(&Stats::shRegen); }
    float GetSHStagger() const { return Query(&Stats::shStagger); }
    float GetModSHStagger() const { return Mod(&Stats::shStagger); }
    float GetMulSHStagger() const { return Mul(&Stats::shStagger); }
    float GetSpeed() const { return Query(&Stats::speed) * GetCreepSpeedMul(); }
    float GetModSpeed() const { return Mod(&Stats::speed); }
    float GetMulSpeed() const { return Mul(&Stats::speed); }
    float GetDamageMin() const { return Query(&Stats::damageMin); }
    float GetModDmgMin() const { return Mod(&Stats::damageMin); }
    float GetMulDmgMin() const { return Mul(&Stats::damageMin); }
    float GetDamageMax() const { return Query(&Stats::damageMax); }
    float GetModDmgMax() const { return Mod(&Stats::damageMax); }
    float GetMulDmgMax() const { return Mul(&Stats::damageMax); }
    float GetAttackRange() const { return Query(&Stats::attackRange); }
    float GetModAttackRange() const { return Mod(&Stats::attackRange); }
    float GetMulAttackRange() const { return Mul(&Stats::attackRange); }
    float GetAOERange() const { return Query(&Stats::aoeRange); }
    float GetModAOE() const { return Mod(&Stats::aoeRange); }
    float GetMulAOE() const { return Mul(&Stats::aoeRange); }
    float GetCooldown() const { return Query(&Stats::cooldown); }
    float GetModCD() const { return Mod(&Stats::cooldown); }
    float GetMulCD() const { return Mul(&Stats::cooldown); }
    float GetHit() const { return Query(&Stats::hit); }
    float GetModHit() const { return Mod(&Stats::hit); }
    float GetMulHit() const { return Mul(&Stats::hit); }
    float GetCritChance() const { return Query(&Stats::critChance); }
    float GetModCritChance() const { return Mod(&Stats::critChance); }
    float GetMulCritChance() const { return Mul(&Stats::critChance); }
    float GetCritMultiplier() const { return Query(&Stats::critMultiplier); }
    float GetModCritMul() const { return Mod(&Stats::critMultiplier); }
    float GetMulCritMul() const { return Mul(&Stats::critMultiplier); }

    float GetDamageMin_AOE() const { return Query(&Stats::damageMin_AOE); }
    float GetModDmgMin_AOE() const { return Mod(&Stats::damageMin_AOE); }
    float GetMulDmgMin_AOE() const { return Mul(&Stats::damageMin_AOE); }
    float GetDamageMax_AOE() const { return Query(&Stats::damageMax_AOE); }
    float GetModDmgMax_AOE() const { return Mod(&Stats::damageMax_AOE); }
    float GetMulDmgMax_AOE() const { return Mul(&Stats::damageMax_AOE); }
    float GetAttackRange_AOE() const { return Query(&Stats::attackRange_AOE); }
    float GetModAttackRange_AOE() const { return Mod(&Stats::attackRange_AOE); }
    float GetMulAttackRange_AOE() const { return Mul(&Stats::attackRange_AOE); }
    float GetCooldown_AOE() const { return Query(&Stats::cooldown_AOE); }
    float GetModCD_AOE() const { return Mod(&Stats::cooldown_AOE); }
    float GetMulCD_AOE() const { return Mul(&Stats::cooldown_AOE); }
    float GetHit_AOE() const { return Query(&Stats::hit_AOE); }
    float GetModHit_AOE() const { return Mod(&Stats::hit_AOE); }
    float GetMulHit_AOE() const { return Mul(&Stats::hit_AOE); }
    float GetCritChance_AOE() const { return Query(&Stats::critChance_AOE); }
    float GetModCritChance_AOE() const { return Mod(&Stats::critChance_AOE); }
    float GetMulCritChance_AOE() const { return Mul(&Stats::critChance_AOE); }
    float GetCritMultiplier_AOE() const { return Query(&Stats::critMultiplier_AOE); }
    float GetModCritMul_AOE() const { return Mod(&Stats::critMultiplier_AOE); }
    float GetMulCritMul_AOE() const { return Mul(&Stats::critMultiplier_AOE); }

    float GetAttackRange_Support() const { return Query(&Stats::attackRange_Support); }
    float GetModAttackRange_Support() const { return Mod(&Stats::attackRange_Support); }
    float GetMulAttackRange_Support() const { return Mul(&Stats::attackRange_Support); }

    float GetDamageMin_Mine() const { return Query(&Stats::damageMin_Mine); }
    float GetModDmgMin_Mine() const { return Mod(&Stats::damageMin_Mine); }
    float GetMulDmgMin_Mine() const { return Mul(&Stats::damageMin_Mine); }
    float GetDamageMax_Mine() const { return Query(&Stats::damageMax_Mine); }
    float GetModDmgMax_Mine() const { return Mod(&Stats::damageMax_Mine); }
    float GetMulDmgMax_Mine() const { return Mul(&Stats::damageMax_Mine); }
    float GetAOERange_Mine() const { return Query(&Stats::aoeRange_Mine); }
    float GetModAOE_Mine() const { return Mod(&Stats::aoeRange_Mine); }
    float GetMulAOE_Mine() const { return Mul(&Stats::aoeRange_Mine); }
    float GetCooldown_Mine() const { return Query(&Stats::cooldown_Mine); }
    float GetModCD_Mine() const { return Mod(&Stats::cooldown_Mine); }
    float GetMulCD_Mine() const { return Mul(&Stats::cooldown_Mine); }
    float GetHit_Mine() const { return Query(&Stats::hit_Mine); }
    float GetModHit_Mine() const { return Mod(&Stats::hit_Mine); }
    float GetMulHit_Mine() const { return Mul(&Stats::hit_Mine); }
    float GetCritChance_Mine() const { return Query(&Stats::critChance_Mine); }
    float GetModCritChance_Mine() const { return Mod(&Stats::critChance_Mine); }
    float GetMulCritChance_Mine() const { return Mul(&Stats::critChance_Mine); }
    float GetCritMultiplier_Mine() const { return Query(&Stats::critMultiplier_Mine); }
    float GetModCritMul_Mine() const { return Mod(&Stats::critMultiplier_Mine); }
    float GetMulCritMul_Mine() const { return Mul(&Stats::critMultiplier_Mine); }

    float GetCooldown_Rsc() const { return Query(&Stats::cooldown_Rsc); }
    float GetModCD_Rsc() const { return Mod(&Stats::cooldown_Rsc); }
    float GetMulCD_Rsc() const { return Mul(&Stats::cooldown_Rsc); }

    float GetDodge() const; // at least 0
    float GetModDodge() const { return Mod(&Stats::dodge); }
    float GetMulDodge() const { return Mul(&Stats::dodge); }
    float GetDmgReduction() const; // clamped to 0..1
    float GetModDmgReduc() const { return Mod(&Stats::dmgReduc); }
    float GetMulDmgReduc() const { return Mul(&Stats::dmgReduc); }
    float GetCritReduction() const; // at least 0
    float GetModCritReduc() const { return Mod(&Stats::critReduc); }
    float GetMulCritReduc() const { return Mul(&Stats::critReduc); }
    float GetEffectOnHitChance() const { return Query(&Stats::effectOnHitChance); }
    float GetModEffectOnHitC() const { return Mod(&Stats::effectOnHitChance); }
    float GetMulEffectOnHitC() const { return Mul(&Stats::effectOnHitChance); }
    float GetEffectOnHitChance_AOE() const { return Query(&Stats::effectOnHitChance_AOE); }
    float GetModEffectOnHitC_AOE() const { return Mod(&Stats::effectOnHitChance_AOE); }
    float GetMulEffectOnHitC_AOE() const { return Mul(&Stats::effectOnHitChance_AOE); }
    float GetEffectOnHitChance_Mine() const { return Query(&Stats::effectOnHitChance_Mine); }
    float GetModEffectOnHitC_Mine() const { return Mod(&Stats::effectOnHitChance_Mine); }
    float GetMulEffectOnHitC_Mine() const { return Mul(&Stats::effectOnHitChance_Mine); }

    // Base value only: immune when the current level's critReduc is +infinity.
    bool GetImmunedToCrit() const;
    // The current level's rscGain with the effect modifier added and the multiplier applied.
    std::vector<float> GetRscGain() const;

    // Clones of the effect database's entries named by the current level's support list (creeps).
    std::vector<Effect> GetEffectOnHit_Support();

    // animation triggers; each does nothing without an animation controller
    void AnimPlayMove(float speed);
    void AnimPlayHit();
    float AnimPlayAttack();
    void AnimPlaySpawn();
    void AnimPlayConstruct();
    void AnimPlayDeconstruct();
    float AnimPlayDestroyed();
    float AnimPlayDestination();
    void AnimReset();

    // ---- combat: attack resolution, targeting, aiming and firing (UnitCombat.cpp) ----------------
    // The shot template the main attack fires: an object carrying a ShootObject.
    engine::Ref<engine::GameObject> shootObject;
    template <class Ar> void CombatFields(Ar& ar) { ar("shootObject", shootObject); }

    // Applies an attack whose rolls were made when it was built: splash, shield before hit points,
    // the floating text, destruction and the effects.
    void ApplyAttack(AttackInfo& aInfo);
    // Fresh copies of the database effects of the current level's on-hit lists; an id the effect
    // database lacks is skipped with one warning per id.
    std::vector<Effect> GetEffectOnHit();
    std::vector<Effect> GetEffectOnHit_AOE();
    std::vector<Effect> GetEffectOnHit_Mine();

    void ScanForTarget();
    void Attack();
    // The firing routine: one shot per shoot point, spaced in time; it ends once the unit is destroyed.
    engine::Routine Shoot(engine::Ref<Unit> targetUnit);
    void Aim();
    void SetAim(bool flag);
    engine::Routine ResetAim();
    bool CheckTargetLOS(const Unit* tgtUnit) const;
    float GetDetectionRange(const Unit* tgtUnit) const { return GetAttackRange() + tgtUnit->GetRadius(); }
    void CycleTargetMode();
    bool UseDirectionalTargeting() const { return targetingFov > 0 && targetingFov < 360; }
    // Spawns `vObj` at each shoot point in turn (area, resource and mine visuals).
    void FireMiscEffect(engine::GameObject* vObj, float activeDuration = -1);
    void PlayAlongShootPoints(const VisualObject& vObj) {
        FireMiscEffect(vObj.obj.get(), vObj.autoDestroy ? std::max(vObj.duration, 1e-6f) : -1);
    }
    // Units a scan may pick from: creeps in the target group for towers, towers for creeps. The
    // scan's form writes them into `out` (emptied first), a list it reuses.
    virtual void GetTargetCandidates(float range, std::vector<Unit*>& out);
    std::vector<Unit*> GetTargetCandidates(float range);
    // Reports, once per effect id, an effect whose resource list is shorter than the resource types
    // (the fold treats the missing entries as neutral).
    static void WarnShortEffect(const Effect& effect);
    // damagePerShootPoint back to false, and the content problems reported once (missing effect
    // ids, shot templates, target modes) forgotten.
    static void ResetForTests();

protected:
    // effects, then the bought perks (towers only; speed is changed by effects only)
    float Mod(float Stats::*field) const;
    float Mul(float Stats::*field) const;
    float Query(float Stats::*field) const { return (CurStats().*field + Mod(field)) * Mul(field); }

    void InitAnimation();
    // Shield regeneration and damage or healing over time for one step; true when it destroyed the unit.
    bool RegenerateAndBleed(float step);
    void CountDownCooldowns(float step);
    // One step of effects, regeneration, cooldowns, scanning and attacking.
    void StepCombat();

private:
    bool animInitiated_ = false;
};

} // namespace Zelvorn

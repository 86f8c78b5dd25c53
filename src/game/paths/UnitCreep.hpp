// UnitCreep: the enemy unit. It walks the path network from its spawn point to a destination, follows
// platform routes as they change, turns back or re-routes when its way closes, costs life at the
// destination, pays its rewards when destroyed, and may buff, release or attack on its way.
// Choices: a step stops on its target point rather than passing it; at the end of a path with no
// route on, the creep waits there until one opens, and one turned back to the start of its first
// path waits there; reaching the destination counts as destroyed for every query and clears
// effects, buffs, targets and routes as destruction does; a creep that takes the bypass is never
// turned back; a stat speed of 0 or less is repaired to 1 with a warning, and the effective speed
// stops at 0; released creeps whose reward multiplier is negative keep their own rewards; the
// difficulty's hit-point multiplier reaches every creep once (SetHP scales the template's hit points,
// a value passed in is already scaled); a creep carries the effects of carriedEffectIDList for as
// long as it lives (a regenerating creep's hit-point rate), from its own template at its level; on a
// platform a creep turned back takes the route from where it stands to the entry (not back over the
// tiles it came by) and, once its way reopens, the route from where it stands to the exit; a support
// creep lets a buffed creep go beyond its range plus the larger of 0.25 and the creep's radius (the
// scan finds creeps within range plus radius, so a wide creep is not let go and buffed anew).
#pragma once

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Ref.hpp"
#include "game/units/Unit.hpp"
#include "game/units/VisualObject.hpp"

#include <glm/glm.hpp>
#include <vector>

namespace Zelvorn {

class Path;
class WPSection;

class UnitCreep;

// Stat scaling of creeps released by another creep; a negative multiplier leaves a value alone.
struct SubUnitOverride {
    float mulHP = 0.5f;
    float mulSH = 0.5f;
    float mulSpd = 0.5f;
    float mulExp = 0.5f;
    float mulRsc = 0.5f;

    // The parent's value scaled; -1 (or, for resources, `list` unchanged) when the multiplier is negative.
    float GetHP(const UnitCreep& parent) const;
    float GetSH(const UnitCreep& parent) const;
    float GetSpd(const UnitCreep& parent) const;
    int GetExp(const UnitCreep& parent) const;
    std::vector<int> GetRsc(const std::vector<int>& list) const;

    template <class Ar> void Fields(Ar& ar) {
        ar("mulHP", mulHP);
        ar("mulSH", mulSH);
        ar("mulSpd", mulSpd);
        ar("mulExp", mulExp);
        ar("mulRsc", mulRsc);
    }
};

class UnitCreep : public Unit {
    ENGINE_COMPONENT(UnitCreep)
public:
    enum class _CreepType { Default = 0, Turret = 1, AOE = 2, Support = 3, Spawner = 4 };
    enum class _PathOffsetMode { None = 0, Simple = 1, AlignToPath = 2 };

    // kind
    _CreepType creepType = _CreepType::Default; // designer classification; the flags decide
    bool isTurret = false;
    bool isAOE = false;
    bool isSupport = false;
    bool isSpawner = false;

    // path
    int waveIdx = 0;
    engine::Ref<Path> path; // none after the destination
    int wpIdx = 0;
    int subWpIdx = 0;
    bool flying = false;
    bool faceTravelingDir = true;
    bool snapToDir = true;
    float rotateSpeed = 12;
    _PathOffsetMode pathOffsetMode = _PathOffsetMode::AlignToPath;
    float pathOffset = 0;
    glm::vec3 pathOffsetV{0.0f};

    // stopping to attack
    bool stopToAttack = false;
    int attackLimitPerStop = 3;
    int attackLimitPerStopCounter = 0;
    float stopToAttackCooldown = 3;
    float stopToAttackCD = 0;
    // the fixed step of its last attack, so a halt counts steps, never the clock's float time
    long long lastAttackStep = kNoAttackStep;
    static constexpr long long kNoAttackStep = -(1LL << 40);

    // rewards and costs
    float lifeGainedOnDestroyedChance = 0;
    int lifeGainedOnDestroyed = 0;
    int expGainOnDestroyed = 0;
    std::vector<int> rscGainOnDestroyed; // per resource type
    int lifeLostOnDestination = 1;
    std::vector<int> carriedEffectIDList; // effect ids applied at every start, lasting while it lives

    // the template's own values, saved before a wave overrides them (-1: not saved)
    float cachedHP = -1;
    float cachedSH = -1;
    float cachedSpd = -1;
    std::vector<int> cachedRscOnDestroy;

    float cooldownSupport = 0;
    float cooldownSpawner = 0;
    std::vector<engine::Ref<UnitCreep>> supportTgtList; // creeps this one buffs
    std::vector<engine::Ref<UnitCreep>> supportSrcList; // support creeps buffing this one
    const UnitCreep* supportMarkBy = nullptr; // during a support creep's scan: already one of its targets

    // walking
    std::vector<glm::vec3> altPath;
    bool reverse = false;
    std::vector<glm::vec3> subPath;
    float currentSpeed = 0;
    std::vector<engine::Ref<Path>> prevPathList; // most recent last
    glm::vec3 lastTargetPos{0.0f};
    glm::vec3 targetPos{0.0f};
    glm::vec3 lastPathOffsetV{0.0f};
    float speedMultiplier = 1;

    // released creeps
    engine::Ref<UnitCreep> spawnerPrefab;
    int spawnerCount = 1;
    float cooldown_Spawner = 5;
    SubUnitOverride spawnerOverride;
    engine::Ref<UnitCreep> spawnOnDestroyed;
    int sodCount = 1;
    SubUnitOverride sodOverride;

    // shown and played at the spawn, the destruction and the destination
    VisualObject effectSpawn, effectDestroyed, effectDestination;
    engine::AudioClipPtr soundSpawn, soundDestroyed, soundDestination;

    template <class Ar> void Fields(Ar& ar) {
        Unit::Fields(ar);
        ar("effectSpawn", effectSpawn);
        ar("effectDestroyed", effectDestroyed);
        ar("effectDestination", effectDestination);
        ar("soundSpawn", soundSpawn);
        ar("soundDestroyed", soundDestroyed);
        ar("soundDestination", soundDestination);
        ar("creepType", creepType);
        ar("isTurret", isTurret);
        ar("isAOE", isAOE);
        ar("isSupport", isSupport);
        ar("isSpawner", isSpawner);
        ar("waveIdx", waveIdx);
        ar("wpIdx", wpIdx);
        ar("subWpIdx", subWpIdx);
        ar("flying", flying);
        ar("faceTravelingDir", faceTravelingDir);
        ar("snapToDir", snapToDir);
        ar("rotateSpeed", rotateSpeed);
        ar("pathOffsetMode", pathOffsetMode);
        ar("pathOffset", pathOffset);
        ar("pathOffsetV", pathOffsetV);
        ar("stopToAttack", stopToAttack);
        ar("attackLimitPerStop", attackLimitPerStop);
        ar("attackLimitPerStopCounter", attackLimitPerStopCounter);
        ar("stopToAttackCooldown", stopToAttackCooldown);
        ar("stopToAttackCD", stopToAttackCD);
        ar("lifeGainedOnDestroyedChance", lifeGainedOnDestroyedChance);
        ar("lifeGainedOnDestroyed", lifeGainedOnDestroyed);
        ar("expGainOnDestroyed", expGainOnDestroyed);
        ar("rscGainOnDestroyed", rscGainOnDestroyed);
        ar("lifeLostOnDestination", lifeLostOnDestination);
        ar("carriedEffectIDList", carriedEffectIDList);
        ar("cachedHP", cachedHP);
        ar("cachedSH", cachedSH);
        ar("cachedSpd", cachedSpd);
        ar("cachedRscOnDestroy", cachedRscOnDestroy);
        ar("cooldownSupport", cooldownSupport);
        ar("cooldownSpawner", cooldownSpawner);
        ar("altPath", altPath);
        ar("reverse", reverse);
        ar("subPath", subPath);
        ar("currentSpeed", currentSpeed);
        ar("lastTargetPos", lastTargetPos);
        ar("targetPos", targetPos);
        ar("lastPathOffsetV", lastPathOffsetV);
        ar("speedMultiplier", speedMultiplier);
        ar("spawnerPrefab", spawnerPrefab);
        ar("spawnerCount", spawnerCount);
        ar("cooldown_Spawner", cooldown_Spawner);
        ar("spawnerOverride", spawnerOverride);
        ar("spawnOnDestroyed", spawnOnDestroyed);
        ar("sodCount", sodCount);
        ar("sodOverride", sodOverride);
    }

    // kind
    _UnitType GetUnitType() const override { return _UnitType::Creep; }
    bool IsCreep() const override { return true; }
    UnitCreep* GetCreep() override { return this; }
    void CreepAttackCount() override;
    bool CreepIsOnAttackCD() const override { return stopToAttack && stopToAttackCD > 0; }
    float GetCreepSpeedMul() const override { return speedMultiplier; }
    void Destroyed(bool spawnEffDestroyed = true, bool destroyedByAttack = false) override;
    bool IsTurret() const override { return isTurret; }
    bool IsAOE() const override { return isAOE; }
    bool IsSupport() const override { return isSupport; }
    bool IsSpawner() const override { return isSpawner; }
    bool IsFlying() const override { return flying; }
    float GetPathDist() const override;
    int GetWPIdx() const override { return wpIdx; }
    int GetSubWPIdx() const override { return subWpIdx; }
    float GetDistToNextWP() const override { return static_cast<float>(subWpIdx); }
    float GetDistToTargetPos() const override;
    // Also true from the moment it reaches the destination, so it is no target and pays nothing.
    bool IsDestroyed() const override;

    void Start() override;
    // In a fixed step the first creep reached runs every live creep's step in the spawn manager's
    // list order (their spawn order), not in scene order, where the pool puts a reused creep.
    void FixedUpdate() override;
    // One fixed step of this creep, once a step (SpawnManager::StepLiveCreeps).
    void Step();
    // The engine's walk would step it now: on, and started on an earlier step than this one.
    bool DueThisStep() const;
    int StepPhase() const override { return 2; } // creeps move after the towers

    // Starts the creep on `p`; negative indices mean the path's start, `sPath` a shared sub-path.
    void Init(int waveIndex, Path* p, int wpIndex = -1, int subWpIndex = -1, bool resetPos = true,
              bool rr = false, const std::vector<engine::Ref<Path>>* prevP = nullptr,
              const std::vector<glm::vec3>* sPath = nullptr);

    // template overrides made before Init; the template's own values are saved first and restored by Reset*
    // A positive value is taken as it is; otherwise the template's hit points times the difficulty's
    // multiplier.
    void SetHP(float value);
    void SetSH(float value);
    void SetSpeed(float value);
    void SetRscGainOnDestroy(const std::vector<int>* list);
    void ResetHP();
    void ResetSH();
    void ResetSpeed();
    void ResetRscGainOnDestroy();

    // Releases one creep of `prefab` beside this one, continuing from its place in the network.
    UnitCreep* SpawnSubCreep(UnitCreep* prefab, float orHP, float orSH, float orSpd, int orRscExp,
                             const std::vector<int>* orRsc);

    // routing
    void ForceAltPath();
    void SetAlternatePath(const std::vector<glm::vec3>& list) { altPath = list; }
    void Reverse();
    void ClearReverse();
    void CheckReverse() {}
    bool EnableBypass() const;

    glm::vec3 GetPathOffset();
    void ResetPathOffset();
    glm::vec3 GetTargetPos() const { return targetPos; }
    glm::vec3 GetLastTargetPos() const { return lastTargetPos; }
    float GetMoveAngle() const; // yaw in degrees, 0..360

    // support bookkeeping
    void SupportClearAllTarget();
    void ClearBuffOnTarget(UnitCreep* target);

    // One fixed step of walking (public for tests and benchmarks).
    void Move(float deltaT);

private:
    void Face(const glm::quat& q); // turns to q unless already facing it
    void FaceTravelingDir();       // turns towards the next waypoint, one step's worth
    void NextWaypoint();
    void StepBackward();
    void ReachDestination();
    // What destruction and the destination share: effects, buffs, targets and routes dropped.
    void ClearOnRemoval();
    void TurretStop();
    void CreepFunctions(float step);
    void AreaAttack();
    void CarryEffects();
    void ResetCombatState();
    // The section's route from the creep back to its entry, ordered for walking backwards (the entry
    // first); false when there is none.
    bool TakeRouteToEntry(WPSection& sec);
    void SupportScan(float step);
    void SpawnerRelease(float step);
    void ReleaseCreeps(UnitCreep* prefab, int count, const SubUnitOverride& scaling);
    void LeavePath();
    bool NextPointForOffset(glm::vec3& out);

    // The support effects this creep hands out, made once per life (and level) rather than at each
    // scan and each let-go.
    const std::vector<Effect>& SupportBuffs();

    bool removed_ = false;     // destroyed or arrived: nothing more happens to it until the next Init
    long long initStep_ = -1;  // the fixed step of its last Init (-1: outside a step)
    long long steppedOn_ = -1; // the fixed step it last ran
    std::vector<Effect> supportBuffs_;
    int supportBuffsLevel_ = -1; // the level supportBuffs_ was made for; -1 none yet
};

} // namespace Zelvorn

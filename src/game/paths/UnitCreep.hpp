// UnitCreep: the enemy unit, here with its authored data only (kind flags, path settings, rewards,
// released sub-creeps); movement and creep behaviour belong to the creep issue.
#pragma once

#include "engine/core/Ref.hpp"
#include "game/units/Unit.hpp"

#include <glm/glm.hpp>
#include <vector>

namespace Zelvorn {

// Stat scaling of creeps released by another creep; a negative multiplier leaves a value alone.
struct SubUnitOverride {
    float mulHP = 0.5f;
    float mulSH = 0.5f;
    float mulSpd = 0.5f;
    float mulExp = 0.5f;
    float mulRsc = 0.5f;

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
    float lastAttackTime = 0;

    // rewards and costs
    float lifeGainedOnDestroyedChance = 0;
    int lifeGainedOnDestroyed = 0;
    int expGainOnDestroyed = 0;
    std::vector<int> rscGainOnDestroyed; // per resource type
    int lifeLostOnDestination = 1;

    // the template's own values, saved before a wave overrides them (-1: not saved)
    float cachedHP = -1;
    float cachedSH = -1;
    float cachedSpd = -1;
    std::vector<int> cachedRscOnDestroy;

    float cooldownSupport = 0;
    float cooldownSpawner = 0;

    // walking
    std::vector<glm::vec3> altPath;
    bool reverse = false;
    std::vector<glm::vec3> subPath;
    float currentSpeed = 0;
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

    template <class Ar> void Fields(Ar& ar) {
        Unit::Fields(ar);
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
        ar("lastAttackTime", lastAttackTime);
        ar("lifeGainedOnDestroyedChance", lifeGainedOnDestroyedChance);
        ar("lifeGainedOnDestroyed", lifeGainedOnDestroyed);
        ar("expGainOnDestroyed", expGainOnDestroyed);
        ar("rscGainOnDestroyed", rscGainOnDestroyed);
        ar("lifeLostOnDestination", lifeLostOnDestination);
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
};

} // namespace Zelvorn

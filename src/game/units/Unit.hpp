// Unit: the scene component shared by towers and creeps, here with its identity and authored
// data (stats per level, targeting and aiming settings). Its behaviour (hit points, effects, stat
// queries, targeting, firing, animation) belongs to the unit, attack and targeting issues.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "game/units/Stats.hpp"

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace Zelvorn {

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

    // firing and aiming
    std::vector<engine::Ref<engine::Transform>> shootPoint;
    float shootPointSpacing = 0.2f;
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

    // animation
    engine::Ref<engine::Transform> animatorT;
    float animationAttackDelay = 0;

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
        ar("animationAttackDelay", animationAttackDelay);
    }
};

} // namespace Zelvorn

// UnitCombat: a unit's targeting, aiming and firing - its target list and the scan that fills it, the
// attack and its firing routine along the shoot points, and turning the turret and barrel towards
// the primary target. Every Unit is one (a base of Unit, so the fields and operations keep their
// names on the unit, where templates, towers and creeps use them); it reads the unit's stats and
// kind through the unit. Choices: the field of view is measured in the horizontal plane; an attack
// cooldown is at least one fixed step and every wait at least 0; a unit without a shot template
// lands its attack at once.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Transform.hpp"
#include "game/units/VisualObject.hpp"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace Zelvorn {

class Unit;

class UnitCombat {
public:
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
    std::vector<engine::Ref<Unit>> attackTargetList; // first = primary

    // firing and aiming
    // The shot template the main attack fires: an object carrying a ShootObject.
    engine::Ref<engine::GameObject> shootObject;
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

    // targets
    void SetAttackTarget(Unit* tgt);
    Unit* GetTarget() const;
    bool HasTarget() const { return GetTarget() != nullptr; }
    void ClearTarget() { attackTargetList.clear(); }
    void ScanForTarget();
    bool CheckTargetLOS(const Unit* tgtUnit) const;
    float GetDetectionRange(const Unit* tgtUnit) const;
    void CycleTargetMode();
    bool UseDirectionalTargeting() const { return targetingFov > 0 && targetingFov < 360; }

    // firing
    void Attack();
    // The firing routine: one shot per shoot point, spaced in time; it ends once the unit is destroyed.
    engine::Routine Shoot(engine::Ref<Unit> targetUnit);
    // Spawns `vObj` at each shoot point in turn (area, resource and mine visuals).
    void FireMiscEffect(engine::GameObject* vObj, float activeDuration = -1);
    void PlayAlongShootPoints(const VisualObject& vObj) {
        FireMiscEffect(vObj.obj.get(), vObj.autoDestroy ? std::max(vObj.duration, 1e-6f) : -1);
    }

    // aiming
    void Aim();
    void SetAim(bool flag);
    engine::Routine ResetAim();

    // damagePerShootPoint back to false, and the content problems reported once (shot templates,
    // target modes) forgotten.
    static void ResetForTests();

protected:
    UnitCombat() = default;
    // Start-up: empty shoot points dropped (the unit itself when none is left), a turret's target
    // count at least 1, aiming done at once without smooth aiming or a pivot, the rest rotations.
    void StartCombat();
    // The fixed step's aiming, once the shot's aim pause is over.
    void StepAim();

private:
    Unit& Self();
    const Unit& Self() const;
};

} // namespace Zelvorn

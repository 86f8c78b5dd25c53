/*
 * Draws a unit's range as a ring or an arc, and restarts the particle effect of a selection
 * marker. Show stores the unit, places the object and has CreatePoints fill the line; Update
 * redraws it for previews and hides it once the unit is gone. CreatePoints takes its centre from
 * the transform, so the position has to be set first.
 */
#include "game/building/RangeIndicator.hpp"

#include "engine/Math.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "game/core/Palette.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/GameRegistration.hpp"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Zelvorn {

void RangeIndicator::Awake() {
    thisT = &transform();
    thisObj = &gameObject();
    line = GetComponent<engine::LineRenderer>();
}

void RangeIndicator::Show(Unit* unit) {
    activeUnit = unit;
    if (!unit) {
        Hide();
        return;
    }
    // Other units keep the ring drawn here, so a later change of range shows only after another
    // Show.
    refreshEveryFrame = unit->IsPreview();
    if (engine::LineRenderer* l = line.get()) l->material.color = Palette::Current().rangeRing;
    transform().SetPosition(unit->GetPos());
    CreatePoints(*unit);
    gameObject().SetActive(true);
}

void RangeIndicator::Hide() {
    activeUnit.Reset();
    gameObject().SetActive(false);
}

void RangeIndicator::Update() {
    Unit* unit = activeUnit.get();
    if (!unit) {
        Hide();
        return;
    }
    if (!refreshEveryFrame) return;
    transform().SetPosition(unit->GetPos());
    CreatePoints(*unit);
}

float RangeIndicator::RangeOf(Unit& unit) {
    // The first matching kind decides, so the order matters for a unit that answers yes to
    // several. A unit of no listed kind gets range 0.
    if (unit.IsTurret()) return unit.GetAttackRange();
    if (unit.IsAOE()) return unit.GetAttackRange_AOE();
    if (unit.IsSupport()) return unit.GetAttackRange_Support();
    if (unit.IsMine()) return unit.GetAOERange_Mine();
    return 0;
}

void RangeIndicator::CreatePoints(Unit& unit) {
    radius = RangeOf(unit);
    fov = 360;
    angle = 0;
    segments = std::max(maxSegmentCount, 1);
    if (unit.targetingFov > 0 && unit.targetingFov < 360) {
        fov = unit.targetingFov;
        // A field of view of 90 with a maxSegmentCount of 60 gives 15 segments, which keeps the
        // spacing of the full ring.
        segments =
            std::max(1, static_cast<int>(std::ceil(fov * static_cast<float>(maxSegmentCount) / 360.0f)));
        const glm::quat facing = unit.transform().rotation() * engine::Math::Euler(0, unit.targetingDir, 0);
        const float yaw = engine::Math::ToEuler(facing).y;
        // The arc is centred on the facing: yaw 30 with a field of 90 runs from -15 to 75 degrees.
        angle = yaw - fov / 2;
    }
    if (!line)
        line = GetComponent<engine::LineRenderer>(); // an indicator that starts hidden has not woken yet
    engine::LineRenderer* l = line.get();
    if (!l) return;
    l->useWorldSpace = true;
    const float width = radius * 0.25f;
    // The line extends half its width to either side, so a radius of 8 gives width 2 and a path at
    // 7, with the outer edge at 8.
    const float r = radius - width / 2;
    const glm::vec3 centre = transform().position();
    // Written in place: a preview redraws every frame and keeps the line's storage.
    std::vector<glm::vec3>& points = l->positions;
    points.clear();
    // Runs to segments inclusive, so a full ring ends on its starting point and closes.
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::radians(angle + static_cast<float>(i) * fov / static_cast<float>(segments));
        points.emplace_back(centre.x + std::sin(a) * r, centre.y, centre.z + std::cos(a) * r);
    }
    l->startWidth = l->endWidth = width;
}

void SelectIndicator::OnEnable() {
    if (!init) {
        init = true;
        pSystem = GetComponent<engine::ParticleEffect>();
    }
    engine::ParticleEffect* ps = pSystem.get();
    if (!ps) return;
    ps->Stop(true);
    // Set between Stop and Play so that the restarted effect uses the object's present yaw,
    // converted from degrees to radians.
    ps->startRotation = glm::radians(transform().eulerAngles().y);
    ps->Play();
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kRangeIndicatorRegistration{
    engine::ComponentRegistry::Register<Zelvorn::RangeIndicator>};
static const Zelvorn::GameRegistration kSelectIndicatorRegistration{
    engine::ComponentRegistry::Register<Zelvorn::SelectIndicator>};

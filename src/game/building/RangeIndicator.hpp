// RangeIndicator: draws the selected tower's range on the ground as a ring, or as an arc for a
// turret with a field of view, with a line visual whose outer edge meets the range.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleEffect.hpp"

namespace Zelvorn {

class Unit;

class RangeIndicator : public engine::Component {
    ENGINE_COMPONENT(RangeIndicator)
public:
    bool refreshEveryFrame = false; // set for preview towers, which move
    int maxSegmentCount = 50;       // segments of a full circle
    float radius = 2;
    int segments = 50;
    float fov = 360;
    float angle = 0; // start of the arc, degrees
    engine::Ref<engine::LineRenderer> line;
    engine::Ref<Unit> activeUnit;
    engine::Ref<engine::Transform> thisT;
    engine::Ref<engine::GameObject> thisObj;

    template <class Ar> void Fields(Ar& ar) {
        ar("refreshEveryFrame", refreshEveryFrame);
        ar("maxSegmentCount", maxSegmentCount);
        ar("radius", radius);
        ar("segments", segments);
        ar("fov", fov);
        ar("angle", angle);
    }

    void Awake() override;
    void Update() override;

    void Show(Unit* unit);
    void Hide();
    // The range a unit shows: 0 for resource towers, blockers and creeps.
    static float RangeOf(Unit& unit);
    void CreatePoints(Unit& unit);
};

// SelectIndicator: turns the node highlight's particles to the highlight's yaw whenever it is shown.
class SelectIndicator : public engine::Component {
    ENGINE_COMPONENT(SelectIndicator)
public:
    bool init = false;

    template <class Ar> void Fields(Ar&) {}
    void OnEnable() override;

private:
    engine::Ref<engine::ParticleEffect> pSystem;
};

} // namespace Zelvorn

// OscillateRotate: swings an object about a world axis, pausing `cooldown` seconds at each end. It
// starts after a pause of 0.5 s, swings half a duration in a random direction, then full durations
// back and forth. The turn is `speed` degrees per frame, so it follows the frame rate.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT

namespace Zelvorn {

class OscillateRotate : public engine::Component {
    ENGINE_COMPONENT(OscillateRotate)
public:
    enum class _Axis { X = 0, Y = 1, Z = 2 };

    _Axis axis = _Axis::X;
    float speed = 1;          // degrees per frame
    float rotateDuration = 2; // seconds of one full swing
    float cooldown = 1;       // seconds of the pause at each end
    float sign = 1;
    float currentCD = 0.5f;
    float currentTimer = 0;
    engine::Ref<engine::Transform> thisT;

    template <class Ar> void Fields(Ar& ar) {
        ar("axis", axis);
        ar("speed", speed);
        ar("rotateDuration", rotateDuration);
        ar("cooldown", cooldown);
        ar("currentCD", currentCD);
    }

    void Awake() override;
    void Update() override;
};

} // namespace Zelvorn

// OscillateMove: swings a decoration back and forth along one local axis around where it started,
// on scaled game time (so it stops while the game is paused).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT

#include <glm/vec3.hpp>

namespace Zelvorn {

class OscillateMove : public engine::Component {
    ENGINE_COMPONENT(OscillateMove)
public:
    enum class _Axis { X = 0, Y = 1, Z = 2 };

    _Axis axis = _Axis::X;
    float speed = 5;       // radians of the sine per second
    float magnitude = 0.5; // farthest distance from the start
    glm::vec3 startingPos{0.0f};
    engine::Ref<engine::Transform> thisT;

    template <class Ar> void Fields(Ar& ar) {
        ar("axis", axis);
        ar("speed", speed);
        ar("magnitude", magnitude);
    }

    void Awake() override;
    void Update() override;
};

} // namespace Zelvorn

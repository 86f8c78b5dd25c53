// UI_AnimateScale: pulses an interface element's scale between its own and `magnitude` more on each
// axis. It runs on real time, so it keeps pulsing while the game is paused.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT

#include <glm/vec3.hpp>

namespace Zelvorn {

class UI_AnimateScale : public engine::Component {
    ENGINE_COMPONENT(UI_AnimateScale)
public:
    static constexpr float PulseRate = 10; // radians of the sine per real second

    float magnitude = 0.5;
    float value = 0; // the scale currently added
    glm::vec3 defaultScale{1.0f};
    engine::Ref<engine::Transform> thisT;

    template <class Ar> void Fields(Ar& ar) { ar("magnitude", magnitude); }

    void Awake() override;
    void Update() override;
};

} // namespace Zelvorn

// EventSystem: turns each frame's pointer input into interface events and answers the pointer-over-
// interface test. Put one EventSystem component in every scene with an interface; its Update
// processes the frame, and any query made earlier in the frame processes it first, so answers do not
// depend on the order of Updates. A pointer is over the interface when the topmost raycast-target
// graphic under it sits under groups that all block the pointer; a press that went down over the
// interface keeps the pointer "over the interface" until the frame after its release, wherever the
// pointer has moved. The mouse is not processed while any touch is down: a touch screen moves it too.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/io/Serialize.hpp"

#include <glm/glm.hpp>

namespace engine::ui {

class EventSystem : public Component {
    ENGINE_COMPONENT(EventSystem)
public:
    template <class Ar> void Fields(Ar&) {}
    void Update() override;

    static constexpr int MousePointer = -1;

    // The mouse (-1) or the touch with finger id `pointerId`.
    static bool IsPointerOverUI(int pointerId = MousePointer);
    // The pointer's current press went down over the interface (still held, or released this frame).
    static bool pressStartedOverUI(int pointerId = MousePointer);
    // The object of the topmost raycast-target graphic at a screen point, or null.
    static GameObject* Raycast(glm::vec2 screenPoint);
    // The object under a pointer as of this frame's processing, or null.
    static GameObject* HoveredObject(int pointerId = MousePointer);

    // Processes this frame's input unless that has been done already.
    static void ProcessFrame();
    static void ResetForTests();
};

} // namespace engine::ui

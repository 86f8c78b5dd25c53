// Canvas: the root of an interface tree, drawn as a screen-space overlay after the world. Its units
// are reference pixels: one unit is scaleFactor() screen pixels, with scaleFactor = screen width /
// referenceWidth, times the interface scale (the player's interface size, 1 by default), so a layout
// made for a 1366-wide screen fills any width and grows as a whole when the player asks. A canvas
// nested in another one is an ordinary rectangle of its parent; only the outermost canvas maps onto
// the screen.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/io/Serialize.hpp"
#include "engine/ui/UiKind.hpp"

#include <cstdint>
#include <vector>

namespace engine::ui {

class Canvas : public Component, public KindMark<UiKind::Canvas> {
    ENGINE_COMPONENT(Canvas)
public:
    static constexpr float ReferenceWidth = 1366.0f;

    float referenceWidth = ReferenceWidth;
    int sortingOrder = 0; // canvases with a higher order draw on top and are hit first

    template <class Ar> void Fields(Ar& ar) {
        ar("referenceWidth", referenceWidth);
        ar("sortingOrder", sortingOrder);
    }

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // Every canvas's units drawn this many times larger (at least 0.25); reset to 1 by
    // ui::ResetForTests.
    static void SetInterfaceScale(float scale);
    static float InterfaceScale();
    // Whether the canvases are drawn in this run (false in a headless run that takes no picture):
    // what only follows the world for the eye, such as bars over units, is placed only when drawn.
    // Reset to true by ui::ResetForTests.
    static void SetDrawn(bool drawn);
    static bool Drawn();
    // The outermost canvas above (or on) this object; null when it is in no interface tree.
    static Canvas* RootCanvasOf(const GameObject& obj);
    // Every enabled canvas of an active object, in the order they were enabled. Kept by the enable
    // hooks so that drawing and the pointer test never search the whole scene.
    static std::vector<Canvas*> Enabled();
    // Grows whenever a canvas is enabled or disabled (its object activated or deactivated too).
    static std::uint64_t enabledVersion();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine::ui

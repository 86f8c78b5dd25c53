// RectTransform: the rectangle of an interface item, placed inside its parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of its own size), an anchored position and a size
// delta, all in canvas units. World corners and positions are screen pixels, origin bottom-left, y up.
// Choice: the object's Transform contributes only its localScale (x, y), applied around the pivot
// and inherited by children; its localPosition and rotation are ignored inside a canvas.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/io/Serialize.hpp"
#include "engine/ui/UiKind.hpp"

#include <array>
#include <glm/glm.hpp>

namespace engine::ui {

class Canvas;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

// Where an item's local space sits on the screen: screen = origin + scale * local, with local
// coordinates relative to the item's pivot; `rect` is the item's rectangle in that local space.
struct UiFrame {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
    Rect rect;

    glm::vec2 ToScreen(glm::vec2 local) const { return origin + scale * local; }
    Rect ScreenRect() const; // axis-aligned, in screen pixels
    bool operator==(const UiFrame&) const = default;
};

class RectTransform : public Component, public KindMark<UiKind::Rect> {
    ENGINE_COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f}; // the pivot, relative to the anchors' reference point
    glm::vec2 sizeDelta{100.0f};      // size minus the span of the anchors

    template <class Ar> void Fields(Ar& ar) {
        ar("anchorMin", anchorMin);
        ar("anchorMax", anchorMax);
        ar("pivot", pivot);
        ar("anchoredPosition", anchoredPosition);
        ar("sizeDelta", sizeDelta);
    }

    // The rectangle in local canvas units, relative to the pivot (x = -pivot.x * width ...).
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    // Keeps the anchors and makes the size `size` (canvas units).
    void SetSize(glm::vec2 size);

    // Screen-pixel corners: bottom-left, top-left, top-right, bottom-right (z is 0).
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The pivot in screen pixels.
    glm::vec2 position() const;
    // Moves the item (through anchoredPosition) so that its pivot lands on a screen point.
    void SetPosition(glm::vec2 screenPoint);
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    UiFrame frame() const;
    // The frame of any object of an interface tree; an object without a RectTransform shares its
    // parent's frame (scaled by its localScale), the outermost canvas covers the screen.
    static UiFrame FrameOf(const GameObject& obj);
    // The same, walking down: the frame of `obj` inside its parent's frame, and the frame of an
    // outermost canvas (the whole screen).
    static UiFrame FrameIn(const GameObject& obj, const UiFrame& parentFrame);
    static UiFrame CanvasFrame(const GameObject& canvasObject);
    // The same from what the caller already found on the object: its RectTransform (or null) and
    // the x and y of its localScale; its canvas and RectTransform for an outermost canvas.
    static UiFrame FrameFor(const RectTransform* rt, glm::vec2 localScale, const UiFrame& parentFrame);
    static UiFrame CanvasFrameFor(const Canvas& canvas, const RectTransform* rt);
};

} // namespace engine::ui

/*
 * Turns anchors, pivot, anchored position and size delta into rectangles and screen frames, and
 * solves the same equations backwards for the setters. FrameOf climbs through the parents to the
 * outermost canvas, or to the bare screen when no parent is left, and applies each level's
 * placement and scale on the way back. Callers walking down the tree can pass in the parent's
 * frame and skip that climb.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/Screen.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine::ui {

namespace {

// A zero divisor yields 0 on that axis, so an item scaled to nothing gives an empty rectangle
// instead of infinities.
glm::vec2 SafeDivide(glm::vec2 a, glm::vec2 b) {
    return {b.x != 0 ? a.x / b.x : 0.0f, b.y != 0 ? a.y / b.y : 0.0f};
}

glm::vec2 LocalScale2(const GameObject& obj) {
    glm::vec3 s = obj.transform().localScale();
    return {s.x, s.y};
}

glm::vec2 ScreenSize() { return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}; }

// The size of a rectangle and where its pivot sits, in the local space of its parent.
struct Placement {
    glm::vec2 pivotInParent;
    Rect rect;
};

// The point that anchoredPosition is measured from: the anchors, interpolated by the pivot.
glm::vec2 AnchorReference(const RectTransform& rt, const Rect& parent) {
    return parent.min() + parent.size() * glm::mix(rt.anchorMin, rt.anchorMax, rt.pivot);
}

// A parent 200 wide with anchors 0 to 1 and sizeDelta -20 gives width 180; pivot 0.5 then puts the
// local left edge at -90.
Placement Place(const RectTransform& rt, const Rect& parent) {
    glm::vec2 size = parent.size() * (rt.anchorMax - rt.anchorMin) + rt.sizeDelta;
    Rect local{-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
    return {AnchorReference(rt, parent) + rt.anchoredPosition, local};
}

bool IsRootCanvas(const GameObject& obj) {
    if (!UiKind::Find<Canvas>(obj)) return false;
    const Transform* parent = obj.transform().parent();
    return !parent || !Canvas::RootCanvasOf(parent->gameObject());
}

UiFrame RootCanvasFrame(const GameObject& obj) {
    return RectTransform::CanvasFrameFor(*UiKind::Find<Canvas>(obj), UiKind::Find<RectTransform>(obj));
}

UiFrame ParentFrame(const GameObject& obj) {
    const Transform* parent = obj.transform().parent();
    if (parent) return RectTransform::FrameOf(parent->gameObject());
    glm::vec2 s = ScreenSize();
    return {glm::vec2(0.0f), glm::vec2(1.0f), Rect{0, 0, s.x, s.y}};
}

} // namespace

UiFrame RectTransform::CanvasFrameFor(const Canvas& canvas, const RectTransform* rt) {
    float sf = canvas.scaleFactor();
    glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    glm::vec2 size = ScreenSize() / (sf > 0 ? sf : 1.0f);
    // On an 800 by 600 screen at scale 2 with pivot 0.5, the origin is (400, 300) and the
    // rectangle runs from (-200, -150) to (200, 150), which maps back to the whole screen.
    return {pivot * ScreenSize(), glm::vec2(sf), Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}};
}

Rect UiFrame::ScreenRect() const {
    glm::vec2 a = ToScreen(rect.min());
    glm::vec2 b = ToScreen(rect.max());
    // A negative scale swaps the corners, so they are sorted to keep width and height from going
    // negative.
    glm::vec2 lo = glm::min(a, b);
    glm::vec2 hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

UiFrame RectTransform::FrameOf(const GameObject& obj) {
    if (IsRootCanvas(obj)) return RootCanvasFrame(obj);
    return FrameIn(obj, ParentFrame(obj));
}

UiFrame RectTransform::FrameIn(const GameObject& obj, const UiFrame& parent) {
    return FrameFor(UiKind::Find<RectTransform>(obj), LocalScale2(obj), parent);
}

UiFrame RectTransform::FrameFor(const RectTransform* rt, glm::vec2 scale, const UiFrame& parent) {
    if (!rt) {
        // Dividing by the scale cancels the multiplication in the returned frame, so the object
        // covers the same pixels as its parent: 100 wide at scale 2 becomes 50.
        glm::vec2 lo = SafeDivide(parent.rect.min(), scale);
        glm::vec2 size = SafeDivide(parent.rect.size(), scale);
        return {parent.origin, parent.scale * scale, Rect{lo.x, lo.y, size.x, size.y}};
    }
    Placement p = Place(*rt, parent.rect);
    return {parent.ToScreen(p.pivotInParent), parent.scale * scale, p.rect};
}

UiFrame RectTransform::CanvasFrame(const GameObject& canvasObject) { return RootCanvasFrame(canvasObject); }

UiFrame RectTransform::frame() const { return FrameOf(gameObject()); }

Rect RectTransform::rect() const {
    if (IsRootCanvas(gameObject())) return RootCanvasFrame(gameObject()).rect;
    return Place(*this, ParentFrame(gameObject()).rect).rect;
}

void RectTransform::SetSize(glm::vec2 size) {
    if (IsRootCanvas(gameObject())) return;
    // Solves Place for sizeDelta: size 150 in a parent 200 wide with anchors 0 to 0.5 gives 50.
    sizeDelta = size - ParentFrame(gameObject()).rect.size() * (anchorMax - anchorMin);
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    UiFrame f = frame();
    glm::vec2 lo = f.rect.min();
    glm::vec2 hi = f.rect.max();
    glm::vec2 bl = f.ToScreen(lo), tl = f.ToScreen({lo.x, hi.y}), tr = f.ToScreen(hi),
              br = f.ToScreen({hi.x, lo.y});
    return {glm::vec3(bl, 0.0f), glm::vec3(tl, 0.0f), glm::vec3(tr, 0.0f), glm::vec3(br, 0.0f)};
}

glm::vec2 RectTransform::position() const { return frame().origin; }

void RectTransform::SetPosition(glm::vec2 screenPoint) {
    if (IsRootCanvas(gameObject())) return;
    UiFrame parent = ParentFrame(gameObject());
    // Only the parent's frame is undone; the item's own scale works around its pivot and so does
    // not move it.
    glm::vec2 local = SafeDivide(screenPoint - parent.origin, parent.scale);
    anchoredPosition = local - AnchorReference(*this, parent.rect);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    return frame().ScreenRect().Contains(screenPoint);
}

} // namespace engine::ui

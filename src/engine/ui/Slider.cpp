/*
 * Turns pointer positions into a value and the value into anchors. Presses and drags go through
 * SetFromPointer to SetNormalizedValue and SetValue, which constrains, stores, updates the visuals
 * and only then notifies. OnPointerDown records the value that EndPress later compares against.
 */
#include "engine/ui/Slider.hpp"

#include "engine/Math.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/CanvasGroup.hpp"

#include <algorithm>

namespace engine::ui {

float Slider::Constrain(float v) const {
    // The bounds may be given in reverse (minValue 10, maxValue 0), but std::clamp needs them in
    // order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = static_cast<float>(Math::RoundToInt(v));
    return v;
}

void Slider::SetValue(float v) {
    // Reads the constrained value, not value_: with 5 stored and maxValue lowered to 1, setting 1
    // fires nothing.
    float before = value();
    value_ = Constrain(v);
    UpdateVisuals();
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return Math::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Math::Clamp01(t)); }

bool Slider::IsInteractable() const { return interactable && CanvasGroup::IsInteractable(gameObject()); }

void Slider::OnPointerDown(const PointerEventData& e) {
    pressed_ = true;
    // Taken before the pointer moves the value, so a click without a drag can also fire onRelease.
    valueAtPress_ = value();
    SetFromPointer(e.position);
}

void Slider::OnPointerUp(const PointerEventData&) { EndPress(); }

void Slider::EndPress() {
    if (!pressed_) return;
    // Cleared before the listeners run, so one that disables the slider does not fire onRelease
    // again.
    pressed_ = false;
    if (value() != valueAtPress_) onRelease.Invoke(value());
}

void Slider::OnDrag(const PointerEventData& e) { SetFromPointer(e.position); }

void Slider::SetFromPointer(glm::vec2 screenPoint) {
    if (!IsInteractable()) return;
    auto* rt = UiKind::Find<RectTransform>(gameObject());
    Rect track = rt ? rt->frame().ScreenRect() : RectTransform::FrameOf(gameObject()).ScreenRect();
    float t = horizontal() ? (track.width > 0 ? (screenPoint.x - track.x) / track.width : 0)
                           : (track.height > 0 ? (screenPoint.y - track.y) / track.height : 0);
    t = Math::Clamp01(t);
    SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::UpdateVisuals() {
    int axis = horizontal() ? 0 : 1;
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        // Reversed, the fill grows from the far end: t = 0.25 spans 0.75 to 1.
        fill->anchorMin[axis] = reversed() ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed() ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed() ? 1.0f - t : t;
        handle->anchorMin[axis] = handle->anchorMax[axis] = at;
    }
}

} // namespace engine::ui

// Slider: a value between minValue and maxValue that pressing or dragging on the slider's rectangle
// sets, shown by stretching fillRect along the slider's direction and moving handleRect (both are
// placed through their anchors, so they live inside a parent that spans the track). SetValue clamps,
// rounds to whole numbers (halves to even) when asked, and fires onValueChanged only on a change.
// onRelease fires once when a press on the slider ends (released, or the slider switched off) having
// changed the value: a listener that stores the value (a disk write) waits for it instead of storing
// every step of a drag.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIEvent.hpp"

namespace engine::ui {

class Slider : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
    ENGINE_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    bool interactable = true;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;

    UIEvent<float> onValueChanged;
    UIEvent<float> onRelease;

    template <class Ar> void Fields(Ar& ar) {
        ar("interactable", interactable);
        ar("fillRect", fillRect);
        ar("handleRect", handleRect);
        ar("direction", direction);
        ar("minValue", minValue);
        ar("maxValue", maxValue);
        ar("wholeNumbers", wholeNumbers);
        ar("value", value_);
    }

    float value() const { return Constrain(value_); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    bool IsInteractable() const;

    // A press on the slider is held (its changes are a drag in progress).
    bool isPressed() const { return pressed_; }

    void Update() override { UpdateVisuals(); }
    void OnDisable() override { EndPress(); }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void UpdateVisuals();

private:
    float Constrain(float v) const;
    void SetFromPointer(glm::vec2 screenPoint);
    bool horizontal() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    }
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    void EndPress();

    float value_ = 0;
    bool pressed_ = false;
    float valueAtPress_ = 0;
};

} // namespace engine::ui

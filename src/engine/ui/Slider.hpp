// Slider: a value between minValue and maxValue that pressing or dragging on the slider's rectangle
// sets, shown by stretching fillRect along the slider's direction and moving handleRect (both are
// placed through their anchors, so they live inside a parent that spans the track). SetValue clamps,
// rounds to whole numbers (halves to even) when asked, and fires onValueChanged only on a change.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIEvent.hpp"

namespace engine::ui {

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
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

    void Update() override { UpdateVisuals(); }
    void OnPointerDown(const PointerEventData& e) override;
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

    float value_ = 0;
};

} // namespace engine::ui

// Button: fires onClick when a press and release land on it while it is interactable (its own flag
// and every canvas group above it). It tints its target graphic (default: the graphic on its object)
// with the colour of its state: normal, highlighted (pointer over it), pressed, disabled. The tint
// changes on pointer events and when the canvas is drawn (which catches changes of the groups).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/UIEvent.hpp"

namespace engine::ui {

class Button : public Component,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public KindMark<UiKind::Button> {
    ENGINE_COMPONENT(Button)
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic; // empty: the Image (or any graphic) on this object
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    UIEvent<> onClick;

    template <class Ar> void Fields(Ar& ar) {
        ar("interactable", interactable);
        ar("targetGraphic", targetGraphic);
        ar("normalColor", normalColor);
        ar("highlightedColor", highlightedColor);
        ar("pressedColor", pressedColor);
        ar("disabledColor", disabledColor);
    }

    bool IsInteractable() const;
    State state() const;
    Graphic* target() const;

    // Sets the target's tint for the current state; the canvas renderer calls it before drawing.
    void RefreshTint(bool groupsInteractable);
    void OnDisable() override;

    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void ApplyTint() { RefreshTint(CanvasGroup::IsInteractable(gameObject())); }
    State StateGiven(bool groupsInteractable) const;

    bool hovered_ = false;
    bool pressed_ = false;
};

} // namespace engine::ui

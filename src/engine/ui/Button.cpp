/*
 * Turns pointer events into two flags, hovered and pressed, and derives the button's state and
 * tint from them. The event handlers change a flag and repaint at once, while the canvas renderer
 * repaints before drawing with a group value it already has. Clicks depend on interactability at
 * the moment of the click, not on the flags.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/GameObject.hpp"

namespace engine::ui {

bool Button::IsInteractable() const { return interactable && CanvasGroup::IsInteractable(gameObject()); }

Button::State Button::state() const { return StateGiven(CanvasGroup::IsInteractable(gameObject())); }

Button::State Button::StateGiven(bool groupsInteractable) const {
    if (!interactable || !groupsInteractable) return State::Disabled;
    // A press dragged off the button falls through to Normal, and returns to Pressed if the
    // pointer comes back.
    if (pressed_ && hovered_) return State::Pressed; // releasing here would click
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

Graphic* Button::target() const {
    if (targetGraphic) return targetGraphic.get();
    return GetComponent<Graphic>();
}

void Button::RefreshTint(bool groupsInteractable) {
    Graphic* g = target();
    if (!g) return;
    switch (StateGiven(groupsInteractable)) {
    case State::Normal: g->tint = normalColor; break;
    case State::Highlighted: g->tint = highlightedColor; break;
    case State::Pressed: g->tint = pressedColor; break;
    case State::Disabled: g->tint = disabledColor; break;
    }
}

void Button::OnDisable() {
    // The event system skips disabled components, so no exit or up event would clear these flags
    // later.
    hovered_ = pressed_ = false;
    ApplyTint();
}

void Button::OnPointerEnter(const PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}

void Button::OnPointerExit(const PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

void Button::OnPointerDown(const PointerEventData&) {
    pressed_ = IsInteractable();
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

} // namespace engine::ui

// Pointer event handler interfaces. A component that implements one receives that event when the
// pointer acts on its object or on a descendant that has no handler of its own (the nearest object
// from the hit item up to the root that has a handler gets it). The mouse is pointer -1 (primary
// button only); a touch is its finger id.
#pragma once

#include "engine/ui/UiKind.hpp"

#include <glm/glm.hpp>

namespace engine::ui {

struct PointerEventData {
    int pointerId = -1;
    glm::vec2 position{0.0f};      // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};         // since the previous frame
    glm::vec2 pressPosition{0.0f}; // where the current press went down
};

struct IPointerEnterHandler : KindMark<UiKind::PointerEnter> {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
struct IPointerExitHandler : KindMark<UiKind::PointerExit> {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
struct IPointerDownHandler : KindMark<UiKind::PointerDown> {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
// Sent to the object that took the press, wherever the pointer is released.
struct IPointerUpHandler : KindMark<UiKind::PointerUp> {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// A press and a release on the same handler.
struct IPointerClickHandler : KindMark<UiKind::PointerClick> {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
// Every frame the pointer moves while a press that went down on this handler is held.
struct IDragHandler : KindMark<UiKind::Drag> {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

} // namespace engine::ui

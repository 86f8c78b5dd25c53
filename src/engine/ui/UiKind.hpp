// The kinds the interface gives its component types (KindMark bits, see Component.hpp), so that the
// tree walk and the pointer dispatch tell rectangles, graphics, buttons, groups, layout groups and
// pointer handlers apart by a component's kinds() instead of casting every component.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine::ui::UiKind {

enum Bit : unsigned {
    Rect,
    Graphic,
    Button,
    CanvasGroup,
    LayoutGroup,
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Canvas,
};

// GetComponent<T>() for a type that is alone in its kind (RectTransform, Canvas, CanvasGroup): the first live
// component with T's kind bit, found without a cast.
template <class T> T* Find(const GameObject& obj) {
    for (const auto& c : obj.components())
        if ((c->kinds() & T::kindBit) && !c->IsDestroyed()) return static_cast<T*>(c.get());
    return nullptr;
}

} // namespace engine::ui::UiKind

// The kinds the interface gives its component types (KindMark bits, see Component.hpp), so that the
// tree walk and the pointer dispatch tell rectangles, graphics, buttons, groups, layout groups and
// pointer handlers apart by a component's kinds() instead of casting every component.
#pragma once

#include "engine/core/Component.hpp"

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
};

} // namespace engine::ui::UiKind

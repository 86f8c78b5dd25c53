// HorizontalLayoutGroup: places its active children with a RectTransform in a row, in sibling order,
// left to right, each keeping its own size. The row sits inside the group's rectangle minus the
// padding, aligned by childAlignment. Children get top-left anchors. The interface tree runs it before
// a draw or a pointer test whenever the group's rectangle, its settings or a child's placement
// changed (and when its children changed); Layout() does it at once.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/io/Serialize.hpp"

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextAnchor.hpp"
#include "engine/ui/UiKind.hpp"
#include <vector>

namespace engine::ui {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;

    template <class Ar> void Fields(Ar& ar) {
        ar("left", left);
        ar("right", right);
        ar("top", top);
        ar("bottom", bottom);
    }
};

class HorizontalLayoutGroup : public Component, public KindMark<UiKind::LayoutGroup> {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    template <class Ar> void Fields(Ar& ar) {
        ar("padding", padding);
        ar("spacing", spacing);
        ar("childAlignment", childAlignment);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Layout();
    // The same for a group whose own rectangle (canvas units, relative to its pivot) and laid-out
    // children (active, with a RectTransform, in sibling order) the caller already knows.
    void LayOutRow(const Rect& own, const std::vector<RectTransform*>& children);
    // Padding, the children's widths and the spacing between them, in canvas units.
    float preferredWidth() const;
};

} // namespace engine::ui

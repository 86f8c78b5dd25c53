// HorizontalLayoutGroup: places its active children with a RectTransform in a row, in sibling order,
// left to right, each keeping its own size. The row sits inside the group's rectangle minus the
// padding, aligned by childAlignment. Children get top-left anchors. Runs in LateUpdate and before
// every draw and pointer test; Layout() does it at once.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/io/Serialize.hpp"
#include "engine/ui/TextAnchor.hpp"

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

class HorizontalLayoutGroup : public Component {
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
    void LateUpdate() override { Layout(); }
    void Layout();
    // Padding, the children's widths and the spacing between them, in canvas units.
    float preferredWidth() const;
};

} // namespace engine::ui

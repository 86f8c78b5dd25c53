/*
 * Flattens the canvas trees into one list of graphics and one of buttons, in drawing order.
 * CollectTree runs the layout groups, takes the canvases from CanvasesInDrawOrder and sends a
 * Walker down each, which hands frame and group state from parent to child. The result holds raw
 * pointers, so use it only while the objects live.
 */
#include "engine/ui/UiTree.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EnabledList.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"

#include <algorithm>

namespace engine::ui::detail {

namespace {

// Alphas multiply and flags combine with "and": a group of 0.5 inside one of 0.5 gives 0.25, or
// 0.5 when it ignores its parents.
GroupState Apply(const GroupState& parent, const CanvasGroup& g) {
    float a = std::clamp(g.alpha, 0.0f, 1.0f);
    if (g.ignoreParentGroups) return {a, g.interactable, g.blocksRaycasts};
    return {parent.alpha * a, parent.interactable && g.interactable,
            parent.blocksRaycasts && g.blocksRaycasts};
}

// The groups above an outermost canvas (rare, but they count as they do for any item).
GroupState StateAbove(const GameObject& canvasObject) {
    const Transform* parent = canvasObject.transform().parent();
    if (!parent) return {};
    const GameObject& p = parent->gameObject();
    return {CanvasGroup::EffectiveAlpha(p), CanvasGroup::IsInteractable(p), CanvasGroup::BlocksRaycasts(p)};
}

class Walker {
public:
    Walker(UiTree& out, float canvasScale) : out_(out), canvasScale_(canvasScale) {}

    // groups is passed by value, so a CanvasGroup affects its own object and descendants but not
    // its siblings. An inactive object ends the walk for its whole subtree.
    void Visit(const GameObject& obj, const UiFrame& frame, GroupState groups) {
        if (!obj.activeSelf() || obj.IsDestroyed()) return;
        const auto& comps = obj.components();
        // The group is looked up in a pass of its own, because it may stand after the Graphic it
        // applies to in the component list. Only the first enabled group counts.
        for (const auto& c : comps)
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled() && !g->IsDestroyed()) {
                groups = Apply(groups, *g);
                break;
            }
        for (const auto& c : comps) {
            if (c->IsDestroyed() || !c->enabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(c.get()))
                out_.graphics.push_back({g, frame, groups, canvasScale_});
            else if (auto* b = dynamic_cast<Button*>(c.get()))
                out_.buttons.push_back({b, groups.interactable});
        }
        // Children come after the object's own graphics and are therefore drawn on top of them.
        for (Transform* child : obj.transform().children()) {
            const GameObject& go = child->gameObject();
            Visit(go, RectTransform::FrameIn(go, frame), groups);
        }
    }

private:
    UiTree& out_;
    float canvasScale_;
};

} // namespace

std::vector<Canvas*> CanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    // A canvas nested in another is left out here, because the walk of the outer one already
    // reaches it.
    for (Canvas* c : Canvas::Enabled())
        if (c->gameObject().activeInHierarchy() && Canvas::RootCanvasOf(c->gameObject()) == c)
            roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

UiTree CollectTree() {
    // Layout runs before any frame is computed, so the walk sees the positions it sets.
    for (HorizontalLayoutGroup* g : EnabledList<HorizontalLayoutGroup>::Live()) g->Layout();
    UiTree tree;
    for (Canvas* c : CanvasesInDrawOrder()) {
        const GameObject& root = c->gameObject();
        Walker(tree, c->scaleFactor()).Visit(root, RectTransform::CanvasFrame(root), StateAbove(root));
    }
    return tree;
}

} // namespace engine::ui::detail

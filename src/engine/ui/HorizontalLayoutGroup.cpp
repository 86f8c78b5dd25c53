/*
 * Lays a group's children out in a row by rewriting their anchors, size delta and anchored
 * position. Layout looks up the group's rectangle and children and passes them to LayOutRow, which
 * callers that hold both may use directly. The enable hooks keep the group in a shared list of
 * enabled groups.
 */
#include "engine/ui/HorizontalLayoutGroup.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/EnabledList.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace engine::ui {

namespace {

std::vector<RectTransform*> LaidOutChildren(const GameObject& obj) {
    std::vector<RectTransform*> out;
    for (Transform* child : obj.transform().children()) {
        GameObject& go = child->gameObject();
        if (!go.activeSelf() || go.IsDestroyed()) continue;
        if (auto* rt = UiKind::Find<RectTransform>(go)) out.push_back(rt);
    }
    return out;
}

std::vector<glm::vec2> SizesOf(const std::vector<RectTransform*>& children) {
    std::vector<glm::vec2> sizes;
    for (RectTransform* c : children) sizes.push_back(c->size());
    return sizes;
}

float RowWidth(const std::vector<glm::vec2>& sizes, float spacing) {
    float w = 0;
    for (const glm::vec2& s : sizes) w += s.x;
    // Three children 10 wide with spacing 5 give 40. The guard keeps the unsigned size() - 1 from
    // wrapping when there are none.
    if (sizes.size() > 1) w += spacing * static_cast<float>(sizes.size() - 1);
    return w;
}

} // namespace

void HorizontalLayoutGroup::OnEnable() { detail::EnabledList<HorizontalLayoutGroup>::Add(this); }
void HorizontalLayoutGroup::OnDisable() { detail::EnabledList<HorizontalLayoutGroup>::Remove(this); }

float HorizontalLayoutGroup::preferredWidth() const {
    return padding.left + padding.right + RowWidth(SizesOf(LaidOutChildren(gameObject())), spacing);
}

void HorizontalLayoutGroup::Layout() {
    LayOutRow(RectTransform::FrameOf(gameObject()).rect, LaidOutChildren(gameObject()));
}

void HorizontalLayoutGroup::LayOutRow(const Rect& own, const std::vector<RectTransform*>& children) {
    // A child's size inside this group, as its rect() would answer, without walking up to the canvas.
    float rowWidth = 0;
    for (const RectTransform* c : children)
        rowWidth += own.width * (c->anchorMax.x - c->anchorMin.x) + c->sizeDelta.x;
    if (children.size() > 1) rowWidth += spacing * static_cast<float>(children.size() - 1);

    Rect area{own.x + padding.left, own.y + padding.bottom, own.width - padding.left - padding.right,
              own.height - padding.top - padding.bottom};
    glm::vec2 align = AnchorFraction(childAlignment);
    // The alignment fraction splits the spare width: area 100, row 60 and fraction 0.5 start the
    // row 20 in. A row wider than the area makes the spare negative.
    float x = area.x + (area.width - rowWidth) * align.x;
    const glm::vec2 topLeft{own.x, own.y + own.height}; // the reference point of top-left anchors

    for (RectTransform* child : children) {
        RectTransform& c = *child;
        // Must be read before the anchors collapse to one point; afterwards sizeDelta alone holds
        // the size, so a repeated layout keeps it.
        glm::vec2 size = own.size() * (c.anchorMax - c.anchorMin) + c.sizeDelta;
        float y = area.y + (area.height - size.y) * align.y;
        c.anchorMin = c.anchorMax = glm::vec2(0.0f, 1.0f);
        c.sizeDelta = size;
        // The pivot point minus the anchor point: with topLeft (-50, 50), a 20 by 20 child at
        // (-50, 30) with pivot 0.5 gets (10, -10).
        c.anchoredPosition = glm::vec2(x, y) + c.pivot * size - topLeft;
        x += size.x + spacing;
    }
}

} // namespace engine::ui

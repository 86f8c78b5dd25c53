/*
 * Works out what an object inherits from the canvas groups on it and above it. One walk up the
 * parents hands the groups to a visitor, and the three queries fold them into a starting value of
 * 1 or true.
 */
#include "engine/ui/CanvasGroup.hpp"

#include "engine/core/GameObject.hpp"

#include <algorithm>

namespace engine::ui {

namespace {

// Calls visit(group) for each enabled group that applies to `obj`, nearest first.
template <class Visit> void ForEachGroup(const GameObject& obj, Visit visit) {
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        auto* group = UiKind::Find<CanvasGroup>(t->gameObject());
        // A disabled group is passed over entirely, so its ignoreParentGroups does not end the
        // walk.
        if (!group || !group->enabled()) continue;
        visit(*group);
        if (group->ignoreParentGroups) return;
    }
}

} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& obj) {
    float a = 1.0f;
    // Each factor is clamped first, so an alpha of 2 cannot offset a parent's 0.5.
    ForEachGroup(obj, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::IsInteractable(const GameObject& obj) {
    bool on = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& obj) {
    bool on = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

} // namespace engine::ui

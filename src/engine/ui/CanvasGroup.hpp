// CanvasGroup: alpha, interactability and pointer blocking for a whole subtree of the interface.
// Groups inherit down the tree: the effective alpha is the product of every enabled group from the
// item up to the root, interactable and blocksRaycasts are true only if every such group says so;
// a group with ignoreParentGroups ends the walk (it still counts itself).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/io/Serialize.hpp"
#include "engine/ui/UiKind.hpp"

namespace engine::ui {

class CanvasGroup : public Component, public KindMark<UiKind::CanvasGroup> {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true; // false: the pointer passes through the group's graphics
    bool ignoreParentGroups = false;

    template <class Ar> void Fields(Ar& ar) {
        ar("alpha", alpha);
        ar("interactable", interactable);
        ar("blocksRaycasts", blocksRaycasts);
        ar("ignoreParentGroups", ignoreParentGroups);
    }

    // The inherited values for any object (1 / true when no group is above it).
    static float EffectiveAlpha(const GameObject& obj);
    static bool IsInteractable(const GameObject& obj);
    static bool BlocksRaycasts(const GameObject& obj);
};

} // namespace engine::ui

// Canvas groups: alpha multiplies down the tree, interactable and pointer blocking hold only when
// every group above says so, and ignoreParentGroups ends the inheritance.
#include "engine/ui/UiTestKit.hpp"

#include "engine/ui/CanvasGroup.hpp"

using namespace engine;
using namespace engine::ui;
using ui_test::UiTest;

namespace {

// Builds a chain of four nested objects for each case, puts a group on the first and third, and
// asks the static CanvasGroup queries what holds at the bottom. The defaults here are neutral, so
// a case spells out only the settings it is about. AddGroup copies them onto a real component.
struct GroupSettings {
    float alpha = 1;
    bool interactable = true;
    bool blocks = true;
    bool ignoreParents = false;
    bool enabled = true;
};

CanvasGroup* AddGroup(GameObject& go, const GroupSettings& s) {
    auto* g = go.AddComponent<CanvasGroup>();
    g->alpha = s.alpha;
    g->interactable = s.interactable;
    g->blocksRaycasts = s.blocks;
    g->ignoreParentGroups = s.ignoreParents;
    g->SetEnabled(s.enabled);
    return g;
}

} // namespace

class CanvasGroupTest : public UiTest {};

TEST_F(CanvasGroupTest, GroupsInheritDownTheTree) {
    struct Case {
        const char* name;
        GroupSettings outer, inner;
        float alpha;
        bool interactable, blocks;
    };
    // Values fill GroupSettings in field order: {1, false} is full alpha but not interactable, and
    // a fourth value of true ignores the parents.
    const Case cases[] = {
        {"alphas multiply", {0.5f}, {0.5f}, 0.25f, true, true},
        {"an outer group that is not interactable", {1, false}, {1, true}, 1, false, true},
        {"an inner group that is not interactable", {1, true}, {1, false}, 1, false, true},
        {"an outer group that does not block", {1, true, false}, {1, true, true}, 1, true, false},
        {"an inner group that ignores its parents",
         {0.2f, false, false},
         {0.5f, true, true, true},
         0.5f,
         true,
         true},
        {"a disabled group counts for nothing", {0.2f, false, false, false, false}, {1}, 1, true, true},
    };
    for (const Case& c : cases) {
        GameObject* outer = CreateObject("Outer", &canvas->transform());
        GameObject* middle = CreateObject("Middle", &outer->transform());
        GameObject* inner = CreateObject("Inner", &middle->transform());
        // Neither the leaf nor the middle object has a group, so a query has to climb past objects
        // without one.
        GameObject* leaf = CreateObject("Leaf", &inner->transform());
        AddGroup(*outer, c.outer);
        AddGroup(*inner, c.inner);
        // Two halves give 0.25; where the inner group ignores its parents the outer 0.2 is left
        // out and the result is 0.5, not 0.1.
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), c.alpha) << c.name;
        EXPECT_EQ(CanvasGroup::IsInteractable(*leaf), c.interactable) << c.name;
        EXPECT_EQ(CanvasGroup::BlocksRaycasts(*leaf), c.blocks) << c.name;
        // Above the inner group only the outer one applies.
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*middle), c.outer.enabled ? c.outer.alpha : 1.0f)
            << c.name;
        Destroy(outer);
        RunFrames(1);
    }
}

// The horizontal layout group lines up its active children in sibling order inside its padding.
#include "engine/ui/UiTestKit.hpp"

#include "engine/ui/HorizontalLayoutGroup.hpp"

#include <vector>

using namespace engine;
using namespace engine::ui;
using ui_test::UiTest;

namespace {

// Index 0 is the bottom-left corner, so one corner is enough to give both the left and the bottom
// edge.
float Left(const RectTransform& rt) { return rt.GetWorldCorners()[0].x; }
float Bottom(const RectTransform& rt) { return rt.GetWorldCorners()[0].y; }

} // namespace

class LayoutGroupTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        row = Item("Row", {500, 400}, {400, 100}); // x 300..700, y 350..450
        group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
        group->spacing = 10;
        // The four values are left, right, top and bottom: they turn the row's x 300..700, y
        // 350..450 into a content area of x 305..685, y 356..446.
        group->padding = {5, 15, 4, 6};
        // Three different widths make each expected position show which children stand before it.
        for (float w : {50.0f, 80.0f, 30.0f})
            children.push_back(Item("Child", {0, 0}, {w, 20}, &row->gameObject()));
    }

    RectTransform* row = nullptr;
    HorizontalLayoutGroup* group = nullptr;
    std::vector<RectTransform*> children;
};

TEST_F(LayoutGroupTest, PlacesOnlyActiveChildrenInSiblingOrder) {
    children[1]->gameObject().SetActive(false);
    group->Layout();
    EXPECT_FLOAT_EQ(Left(*children[0]), 305);
    EXPECT_FLOAT_EQ(Left(*children[2]), 305 + 50 + 10);
    // The inactive 80 wide child takes neither its width nor a gap: 5 + 50 + 10 + 30 + 15 = 110.
    EXPECT_FLOAT_EQ(group->preferredWidth(), 5 + 50 + 10 + 30 + 15);

    children[1]->gameObject().SetActive(true);
    children[0]->transform().SetAsLastSibling(); // order now 80, 30, 50
    RunFrames(1);                                // the group lays out in LateUpdate
    EXPECT_FLOAT_EQ(Left(*children[1]), 305);
    EXPECT_FLOAT_EQ(Left(*children[2]), 305 + 80 + 10);
    EXPECT_FLOAT_EQ(Left(*children[0]), 305 + 80 + 10 + 30 + 10);
}

TEST_F(LayoutGroupTest, TheRowIsAlignedInsideThePaddingByChildAlignment) {
    // Content area: x 305..685 (380 wide), y 356..446 (90 high); the row of three is 180 wide.
    struct Case {
        TextAnchor alignment;
        float left, bottom;
    };
    // The block of three is 50 + 10 + 80 + 10 + 30 = 180 wide, so centring starts it at 305 + (380
    // - 180) / 2 = 405 and right alignment at 685 - 180 = 505. Vertically a 20 high child has its
    // bottom at 446 - 20 = 426, 356 + (90 - 20) / 2 = 391 or 356.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 305, 426},
        {TextAnchor::MiddleCenter, 405, 391},
        {TextAnchor::LowerRight, 505, 356},
    };
    for (const Case& c : cases) {
        group->childAlignment = c.alignment;
        group->Layout();
        EXPECT_FLOAT_EQ(Left(*children[0]), c.left) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(Bottom(*children[0]), c.bottom) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(children[2]->size().x, 30) << "children keep their size";
    }
}

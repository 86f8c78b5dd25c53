// Rectangles: placement by anchors, pivot and size; world corners in screen pixels and their order;
// the canvas scale against the reference width.
#include "engine/ui/UiTestKit.hpp"

#include <array>

using namespace engine;
using namespace engine::ui;
using ui_test::UiTest;

namespace {

using Corners = std::array<glm::vec2, 4>; // bottom-left, top-left, top-right, bottom-right

// One rectangle directly under the canvas: its layout fields, its local scale in x and y, and the
// corners they must give in screen pixels.
struct CornerCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 scale;
    Corners expected;
};

// Compares with a tolerance of a thousandth of a pixel, since the corners come out of float
// transforms. The name tells which case failed, as several share one test body.
void ExpectCorners(const RectTransform& rt, const Corners& expected, const char* name) {
    auto corners = rt.GetWorldCorners();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f) << name << " corner " << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3f) << name << " corner " << i;
    }
}

} // namespace

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, WorldCornersAreScreenPixelsFromBottomLeftClockwise) {
    // The expected corners assume a 1366x768 screen with canvas scale 1. The size is the anchor
    // span plus sizeDelta: stretched with margins gives 1366 - 20 = 1346, from 10 to 1356. Across
    // the top the anchors span no height, so sizeDelta alone gives 40, hanging down from 768
    // because the pivot is at the top. Scaling keeps the pivot at (100, 100) and grows 50x20 to
    // 100x60.
    const CornerCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {1, 1},
         {{{583, 334}, {583, 434}, {783, 434}, {783, 334}}}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {50, 40},
         {1, 1},
         {{{10, 20}, {10, 60}, {60, 60}, {60, 20}}}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-5, -5},
         {100, 30},
         {1, 1},
         {{{1261, 733}, {1261, 763}, {1361, 763}, {1361, 733}}}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {1, 1},
         {{{10, 10}, {10, 758}, {1356, 758}, {1356, 10}}}},
        {"stretched across the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 40},
         {1, 1},
         {{{0, 728}, {0, 768}, {1366, 768}, {1366, 728}}}},
        {"scaled about its pivot",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 100},
         {50, 20},
         {2, 3},
         {{{100, 100}, {100, 160}, {200, 160}, {200, 100}}}},
    };
    for (const auto& c : cases) {
        GameObject* go = CreateObject(c.name, &canvas->transform());
        go->transform().SetLocalScale(glm::vec3(c.scale, 1.0f));
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        ExpectCorners(*rt, c.expected, c.name);
    }
}

TEST_F(RectTransformTest, ChildrenArePlacedInsideTheirParentsRectangle) {
    RectTransform* panel = Item("Panel", {300, 200}, {200, 100}); // spans (200,150)-(400,250)
    GameObject* child = CreateObject("Badge", &panel->transform());
    auto* rt = child->AddComponent<RectTransform>();
    // Equal anchors make a point instead of a span, so sizeDelta below is the whole size of the
    // badge.
    rt->anchorMin = rt->anchorMax = {1, 0}; // the panel's bottom-right corner
    rt->pivot = {1, 0};
    // The anchor is at (400, 150), so the pivot lands on (396, 156); with the pivot at the bottom
    // right, the 20x10 badge reaches left to 376 and up to 166.
    rt->anchoredPosition = {-4, 6};
    rt->sizeDelta = {20, 10};
    ExpectCorners(*rt, {{{376, 156}, {376, 166}, {396, 166}, {396, 156}}}, "badge");

    // The badge's bottom-right corner lies (96, -44) from the panel's centre (300, 200). Doubled,
    // that is (192, -88), which puts it at (492, 112), and the badge itself grows to 40x20.
    panel->gameObject().transform().SetLocalScale(glm::vec3(2, 2, 1)); // doubles about the panel's centre
    ExpectCorners(*rt, {{{452, 112}, {452, 132}, {492, 132}, {492, 112}}}, "badge of a doubled panel");
}

TEST_F(RectTransformTest, SetPositionPutsThePivotOnTheScreenPointWhateverTheParent) {
    RectTransform* panel = Item("Panel", {300, 200}, {200, 100});
    // An uneven parent scale, anchors that stretch across the parent and an off-centre pivot all
    // enter the conversion from screen point to anchored position, so a step left out of it would
    // show.
    panel->gameObject().transform().SetLocalScale(glm::vec3(1.5f, 0.5f, 1));
    RectTransform* tip = Item("Tip", {0, 0}, {40, 40}, &panel->gameObject());
    tip->anchorMin = {0, 0};
    tip->anchorMax = {1, 0};
    tip->pivot = {0.25f, 1};
    tip->SetPosition({640, 480});
    EXPECT_NEAR(tip->position().x, 640, 1e-3f);
    EXPECT_NEAR(tip->position().y, 480, 1e-3f);
}

TEST_F(RectTransformTest, TheCanvasScalesWithTheScreenWidthAgainst1366) {
    struct Case {
        int width, height;
        float scale;
    };
    // The third size has another aspect ratio: 683 / 1366 gives 0.5 whatever the height, and the
    // canvas is then 600 / 0.5 = 1200 units high while its width stays 1366.
    for (const Case& c : {Case{1366, 768, 1}, Case{2732, 1536, 2}, Case{683, 600, 0.5f}}) {
        // No frame runs between changing the screen size and reading the canvas, so the scale has
        // to follow the current size at once.
        Screen::width = c.width;
        Screen::height = c.height;
        auto* canvasComponent = canvas->GetComponent<Canvas>();
        EXPECT_FLOAT_EQ(canvasComponent->scaleFactor(), c.scale);
        auto* canvasRect = canvas->GetComponent<RectTransform>();
        EXPECT_FLOAT_EQ(canvasRect->size().x, 1366.0f);
        EXPECT_FLOAT_EQ(canvasRect->size().y, static_cast<float>(c.height) / c.scale);

        GameObject* go = CreateObject("Item", &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = {100, 0};
        rt->sizeDelta = {100, 50};
        auto corners = rt->GetWorldCorners();
        // The item keeps its default anchors at the canvas centre, so its offset and size are in
        // canvas units and must be multiplied by the scale. At 2732 wide the centre is 1366 + 200
        // = 1566 and the left edge 1566 - 100 = 1466.
        glm::vec2 center(static_cast<float>(c.width) / 2 + 100 * c.scale, static_cast<float>(c.height) / 2);
        EXPECT_NEAR(corners[0].x, center.x - 50 * c.scale, 1e-3f) << c.width;
        EXPECT_NEAR(corners[2].y, center.y + 25 * c.scale, 1e-3f) << c.width;
        Destroy(go);
        RunFrames(1);
    }
}

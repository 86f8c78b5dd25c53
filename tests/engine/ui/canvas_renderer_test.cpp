// Drawing the canvases: sibling order, canvas order, group alpha, filled images, inactive items, and
// an output whose size differs from the screen's.
#include "engine/ui/UiTestKit.hpp"

#include "engine/ui/CanvasGroup.hpp"

#include <cstdlib>

using namespace engine;
using namespace engine::ui;
using ui_test::Offscreen;
using ui_test::UiTest;

namespace {

// Draws canvases into an offscreen surface and reads single pixels back, with points measured from
// the bottom left. Items are placed so that each sample point falls clearly inside or outside
// them, and the black background makes a missing item visible as zero. Each draw that is compared
// uses a new Offscreen, so nothing from an earlier draw can remain in the picture.
constexpr glm::vec4 red{1, 0, 0, 1};
constexpr glm::vec4 blue{0, 0, 1, 1};

// Allows 2 steps per channel for rounding in blending; alpha is not compared.
bool Is(SDL_Color c, int r, int g, int b) {
    return std::abs(c.r - r) <= 2 && std::abs(c.g - g) <= 2 && std::abs(c.b - b) <= 2;
}

} // namespace

class CanvasRendererTest : public UiTest {};

TEST_F(CanvasRendererTest, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    // A covers x 50 to 150 and B covers 100 to 200, so x = 125 lies in both and x = 70 in A alone.
    Image* a = ImageItem("A", {100, 100}, {100, 100}, nullptr, red);
    ImageItem("B", {150, 100}, {100, 100}, nullptr, blue);
    {
        Offscreen out(1366, 768);
        out.Draw();
        EXPECT_TRUE(Is(out.At(70, 100), 255, 0, 0));
        EXPECT_TRUE(Is(out.At(125, 100), 0, 0, 255)) << "B is the later sibling";
        EXPECT_TRUE(Is(out.At(300, 300), 0, 0, 0));
    }
    a->transform().SetAsLastSibling();
    {
        Offscreen out(1366, 768);
        out.Draw();
        EXPECT_TRUE(Is(out.At(125, 100), 255, 0, 0));
    }
    // A second canvas made later but with a lower order stays underneath.
    GameObject* under = CreateObject("Under");
    // The order has to win over creation: this canvas is newer, yet its green square at x 115 to
    // 135 must stay hidden under A until the order is raised to 1.
    under->AddComponent<Canvas>()->sortingOrder = -1;
    ImageItem("Green", {125, 100}, {20, 20}, under, {0, 1, 0, 1});
    {
        Offscreen out(1366, 768);
        out.Draw();
        EXPECT_TRUE(Is(out.At(125, 100), 255, 0, 0));
    }
    under->GetComponent<Canvas>()->sortingOrder = 1;
    {
        Offscreen out(1366, 768);
        out.Draw();
        EXPECT_TRUE(Is(out.At(125, 100), 0, 255, 0));
    }
}

TEST_F(CanvasRendererTest, GroupAlphaBlendsAndHiddenItemsAreNotDrawn) {
    struct Case {
        const char* name;
        float groupAlpha;
        float imageAlpha;
        bool active;
        int expectedRed;
    };
    // Over black the red channel is the combined alpha times 255: 0.5 gives 127.5, and 0.5 x 0.5
    // gives 63.75.
    const Case cases[] = {
        {"opaque", 1, 1, true, 255},
        {"half-faded group", 0.5f, 1, true, 128},
        {"group and colour alphas multiply", 0.5f, 0.5f, true, 64},
        {"fully faded group", 0, 1, true, 0},
        {"inactive item", 1, 1, false, 0},
    };
    for (const Case& c : cases) {
        // The panel has no graphic of its own, so it affects the pixel only through its group.
        RectTransform* panel = Item("Panel", {400, 400}, {200, 200});
        panel->gameObject().AddComponent<CanvasGroup>()->alpha = c.groupAlpha;
        Image* img = ImageItem("Fill", {400, 400}, {100, 100}, &panel->gameObject(), {1, 0, 0, c.imageAlpha});
        img->gameObject().SetActive(c.active);
        Offscreen out(1366, 768);
        out.Draw();
        EXPECT_NEAR(out.At(400, 400).r, c.expectedRed, 2) << c.name;
        Destroy(&panel->gameObject());
        RunFrames(1);
    }
}

TEST_F(CanvasRendererTest, AFilledImageDrawsItsFillAmountFromItsOrigin) {
    struct Case {
        Image::FillMethod method;
        int origin;
        glm::ivec2 lit, dark; // sample points inside the 200x100 image at (300..500, 350..450)
    };
    // A fill of 0.3 lights 60 of the 200 pixels across, x 300 to 360 from origin 0 or 440 to 500
    // from origin 1. Upwards it lights 30 of 100, y 350 to 380 or 420 to 450.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, {340, 400}, {460, 400}},
        {Image::FillMethod::Horizontal, 1, {460, 400}, {340, 400}},
        {Image::FillMethod::Vertical, 0, {400, 360}, {400, 440}},
        {Image::FillMethod::Vertical, 1, {400, 440}, {400, 360}},
    };
    for (const Case& c : cases) {
        Image* bar = ImageItem("Bar", {400, 400}, {200, 100}, nullptr, red);
        bar->type = Image::Type::Filled;
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->fillAmount = 0.3f;
        Offscreen out(1366, 768);
        out.Draw();
        EXPECT_TRUE(Is(out.At(c.lit.x, c.lit.y), 255, 0, 0)) << static_cast<int>(c.method) << c.origin;
        EXPECT_TRUE(Is(out.At(c.dark.x, c.dark.y), 0, 0, 0)) << static_cast<int>(c.method) << c.origin;
        Destroy(&bar->gameObject());
        RunFrames(1);
    }
}

TEST_F(CanvasRendererTest, AnOutputOfAnotherSizeShowsTheWholeInterfaceScaled) {
    // Pinned to the top-right corner, 100x100 reference pixels.
    RectTransform* badge = Item("Badge", {0, 0}, {100, 100});
    badge->gameObject().AddComponent<Image>()->color = red;
    // Item centres the anchors and pivot, so they are moved to the corner here; only then does a
    // zero anchoredPosition put the badge's own corner on the canvas corner.
    badge->anchorMin = badge->anchorMax = badge->pivot = {1, 1};
    badge->anchoredPosition = {0, 0};
    Offscreen out(683, 384); // half the screen's size: half the scale
    out.Draw();
    // At half scale the badge is 50 x 50, from x 633 and y 334 to the corner. (635, 336) is
    // therefore just inside and (630, 330) just outside.
    EXPECT_TRUE(Is(out.At(682, 383), 255, 0, 0));
    EXPECT_TRUE(Is(out.At(635, 336), 255, 0, 0));
    EXPECT_TRUE(Is(out.At(630, 330), 0, 0, 0));
    EXPECT_EQ(Screen::width, 1366) << "the screen size is restored after the draw";
}

// The interface tree kept between frames: nothing is collected or laid out again on a frame where
// nothing changed, and after each kind of change the pointer finds what is there on the very next
// frame (a button added, removed, switched off or on, moved to another parent, or moved).
#include "engine/ui/UiTestKit.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/UiTree.hpp"

#include <algorithm>
#include <functional>
#include <string>

using namespace engine;
using namespace engine::ui;
using ui_test::UiTest;

namespace {

constexpr glm::vec2 kTreeTestSpot{300, 300};
constexpr glm::vec2 kTreeTestElsewhere{900, 300};

} // namespace

class UiTreeTest : public UiTest {
public: // the change table's steps call these
    Button* MakeButton(const std::string& name, glm::vec2 center, GameObject* parent = nullptr) {
        Image* img = ImageItem(name, center, {100, 40}, parent);
        auto* b = img->gameObject().AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicked += name + " "; });
        return b;
    }
    // A click at `at` whose press is processed in the very next frame.
    void ClickAt(glm::vec2 at) {
        Input::QueueClick(at);
        RunFrames(3);
    }
    std::uint64_t Builds() const { return engine::ui::detail::CurrentTreeStats().builds; }
    using UiTest::ImageItem;
    using UiTest::Item;
    using UiTest::RunFrames;
    std::uint64_t Generation() const { return engine::ui::detail::CurrentTree().generation; }

    std::string clicked;
};

TEST_F(UiTreeTest, AFrameWhereNothingChangedCollectsAndLaysOutNothing) {
    GameObject& row = Item("Row", {400, 400}, {400, 50})->gameObject();
    row.AddComponent<HorizontalLayoutGroup>();
    Item("A", {0, 0}, {50, 50}, &row);
    MakeButton("Idle", kTreeTestSpot);
    QueueMouse(kTreeTestSpot);
    RunFrames(2);
    const std::uint64_t builds = Builds();
    const std::uint64_t layouts = engine::ui::detail::CurrentTreeStats().layouts;
    const std::uint64_t generation = Generation();
    RunFrames(10); // the mouse rests where it was
    EXPECT_EQ(Builds(), builds);
    EXPECT_EQ(engine::ui::detail::CurrentTreeStats().layouts, layouts);
    EXPECT_EQ(Generation(), generation);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

// A pointer at rest is dealt with again only when what it can hit changed: a bar filling (a graphic
// no pointer hits) leaves it alone, a button moved under it is hovered on the next frame.
TEST_F(UiTreeTest, ARestingPointerIsDealtWithAgainOnlyWhenWhatItCanHitChanged) {
    Image* bar = ImageItem("Bar", {600, 600}, {100, 10});
    bar->raycastTarget = false;
    Button* button = MakeButton("Button", kTreeTestElsewhere);
    QueueMouse(kTreeTestSpot);
    RunFrames(2);
    const std::uint64_t hits = engine::ui::detail::CurrentTree().hitGeneration;
    const std::uint64_t generation = Generation();
    bar->GetComponent<RectTransform>()->sizeDelta.x = 50;
    RunFrames(1);
    EXPECT_GT(Generation(), generation) << "the bar's new frame is in the tree for drawing";
    EXPECT_EQ(engine::ui::detail::CurrentTree().hitGeneration, hits);
    EXPECT_EQ(EventSystem::HoveredObject(), nullptr);

    button->GetComponent<RectTransform>()->SetPosition(kTreeTestSpot);
    RunFrames(1);
    EXPECT_GT(engine::ui::detail::CurrentTree().hitGeneration, hits);
    EXPECT_EQ(EventSystem::HoveredObject(), &button->gameObject());
}

// The pointer's frames pass over what it cannot hit; the next drawing still places it where it is,
// also below a parent that moved in between.
TEST_F(UiTreeTest, WhatThePointerPassedOverIsDrawnWhereItIs) {
    RectTransform* holder = Item("Holder", {400, 400}, {200, 100});
    MakeButton("Button", {0, 0}, &holder->gameObject()); // the pointer visits the holder
    GameObject& barHolder = Item("BarHolder", {0, 0}, {100, 20}, &holder->gameObject())->gameObject();
    Image* bar = ImageItem("Bar", {0, 0}, {100, 10}, &barHolder);
    bar->raycastTarget = false;
    QueueMouse(kTreeTestSpot);
    RunFrames(2);
    engine::ui::detail::CurrentTree(); // drawn once
    for (glm::vec2 moveTo : {glm::vec2(500, 300), glm::vec2(200, 200)}) {
        SCOPED_TRACE(moveTo.x);
        holder->SetPosition(moveTo);
        RunFrames(2); // the pointer's frames only
        const engine::ui::detail::UiTree& drawn = engine::ui::detail::CurrentTree();
        const auto item = std::find_if(drawn.graphics.begin(), drawn.graphics.end(),
                                       [&](const auto& g) { return g.graphic == bar; });
        ASSERT_NE(item, drawn.graphics.end());
        EXPECT_EQ(item->frame.ScreenRect(), RectTransform::FrameOf(bar->gameObject()).ScreenRect());
    }
}

TEST_F(UiTreeTest, EachKindOfChangeReachesThePointerOnTheNextFrame) {
    struct Case {
        const char* change;
        std::function<void(UiTreeTest&, Button&)> apply;
        const char* clicks; // what a click on the spot then reaches
        bool collects;      // the items are collected again (else only frames are refreshed)
    };
    const Case cases[] = {
        {"a button added", [](UiTreeTest& t, Button&) { t.MakeButton("Added", kTreeTestSpot); }, "Added ",
         true},
        {"the button removed", [](UiTreeTest&, Button& b) { Destroy(&b.gameObject()); }, "", true},
        {"its object switched off", [](UiTreeTest&, Button& b) { b.gameObject().SetActive(false); }, "",
         true},
        {"the button disabled", [](UiTreeTest&, Button& b) { b.SetEnabled(false); }, "", true},
        {"switched off and on again",
         [](UiTreeTest& t, Button& b) {
             b.gameObject().SetActive(false);
             t.RunFrames(1);
             b.gameObject().SetActive(true);
         },
         "Button ", true},
        {"moved under a parent elsewhere",
         [](UiTreeTest& t, Button& b) {
             GameObject& panel = t.Item("Panel", kTreeTestSpot + glm::vec2(0, 200), {200, 200})->gameObject();
             t.RunFrames(1);
             b.transform().SetParent(&panel.transform(), false);
         },
         "", true},
        {"an item put before it (its subtree copied, moved along)",
         [](UiTreeTest& t, Button&) {
             t.ImageItem("Before", kTreeTestElsewhere, {50, 50})->transform().SetSiblingIndex(0);
         },
         "Button ", true},
        {"an item before it switched off",
         [](UiTreeTest& t, Button&) {
             Image* before = t.ImageItem("Before", kTreeTestElsewhere, {50, 50});
             before->transform().SetSiblingIndex(0);
             t.RunFrames(1);
             before->gameObject().SetActive(false);
         },
         "Button ", true},
        {"its rectangle moved away",
         [](UiTreeTest&, Button& b) {
             b.GetComponent<RectTransform>()->anchoredPosition += glm::vec2(400, 0);
         },
         "", false},
        {"a rectangle moved onto the spot",
         [](UiTreeTest& t, Button&) {
             Button* other = t.MakeButton("Other", kTreeTestElsewhere);
             t.RunFrames(1);
             other->GetComponent<RectTransform>()->SetPosition(kTreeTestSpot);
         },
         "Other ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Button* button = MakeButton("Button", kTreeTestSpot);
        QueueMouse(kTreeTestElsewhere);
        RunFrames(2);
        const std::uint64_t generation = Generation();
        c.apply(*this, *button);
        const std::uint64_t builds = engine::ui::detail::CurrentTreeStats().builds; // not yet looked at since
        clicked.clear();
        ClickAt(kTreeTestSpot);
        EXPECT_EQ(clicked, c.clicks);
        EXPECT_EQ(engine::ui::detail::CurrentTreeStats().builds > builds, c.collects);
        EXPECT_GT(Generation(), generation);
        // clean up for the next case: everything under the canvas goes
        for (Transform* child : canvas->transform().children()) Destroy(&child->gameObject());
        RunFrames(1);
    }
}

// A layout group runs again when a child changes its size, and then places the row anew.
TEST_F(UiTreeTest, ALayoutGroupRunsWhenAChildChanges) {
    RectTransform* rowRect = Item("Row", {683, 400}, {400, 50});
    auto* row = rowRect->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    RectTransform* a = Item("A", {0, 0}, {50, 50}, &rowRect->gameObject());
    RectTransform* b = Item("B", {0, 0}, {50, 50}, &rowRect->gameObject());
    QueueMouse(kTreeTestElsewhere);
    RunFrames(2);
    const float bLeft = b->GetWorldCorners()[0].x;
    const std::uint64_t layouts = engine::ui::detail::CurrentTreeStats().layouts;
    RunFrames(3);
    EXPECT_EQ(engine::ui::detail::CurrentTreeStats().layouts, layouts);

    a->sizeDelta.x = 150;
    RunFrames(1);
    EXPECT_GT(engine::ui::detail::CurrentTreeStats().layouts, layouts);
    EXPECT_FLOAT_EQ(b->GetWorldCorners()[0].x, bLeft + 100);
}

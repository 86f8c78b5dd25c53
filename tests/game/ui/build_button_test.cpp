// Build buttons: the press in the frame the point-and-build panel appeared, the touch-mode select
// then build, greyed-out and unaffordable towers, and the drag-and-drop hand-off to the tower
// manager.
#include "support/TowerFixture.hpp"
#include "support/UiScene.hpp"

#include "engine/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/building/SelectInfo.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/ui/UIBuildButton.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UIItemCallback.hpp"
#include "game/ui/UITooltip.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Zelvorn;

namespace {

// A test names just the options it changes; the defaults describe a working mouse-driven
// point-and-build bar. The tests fill this with designated initializers, which must follow
// declaration order, so moving a field can stop a call such as {.mode, .touch, .greyedOut} from
// compiling.
struct BarOptions {
    UIControl::_BuildMode mode = UIControl::_BuildMode::PointNBuild;
    bool touch = false;
    std::vector<int> greyedOut;
    bool pie = false;
    bool withTemplate = true;
    bool withControl = true;
    // MakeBar matches these against "Image", "Text" and "Lock"; another name has no effect, and
    // the Highlight child is created whatever is listed.
    std::vector<std::string> missingChildren; // of the template button
};

// Fixture that assembles a complete build bar in code. MakeBar creates the towers, the manager,
// the optional input control and the panel in that order, and the tests then press buttons by
// index and read the results from the tower and resource managers.
class BuildButtonTest : public testing_support::TowerFixture {
protected:
    void SetUp() override {
        // The base fixture comes up before the subscription and goes down after it is removed, so
        // the handler is not left registered during the base teardown. Some tests run TearDown and
        // SetUp again inside their loops, so the pair has to stay repeatable.
        TowerFixture::SetUp();
        ::Zelvorn::Zelvorn::onPopupMessageE.Add(this, &BuildButtonTest::OnPopup);
    }
    void TearDown() override {
        ::Zelvorn::Zelvorn::onPopupMessageE.Remove(this, &BuildButtonTest::OnPopup);
        TowerFixture::TearDown();
    }
    void OnPopup(const std::string& msg) { popups.push_back(msg); }

    // A null parent makes a root object. The RectTransform is added before other components, and
    // its 64 by 64 size gives the elements a real area to lay out.
    engine::GameObject* Item(const char* name, engine::GameObject* parent) {
        engine::GameObject* o = engine::CreateObject(name, parent ? &parent->transform() : nullptr);
        o->AddComponent<engine::ui::RectTransform>()->sizeDelta = {64, 64};
        return o;
    }

    // Two tower templates (prefab 1 costs 30, prefab 2 costs 60), a manager offering both, the
    // interface options and the bar with its template button.
    UIBuildButton* MakeBar(const BarOptions& opt) {
        towerA = NewTower([](UnitTower& t) {
            t.prefabID = 1;
            t.unitName = "A";
            t.isPreview = true;
            t.statsList[0].cost = {30};
        });
        towerB = NewTower([](UnitTower& t) {
            t.prefabID = 2;
            t.unitName = "B";
            t.isPreview = true;
            t.statsList[0].cost = {60};
        });
        // The greyed-out list is set through the callback that configures the manager, while the
        // offered towers are assigned afterwards. Their order fixes the indices used throughout:
        // button 0 is A, button 1 is B.
        TowerManager* tm = MakeManager([&](TowerManager& m) { m.greyedOutPrefabIDList = opt.greyedOut; });
        tm->buildableList = {towerA, towerB};

        // The control is made before the panel is switched on, because the bar takes its mode from
        // it when it starts. Leaving it out is the case where the bar warns and stays hidden.
        if (opt.withControl)
            testing_support::MakeConfigured<UIControl>("UIControl", [&](UIControl& c) {
                c.buildMode = opt.mode;
                c.touchMode = opt.touch;
                c.usePieMenuForBuild = opt.pie;
            });

        engine::GameObject* canvas = testing_support::MakeCanvas();
        engine::GameObject* panel = Item("BuildButtons", canvas);
        // The panel stays inactive while it is put together, so the bar starts with its layout
        // group and template already assigned. Adding the component to an active panel would risk
        // a start with those fields still null.
        panel->SetActive(false);
        panel->AddComponent<engine::ui::CanvasGroup>();
        UIBuildButton* bar = panel->AddComponent<UIBuildButton>();
        engine::GameObject* row = Item("Bar", panel);
        bar->buttonLayoutGroup = row->AddComponent<engine::ui::HorizontalLayoutGroup>();
        engine::GameObject* button = Item("Button", row);
        button->AddComponent<engine::ui::Image>();
        button->AddComponent<engine::ui::Button>();
        auto wanted = [&](const char* name) {
            // True when the name is not on the missing list, so an empty list yields a full
            // template.
            return std::find(opt.missingChildren.begin(), opt.missingChildren.end(), name) ==
                   opt.missingChildren.end();
        };
        if (wanted("Image")) Item("Image", button)->AddComponent<engine::ui::Image>();
        if (wanted("Text")) Item("Text", button)->AddComponent<engine::ui::Text>();
        if (wanted("Lock")) Item("Lock", button)->AddComponent<engine::ui::Image>();
        // Created hidden, so that Highlighted reports true just for a button the bar has switched
        // on itself.
        Item("Highlight", button)->AddComponent<engine::ui::Image>()->gameObject().SetActive(false);
        if (opt.withTemplate) bar->buttonPrefab = button;
        panel->SetActive(true);
        // One frame lets the bar start and make its buttons, and its length of zero keeps game
        // time where it was. Tests read buildButtons straight after this returns.
        RunFrames(1, 0.0);
        return bar;
    }

    // A free point offering both towers.
    SelectInfo BothTowers() const {
        // The list repeats the manager's order, so an index means the same tower here and in the
        // bar.
        SelectInfo info(glm::vec3(0.0f));
        info.buildableList = {towerA, towerB};
        return info;
    }

    // A button without a highlight object counts as not highlighted, so the check never
    // dereferences null.
    static bool Highlighted(const UIButton& b) {
        return b.highlight && b.highlight->gameObject().activeSelf();
    }
    // Resource 0 is the one the tower costs are paid from in these tests; the fixture starts it at
    // 100. at() throws on an empty list instead of reading past it.
    static int Gold() { return RscManager::GetResourceList().at(0); }
    // The manager may return no list, which counts as zero towers.
    static int StandingTowers() {
        const auto* list = TowerManager::GetActiveTowerList();
        return list ? static_cast<int>(list->size()) : 0;
    }

    // Set anew by MakeBar, so they point at the current round's templates in tests that rebuild
    // the scene; BothTowers must therefore be called after MakeBar.
    UnitTower* towerA = nullptr;
    UnitTower* towerB = nullptr;
    std::vector<std::string> popups;
};

// The same button is pressed twice, once in the frame of Show and once a frame later. Checking
// both towers and gold makes sure the ignored press neither builds nor charges.
TEST_F(BuildButtonTest, APressInTheFrameThePanelAppearedDoesNothing) {
    UIBuildButton* bar = MakeBar({});
    ASSERT_EQ(bar->buildButtons.size(), 2u);
    EXPECT_FALSE(UIBuildButton::IsActive()) << "point-and-build: hidden until a point is tapped";

    UIBuildButton::Show(BothTowers());
    EXPECT_TRUE(UIBuildButton::IsActive());
    bar->OnBuildButton(0);
    EXPECT_EQ(StandingTowers(), 0) << "the tap that opened the panel builds nothing";
    EXPECT_EQ(Gold(), 100);

    RunFrames(1, 0.0); // a frame of no game time: the guard counts frames, so it holds while paused
    bar->OnBuildButton(0);
    EXPECT_EQ(StandingTowers(), 1);
    // A costs 30, so 100 becomes 70; a charge for the ignored press as well would leave 40.
    EXPECT_EQ(Gold(), 70);
    EXPECT_FALSE(UIBuildButton::IsActive()) << "the panel closes once the tower is placed";
}

// Walks one selection through its life: first tap on A, moved to B, confirmed by a second tap on
// B, then a fresh selection dropped by closing the panel.
TEST_F(BuildButtonTest, TouchPointAndBuildSelectsOnTheFirstTapAndBuildsOnTheSecond) {
    UIBuildButton* bar = MakeBar({.touch = true});
    // The tooltip has to exist before the first tap, since the test follows the selection through
    // UITooltip::IsShowing.
    engine::CreateObject("Tooltip")
        ->AddComponent<engine::ui::RectTransform>()
        ->gameObject()
        .AddComponent<UITooltip>();
    UIBuildButton::Show(BothTowers());
    // Moves past the frame in which the panel appeared; without it the first tap would be
    // swallowed and the second would merely select.
    RunFrames(1, 0.0);

    bar->OnBuildButton(0); // A
    EXPECT_TRUE(UITooltip::IsShowing()) << "a first tap shows the tower";
    // The pressed index, 1, differs from the selected one, 0, so the tap moves the selection
    // instead of building.
    bar->OnBuildButton(1); // B
    EXPECT_FALSE(Highlighted(bar->buildButtons[0]));
    EXPECT_TRUE(Highlighted(bar->buildButtons[1])) << "B alone is highlighted";
    EXPECT_EQ(bar->touchModeButtonIdx, 1);
    EXPECT_EQ(StandingTowers(), 0) << "nothing is built by selecting";

    bar->OnBuildButton(1); // B again
    ASSERT_EQ(StandingTowers(), 1);
    EXPECT_EQ((*TowerManager::GetActiveTowerList())[0]->prefabID, 2) << "B is built";
    // B costs 60, so 100 becomes 40. A would have left 70, so the amount also tells which tower
    // was paid for.
    EXPECT_EQ(Gold(), 40);
    EXPECT_FALSE(Highlighted(bar->buildButtons[1]));
    // -1 means that no button is selected. Left at 1, it would make the next single tap on B build
    // at once.
    EXPECT_EQ(bar->touchModeButtonIdx, -1);
    EXPECT_FALSE(UITooltip::IsShowing());

    // a selection left when the panel closes takes its tooltip along
    UIBuildButton::Show(BothTowers());
    RunFrames(1, 0.0);
    bar->OnBuildButton(0);
    ASSERT_TRUE(UITooltip::IsShowing());
    UIBuildButton::Hide();
    EXPECT_FALSE(UITooltip::IsShowing());
    EXPECT_EQ(bar->touchModeButtonIdx, -1);
}

// The status: a greyed-out tower shows its lock and is refused even when affordable; an
// unaffordable one is not interactable and its cost is dimmed; and in touch drag-and-drop, where the
// press acts on pointer-down without the engine button's say, a greyed-out tower is refused too.
TEST_F(BuildButtonTest, GreyedOutTowersShowTheirLockAndCannotBePressed) {
    // One combination of input and build mode. Touch with point-and-build is not in the table.
    struct Case {
        bool touch;
        UIControl::_BuildMode mode;
    };
    const Case cases[] = {{false, UIControl::_BuildMode::DragNDrop},
                          {true, UIControl::_BuildMode::DragNDrop},
                          {false, UIControl::_BuildMode::PointNBuild}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.touch ? "touch " : "mouse ") +
                     (c.mode == UIControl::_BuildMode::DragNDrop ? "drag" : "point"));
        // Each round gets a new scene and manager. The framework has already run SetUp before the
        // body and runs TearDown after it, so calling them in this order keeps the pairs balanced.
        TearDown();
        SetUp();
        UIBuildButton* bar = MakeBar({.mode = c.mode, .touch = c.touch, .greyedOut = {1}});
        // A point-and-build bar is hidden until Show, and the extra frame gets past the
        // opening-frame guard. Otherwise the refusals below could pass because of the guard and
        // prove nothing about greying out. The drag-and-drop bar needs neither step.
        if (c.mode == UIControl::_BuildMode::PointNBuild) {
            UIBuildButton::Show(BothTowers());
            RunFrames(1, 0.0);
        }
        // Gold is written straight into the list, so the change event is raised by hand to make
        // the bar work out its button states again. 50 covers A's 30 but not B's 60, which
        // separates greyed out from unaffordable.
        RscManager::instance->rscList = {50, 0};
        ::Zelvorn::Zelvorn::OnRscChanged(RscManager::GetResourceList());
        const UIButton& a = bar->buildButtons[0];
        const UIButton& b = bar->buildButtons[1];
        EXPECT_TRUE(bar->lockImages[0]->gameObject().activeSelf()) << "A (greyed out) shows its lock";
        EXPECT_FALSE(bar->lockImages[1]->gameObject().activeSelf());
        // A is affordable, 30 of 50, so the greyed-out list alone is what blocks it.
        EXPECT_FALSE(a.button->interactable);
        EXPECT_FALSE(b.button->interactable) << "B costs 60 of 50";
        EXPECT_FLOAT_EQ(a.label->color.a, 1.0f) << "A is affordable: its cost is not dimmed";
        EXPECT_LT(b.label->color.a, 1.0f) << "B's cost is dimmed";

        a.button->interactable = true; // even a stale state lets nothing through
        // Pressed twice, because a first press that was wrongly accepted as a selection would be
        // confirmed by the second and show up as a tower.
        bar->OnBuildButton(0);
        bar->OnBuildButton(0);
        // Together these checks cover the ways a press could get through: a drag started, a tower
        // built, a selection made or gold spent.
        EXPECT_EQ(TowerManager::GetDragNDropTower(), nullptr);
        EXPECT_EQ(StandingTowers(), 0);
        EXPECT_EQ(bar->touchModeButtonIdx, -1) << "not even selected";
        EXPECT_EQ(Gold(), 50);
    }
}

// Follows one press from the bar to the tower manager, then checks that the button state also
// takes the per-type tower limit into account.
TEST_F(BuildButtonTest, DragAndDropShowsTheBarAndHandsThePressedTowerToTheManager) {
    UIBuildButton* bar = MakeBar({.mode = UIControl::_BuildMode::DragNDrop});
    EXPECT_TRUE(UIBuildButton::IsActive()) << "the bar is always shown";
    // both resources of the fixture's costs, the second one zero (this read "30" while the bar hid it)
    EXPECT_EQ(bar->buildButtons[0].label->text, "30 / 0");
    EXPECT_EQ(bar->buildButtons[1].label->text, "60 / 0");

    bar->OnBuildButton(1);
    UnitTower* dragged = TowerManager::GetDragNDropTower();
    ASSERT_NE(dragged, nullptr);
    // The dragged tower is recognised by its prefabID, 2 for B, and not by comparing pointers with
    // the template.
    EXPECT_EQ(dragged->prefabID, 2);
    EXPECT_EQ(Gold(), 100) << "paid on the drop, not on the press";

    // a limit reached for the type makes the button inert
    TowerManager::ExitDragNDropPhase();
    // The drag is ended first, so the limit is tested with no tower in hand. Limit 1 against a
    // count of 1 means that A is used up.
    towerA->limitInScene = 1;
    // The two counter lists are read in parallel: entry 0 says that type 1 stands once. B's type 2
    // has no entry, so it counts as none, and with 100 gold B stays available.
    TowerManager::instance->towerCounterTypeID = {1};
    TowerManager::instance->towerCounterList = {1};
    ::Zelvorn::Zelvorn::OnNewTower(nullptr);
    EXPECT_FALSE(bar->buildButtons[0].button->interactable);
    EXPECT_TRUE(bar->buildButtons[1].button->interactable);
}

// Pie mode: three buttons around the point raised by one unit, 73.5 units out at 60, 180 and 300
// degrees from straight down, the row layout switched off.
TEST_F(BuildButtonTest, PieButtonsSurroundTheBuildPoint) {
    // The build point is projected to the screen through this camera, both by the bar and by the
    // check further down.
    engine::Camera* cam = MakeCamera();
    UIBuildButton* bar = MakeBar({.pie = true});
    // A third template is needed because the expected angles are those of three buttons. It keeps
    // the fixture's default cost, which plays no part here.
    UnitTower* c = NewTower([](UnitTower& t) {
        t.prefabID = 3;
        t.isPreview = true;
    });
    // The tower joins the manager's list before the event is raised, so whoever handles the event
    // finds the list already complete.
    TowerManager::instance->buildableList.push_back(c);
    ::Zelvorn::Zelvorn::OnNewBuildable(*c);
    SelectInfo info(glm::vec3(2, 0, 3));
    info.buildableList = {towerA, towerB, c};
    UIBuildButton::Show(info);
    // The frames give the bar time to place its buttons before their corners are read.
    RunFrames(2);
    EXPECT_FALSE(bar->buttonLayoutGroup->enabled());
    // The selected point (2, 0, 3) raised by one unit gives (2, 1, 3), whose screen position is
    // the middle of the ring.
    const glm::vec2 center(cam->WorldToScreenPoint(glm::vec3(2, 1, 3)));
    const float expected[] = {60, 180, 300};
    for (std::size_t i = 0; i < 3; ++i) {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the button's centre wherever
        // its pivot is.
        const auto k = bar->buildButtons[i].rectT->GetWorldCorners();
        const glm::vec2 d = (glm::vec2(k[0]) + glm::vec2(k[2])) * 0.5f - center;
        EXPECT_NEAR(glm::length(d), 73.5f, 0.01f) << i;
        // Swapping the arguments and negating y measures the angle from straight down. An offset
        // of (0, 73.5), straight up, gives atan2(0, -73.5), which is 180 degrees; a negative
        // result such as -60 is turned into 300.
        float deg = std::atan2(d.x, -d.y) * 180.0f / 3.14159265f;
        if (deg < 0) deg += 360;
        // Folding both angles to at most 180 makes 60 and 300 compare equal, so the test fixes the
        // distance from straight down but not on which side a button lies.
        EXPECT_NEAR(std::min(deg, 360 - deg), std::min(expected[i], 360 - expected[i]), 0.05f) << i;
    }
}

TEST_F(BuildButtonTest, ABarInASceneWithoutTheInputControlSaysSoAndStaysOut) {
    // Capturing has to begin before MakeBar, since the warning is written while the bar starts.
    engine::LogCapture log;
    UIBuildButton* bar = MakeBar({.withControl = false});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("no UIControl"));
    EXPECT_FALSE(UIBuildButton::IsActive());
    EXPECT_TRUE(bar->buildButtons.empty());
    ::Zelvorn::Zelvorn::OnRscChanged(RscManager::GetResourceList());
    // The static calls reach the class whether or not the bar came up, so they must neither crash
    // nor make the panel active.
    UIBuildButton::Show(BothTowers());
    UIBuildButton::Hide();
    EXPECT_FALSE(UIBuildButton::IsActive());
}

TEST_F(BuildButtonTest, ABarWithoutItsTemplateSaysSoOnceAndIgnoresTheRest) {
    engine::LogCapture log;
    // Drag-and-drop mode is chosen because its bar is shown from the start and a press there would
    // begin a drag, which the check for a dragged tower would reveal.
    UIBuildButton* bar = MakeBar({.mode = UIControl::_BuildMode::DragNDrop, .withTemplate = false});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("UIBuildButton"));
    EXPECT_TRUE(bar->buildButtons.empty());
    // Index 0 is out of range here, as the bar has no buttons, and the press must be ignored.
    bar->OnBuildButton(0);
    ::Zelvorn::Zelvorn::OnNewBuildable(*towerA);
    ::Zelvorn::Zelvorn::OnRscChanged(RscManager::GetResourceList());
    UIBuildButton::Show(BothTowers());
    UIBuildButton::Hide();
    EXPECT_EQ(TowerManager::GetDragNDropTower(), nullptr);
    EXPECT_TRUE(bar->buildButtons.empty());
}

// A template without its cost text or lock marker would leave the bar with colour as its only
// signal: one warning names the button and what it lacks, and the buttons still build.
TEST_F(BuildButtonTest, ATemplateMissingAChildSaysWhichOnceAndTheBarStillWorks) {
    // The children to leave out and the exact warning expected; a null warning stands for a
    // complete template, which must log none.
    struct Case {
        std::vector<std::string> missing;
        const char* warning;
    };
    // The second row leaves out two children and expects both names in a single warning, not one
    // warning for each.
    const Case cases[] = {{{"Text"}, "UIBuildButton: Button has no child \"Text\""},
                          {{"Image", "Lock"}, "UIBuildButton: Button has no child \"Image\", \"Lock\""},
                          {{}, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning ? c.warning : "complete");
        TearDown();
        SetUp();
        // Created inside the loop and after SetUp, so the count covers this round's bar alone.
        engine::LogCapture log;
        UIBuildButton* bar =
            MakeBar({.mode = UIControl::_BuildMode::DragNDrop, .missingChildren = c.missing});
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(c.warning));
        }
        ASSERT_EQ(bar->buildButtons.size(), 2u);
        // The press goes in through the button's pointer callback and not through OnBuildButton,
        // which also checks that the bar still connects the callback when children are missing.
        bar->buildButtons[0].rootObj->GetComponent<UIItemCallback>()->OnPointerDown(
            {}); // a drag starts on the press
        EXPECT_NE(TowerManager::GetDragNDropTower(), nullptr);
    }
}

TEST_F(BuildButtonTest, ANewBuildableGetsAButtonAndAReplacedOneItsCost) {
    UIBuildButton* bar = MakeBar({.mode = UIControl::_BuildMode::DragNDrop});
    UnitTower* c = NewTower([](UnitTower& t) {
        t.prefabID = 3;
        t.isPreview = true;
        t.statsList[0].cost = {45};
    });
    TowerManager::instance->buildableList.push_back(c);
    ::Zelvorn::Zelvorn::OnNewBuildable(*c);
    ASSERT_EQ(bar->buildButtons.size(), 3u);
    // Names carry the zero-based index, so the third button is Button2.
    EXPECT_EQ(bar->buildButtons[2].rootObj->name, "Button2");
    EXPECT_EQ(bar->buildButtons[2].label->text, "45");

    ::Zelvorn::Zelvorn::OnReplaceBuildable(0, *c);
    // The event alone has to move the button to the new tower: the test leaves the manager's list
    // as it was, and both the label and TowerAt(0) must follow.
    EXPECT_EQ(bar->buildButtons[0].label->text, "45");
    EXPECT_EQ(bar->TowerAt(0), c);
}

// A build button shows every resource of the tower's cost, in resource order, as the tower panel
// does; the second resource once went unseen.
TEST_F(BuildButtonTest, ABuildButtonShowsEveryResourceTheTowerCosts) {
    UIBuildButton* bar = MakeBar({.mode = UIControl::_BuildMode::DragNDrop});
    struct Case {
        std::vector<float> cost;
        const char* label;
    };
    // A zero is written out in either place, as in "0 / 3" and "50 / 0", so the position tells
    // which resource is meant. Amounts from a thousand up are grouped with a comma.
    const Case cases[] = {
        {{60, 2}, "60 / 2"}, {{0, 3}, "0 / 3"}, {{50, 0}, "50 / 0"}, {{1500, 12}, "1,500 / 12"}};
    for (const Case& c : cases) {
        // Replacing slot 0 in every round reuses one bar, so each label must fully overwrite the
        // one before it.
        UnitTower* t = NewTower([&](UnitTower& u) {
            u.isPreview = true;
            u.statsList[0].cost = c.cost;
        });
        ::Zelvorn::Zelvorn::OnReplaceBuildable(0, *t);
        EXPECT_EQ(bar->buildButtons[0].label->text, c.label);
    }
}

} // namespace

// Input control: which part a pointer event on the field goes to - the interface, a tower, a build
// point or an ability target - the pause after a tower drag, the right button, the build-point
// hover, the build-mode correction, the event forwarding and the pending ability at start-up.
#include "support/TowerFixture.hpp"
#include "support/UiScene.hpp"

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/Ability_DB.hpp"
#include "game/building/SelectControl.hpp"
#include "game/building/SelectInfo.hpp"
#include "game/ui/UIControl.hpp"

#include <optional>
#include <string>
#include <vector>

using namespace Zelvorn;

namespace {

// Each test runs against a real small scene and watches the outside of the control only. Pointer
// frames are queued in engine::Input, RunFrames plays them, and the results show up in
// SelectControl, the ability manager and the calls list. The panels themselves are replaced by
// recording hooks, so no real panel is needed.
class UIControlTest : public testing_support::TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        cam = MakeCamera();
        MakeTerrain();
        canvas = testing_support::MakeCanvas();
        testing_support::MakeEventSystem();

        nodeIndicator = engine::CreateObject("NodeIndicator");
        // The indicator is created here and handed to SelectControl, so tests can read the
        // build-point highlight straight from nodeIndicator->activeSelf().
        auto* sc = engine::CreateObject("SelectControl")->AddComponent<SelectControl>();
        sc->nIndicator = nodeIndicator;

        // This is the template that towers are built from, not a tower in play. It stands at (100,
        // 0, 100), far from the platform at the origin, so that it does not get in the way of the
        // points the tests click.
        turret = NewTower(
            [](UnitTower& u) {
                u.prefabID = 1;
                u.isPreview = true;
                u.statsList[0].cost = {10};
            },
            {100, 0, 100});
        TowerManager* tm = MakeManager();
        RunFrames(1, 0.0);
        // The offer holds one tower. A test that empties this list makes a free node have nothing
        // to build, which the control treats differently from a normal free node.
        tm->buildableList = {engine::Ref<UnitTower>(turret)};
        platform = MakeSolidPlatform({0, 0, 0}, 3, 3);
        RunFrames(1, 0.0);
        // Nodes of the 3 by 3 platform are numbered from 0 to 8. Node 4 gets the tower and node 0
        // stays free, and TowerPoint and FreeNodePoint rely on exactly this split.
        tower = TowerManager::BuildTower(*turret, platform, 4, false); // the middle node
        RunFrames(1, 0.0);

        // The hooks are static members of UIControl, so they are set before any control exists.
        // Each one adds a short word to calls in the order it fires, and this one appends the node
        // number, so a tap on node 0 records "build:0".
        UIControl::panels.showBuildButtons = [this](const SelectInfo& i) {
            calls.push_back("build:" + Node(i));
        };
        UIControl::panels.hideBuildButtons = [this] { calls.push_back("hideBuild"); };
        // The answer comes from a plain flag that showBuildButtons does not touch. A test that
        // needs the buttons to count as open must set buildButtonsShowing itself.
        UIControl::panels.buildButtonsActive = [this] { return buildButtonsShowing; };
        UIControl::panels.showTowerPanel = [this](UnitTower&) { calls.push_back("panel"); };
        UIControl::panels.hideTowerPanel = [this] { calls.push_back("hidePanel"); };
        UIControl::panels.clearAbilityButtons = [this] { calls.push_back("clearAbility"); };
    }

    static std::string Node(const SelectInfo& i) { return std::to_string(i.nodeID); }

    // Settings go in through configure, before the frame in which the control starts, because
    // start-up already reads some of them, such as buildMode. Whatever the hooks record during
    // that frame is dropped, so a test sees only the calls its own input causes.
    UIControl* MakeControl(const std::function<void(UIControl&)>& configure = {}) {
        auto* c = testing_support::MakeConfigured<UIControl>("UIControl", [&](UIControl& u) {
            if (configure) configure(u);
        });
        RunFrames(1, 0.0);
        calls.clear();
        return c;
    }

    // One ability that needs a target and leaves a marker object where it lands.
    void MakeAbilities() {
        blast = engine::CreateObject("Blast");
        // The template stays inactive and BlastAt also skips it by address, so it cannot be
        // mistaken for a marker that an ability has placed.
        blast->SetActive(false);
        Ability a;
        a.prefabID = 1;
        a.name = "Strike";
        a.cost = 0;
        a.stats.cooldown = 5;
        a.stats.aoeRange = 1;
        a.effectOnActivate.obj = blast;
        // The marker has to outlive the frames that Click still runs after the release, otherwise
        // BlastAt would find nothing to measure.
        a.effectOnActivate.autoDestroy = false;
        // The database is filled before the manager is created, so that the manager finds the
        // ability when it sets itself up.
        Ability_DB::SetForTests({a});
        engine::CreateObject("AbilityManager")->AddComponent<AbilityManager>();
        RunFrames(1, 0.0);
        RunFrames(1, engine::Time::fixedDeltaTime); // the abilities are set up on the first step
        // The cooldown is zeroed by hand so the ability can be used at once instead of after its 5
        // seconds.
        AbilityManager::GetAbility(0)->currentCD = 0;
    }
    int UseCount() const { return AbilityManager::GetAbility(0)->useCount; }
    // Where the ability's marker landed, or none.
    std::optional<glm::vec3> BlastAt() const {
        // Placed markers are recognised by a name that starts with "Blast", which still matches if
        // a copy carries a suffix. The first match wins, so a test that repeats its steps must
        // remove old markers first.
        for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>())
            if (&t->gameObject() != blast && t->gameObject().name.rfind("Blast", 0) == 0)
                return t->position();
        return std::nullopt;
    }

    // An interface element (a button) centred on a screen point.
    engine::ui::Button* MakeButton(glm::vec2 center) {
        engine::GameObject* go = engine::CreateObject("Button", &canvas->transform());
        auto* rt = go->AddComponent<engine::ui::RectTransform>();
        // With both anchors and the pivot in the middle, SetPosition places the centre of the
        // button, so the given point lies well inside its 120 by 60 area.
        rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.5f);
        rt->sizeDelta = {120, 60};
        rt->SetPosition(center);
        go->AddComponent<engine::ui::Image>();
        return go->AddComponent<engine::ui::Button>();
    }

    // The projected point has a depth as its third value. The conversion to vec2 drops it, as
    // pointer positions are two-dimensional.
    glm::vec2 Screen(const glm::vec3& world) const { return glm::vec2(cam->WorldToScreenPoint(world)); }
    glm::vec2 TowerPoint() const { return Screen(tower->GetPos()); }
    glm::vec2 FreeNodePoint() const { return Screen(platform->GetNode(0)->GetPos()); }

    // A click: down on one frame, up on the next, with the pointer moved there first.
    void Click(glm::vec2 at, int button = 0) {
        // The move gets a frame of its own, so the hover is up to date before the press arrives.
        // Move, press and release take three frames, and the fourth runs with nothing queued.
        engine::Input::QueueFrame(engine::Input::NextFrameBase().MoveMouse(at));
        engine::Input::QueueClick(at, button);
        RunFrames(4);
    }
    void Tap(glm::vec2 at) {
        engine::Input::QueueTap(at);
        RunFrames(3);
    }
    bool Called(const std::string& what) const {
        // This ignores order and repeats. Tests that care about the sequence compare calls
        // directly.
        return std::find(calls.begin(), calls.end(), what) != calls.end();
    }

    engine::Camera* cam = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* nodeIndicator = nullptr;
    engine::GameObject* blast = nullptr;
    UnitTower* turret = nullptr;
    UnitTower* tower = nullptr;
    BuildPlatform* platform = nullptr;
    std::vector<std::string> calls;
    bool buildButtonsShowing = false;
};

// The button is centred on the tower's own screen point, so the same pointer position is tested
// with and without interface on top. Both outcomes are checked in each row: the tower is selected
// and its panel opens, or neither happens.
TEST_F(UIControlTest, ATapOnTheInterfaceNeverReachesTheField) {
    struct Case {
        const char* name;
        bool coveredByButton;
        bool touch;
        bool selected;
    };
    const Case cases[] = {
        {"mouse on the tower", false, false, true},
        {"finger on the tower", false, true, true},
        {"mouse on a button over the tower", true, false, false},
        {"finger on a button over the tower", true, true, false},
    };
    MakeControl();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ui::Button* b = c.coveredByButton ? MakeButton(TowerPoint()) : nullptr;
        calls.clear();
        c.touch ? Tap(TowerPoint()) : Click(TowerPoint());
        EXPECT_EQ(SelectControl::GetSelectedUnit() == tower, c.selected);
        EXPECT_EQ(Called("panel"), c.selected);
        // A selection would otherwise carry over into the next row and make a blocked tap look as
        // if it had selected the tower.
        SelectControl::ClearUnit();
        if (b) engine::Destroy(&b->gameObject());
        // Destroyed objects go away as frames run, so one frame passes before the next row places
        // its own button or expects a clear field.
        RunFrames(1);
    }
}

TEST_F(UIControlTest, AReleaseOverTheInterfaceFiresNoAbility) {
    MakeAbilities();
    MakeControl(); // drag-and-drop targeting: the ability manager holds the selection
    const glm::vec2 target = Screen({-6, 0, -4});
    MakeButton(target);
    AbilityManager::SelectAbility(0);
    RunSeconds(0.3); // past the manager's guard after selecting
    Click(target);
    EXPECT_EQ(UseCount(), 0);
    // The refused release must not cancel the targeting either, as the second click below fires
    // the ability without selecting it again.
    EXPECT_TRUE(AbilityManager::InTargetSelectionMode());

    const glm::vec2 field = Screen({6, 0, -4});
    Click(field);
    EXPECT_EQ(UseCount(), 1);
    ASSERT_TRUE(BlastAt());
    EXPECT_NEAR(BlastAt()->x, 6, 1e-3);
    EXPECT_NEAR(BlastAt()->z, -4, 1e-3);
    EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr); // the target tap selected nothing
}

// Here the control holds the choice in its pending index, rather than the ability manager as in
// the previous test. Each pass goes through three taps: the button sets the index to 0, the field
// tap fires and resets it to -1, and a tap on the tower selects as usual.
TEST_F(UIControlTest, SelectAndDeployFiresOnTheNextFieldTapAtItsReleasePoint) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        MakeAbilities();
        UIControl* control =
            MakeControl([](UIControl& c) { c.targetMode = UIControl::_TargetMode::SelectNDeploy; });
        const glm::vec2 buttonAt{1200, 100};
        engine::ui::Button* b = MakeButton(buttonAt);
        // The listener calls UIControl::SelectAbility, not the manager's function of the same
        // name. Only this route fills the pending index that the next field tap uses up.
        b->onClick.AddListener([] { UIControl::SelectAbility(0); });

        touch ? Tap(buttonAt) : Click(buttonAt);
        EXPECT_EQ(UseCount(), 0) << "the release on the button is no target";
        EXPECT_EQ(UIControl::GetPendingAbilityIdx(), 0);
        EXPECT_TRUE(UIControl::InTargetSelectionMode());

        // the press of a target tap is not a field tap: the tower under it is not selected
        const glm::vec2 at = Screen({3, 0, 5});
        touch ? Tap(at) : Click(at);
        EXPECT_EQ(UseCount(), 1);
        ASSERT_TRUE(BlastAt());
        EXPECT_NEAR(BlastAt()->x, 3, 1e-3);
        EXPECT_NEAR(BlastAt()->z, 5, 1e-3);
        EXPECT_EQ(UIControl::GetPendingAbilityIdx(), -1);

        // the next tap is an ordinary field tap again
        touch ? Tap(TowerPoint()) : Click(TowerPoint());
        EXPECT_EQ(SelectControl::GetSelectedUnit(), tower);
        EXPECT_EQ(UseCount(), 1);

        engine::Destroy(&control->gameObject());
        engine::Destroy(&b->gameObject());
        engine::Destroy(&AbilityManager::GetInstance()->gameObject());
        engine::Destroy(blast);
        // The search includes inactive objects. A marker left from the mouse pass would lie at the
        // same target point, so BlastAt could report it during the touch pass even if no new one
        // had been placed.
        for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true))
            if (t->gameObject().name.rfind("Blast", 0) == 0) engine::Destroy(&t->gameObject());
        SelectControl::ClearUnit();
        RunFrames(1);
    }
}

TEST_F(UIControlTest, FieldTapsWaitForTheRealTimePauseAfterADrag) {
    MakeControl([](UIControl& c) { c.dragNDropOffset = {30, 40}; });
    // The static field holds the moment of the drop, so setting it to the current real time starts
    // the pause without playing a whole drag.
    TowerManager::dndCooldown = engine::Time::realtimeSinceStartup; // a dragged tower was just built
    engine::Time::timeScale = 0;                                    // the pause runs on real time
    Click(TowerPoint());                                            // 4 frames of 1/60 s: inside 0.15 s
    EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(TowerManager::GetInstance()->dndOffset, glm::vec3(30, 40, 0)); // handed on each frame

    RunFrames(6); // 0.167 s after the drop
    // This separates two causes of failure: if the pause were still running, the test would stop
    // here instead of blaming the click that follows.
    ASSERT_FALSE(TowerManager::InDragNDropPhase());
    Click(TowerPoint());
    EXPECT_EQ(SelectControl::GetSelectedUnit(), tower);
    engine::Time::timeScale = 1;
}

// Everything the button should close is opened first, partly by writing the state directly. The
// manager's selection and the control's pending index are set separately because they are
// independent, and both have to be gone after the single click.
TEST_F(UIControlTest, TheRightButtonClosesBuildButtonsPanelAndAbilitySelectionAtOnce) {
    MakeAbilities();
    MakeControl();
    Click(TowerPoint());
    ASSERT_EQ(SelectControl::GetSelectedUnit(), tower);
    AbilityManager::SelectAbility(0);
    UIControl::pendingAbilityIdx = 0;
    nodeIndicator->SetActive(true);
    buildButtonsShowing = true; // so the hover leaves the node highlight alone
    // Selecting the tower has already recorded calls, which would blur what the right click does
    // on its own.
    calls.clear();

    Click({10, 10}, 1);
    EXPECT_TRUE(Called("hideBuild"));
    EXPECT_TRUE(Called("hidePanel"));
    EXPECT_TRUE(Called("clearAbility"));
    EXPECT_EQ(SelectControl::GetSelectedUnit(), nullptr);
    EXPECT_FALSE(nodeIndicator->activeSelf());
    EXPECT_FALSE(AbilityManager::InTargetSelectionMode());
    EXPECT_FALSE(UIControl::InTargetSelectionMode());
}

// Each row lists the calls in the order they must come. The third row empties the buildable list,
// so the same free node that gave "build:0" now leads to "hideBuild".
TEST_F(UIControlTest, PointNBuildTapsOpenThePanelOrTheBuildButtons) {
    struct Case {
        const char* name;
        bool offerTowers;
        bool onTower;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a tower opens its panel and closes the build buttons", true, true, {"panel", "hideBuild"}},
        {"a free node opens the build buttons", true, false, {"build:0", "hidePanel"}},
        {"a free node with nothing to build only clears", false, false, {"hideBuild", "hidePanel"}},
    };
    MakeControl();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TowerManager::GetInstance()->buildableList.clear();
        if (c.offerTowers) TowerManager::GetInstance()->buildableList = {engine::Ref<UnitTower>(turret)};
        SelectControl::ClearUnit();
        calls.clear();
        Click(c.onTower ? TowerPoint() : FreeNodePoint());
        // the first down frame decides; later frames may repeat the clear-ups of the release
        ASSERT_GE(calls.size(), c.calls.size());
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + static_cast<long>(c.calls.size())),
                  c.calls);
        EXPECT_EQ(SelectControl::GetSelectedUnit() == tower, c.onTower);
        if (c.offerTowers && !c.onTower) {
            EXPECT_TRUE(nodeIndicator->activeSelf());
        }
    }
}

TEST_F(UIControlTest, InDragNDropModeAFieldTapNeverOpensBuildButtons) {
    MakeControl([](UIControl& c) { c.buildMode = UIControl::_BuildMode::DragNDrop; });
    Click(FreeNodePoint());
    // The whole list is compared, not just its beginning, so a stray "build:0" would fail the test
    // wherever it appeared.
    EXPECT_EQ(calls, (std::vector<std::string>{"hidePanel", "clearAbility"})); // the press, then the release
    Click(TowerPoint());
    EXPECT_EQ(SelectControl::GetSelectedUnit(), tower);
}

// Only the pointer moves; no button is pressed. The highlight goes on over a node and off beside
// the platform. The last step starts with it off, so its staying off over the same node shows that
// open build buttons hold the hover back.
TEST_F(UIControlTest, HoverHighlightsTheNodeUnderThePointerWhileNoBuildButtonsShow) {
    MakeControl();
    engine::Input::QueueFrame(engine::Input::NextFrameBase().MoveMouse(FreeNodePoint()));
    RunFrames(1);
    EXPECT_TRUE(nodeIndicator->activeSelf());
    engine::Input::QueueFrame(engine::Input::NextFrameBase().MoveMouse(Screen({15, 0, 15})));
    RunFrames(1);
    EXPECT_FALSE(nodeIndicator->activeSelf());
    buildButtonsShowing = true;
    engine::Input::QueueFrame(engine::Input::NextFrameBase().MoveMouse(FreeNodePoint()));
    RunFrames(1);
    EXPECT_FALSE(nodeIndicator->activeSelf());
}

TEST_F(UIControlTest, FreeFormPlacementSwitchesPointNBuildToDragNDropWithAWarning) {
    // The mode is set before the control is created because the correction happens while the
    // control starts. The log capture is opened before that too, or it would miss the warning.
    TowerManager::GetInstance()->freeFormMode = true;
    engine::LogCapture log;
    UIControl* c = MakeControl();
    EXPECT_EQ(c->buildMode, UIControl::_BuildMode::DragNDrop);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("PointNBuild mode is not supported when using FreeFormMode in TowerManager, "
                             "changed to DragNDrop instead"));
}

TEST_F(UIControlTest, ALeftoverPendingAbilityIsClearedWhenTheLevelStarts) {
    // The index is static and outlives any one control, so it can be written before one exists.
    // The value -1 means that nothing is pending.
    UIControl::pendingAbilityIdx = 3; // from the previous level
    MakeControl();
    EXPECT_EQ(UIControl::GetPendingAbilityIdx(), -1);
    EXPECT_FALSE(UIControl::InTargetSelectionMode());
}

TEST_F(UIControlTest, ATouchScreenTurnsOnTouchMode) {
    MakeControl();
    EXPECT_FALSE(UIControl::InTouchMode());
    // The first control is removed and a frame passes before touch support is switched on, so the
    // second control starts with the new value and no older instance competes with it.
    engine::Destroy(&UIControl::instance->gameObject());
    RunFrames(1);
    engine::Input::touchSupported = true;
    MakeControl();
    EXPECT_TRUE(UIControl::InTouchMode());
}

// The events are raised at the hub, not on the control, so this covers the control's subscriptions
// as well as the arguments: index 2 must arrive as "replace2" and false as "lost".
TEST_F(UIControlTest, HubEventsReachThePanelsWhileEnabled) {
    std::vector<std::string> got;
    UIControl::panels.newBuildable = [&](UnitTower&) { got.push_back("buildable"); };
    UIControl::panels.replaceBuildable = [&](int idx, UnitTower&) {
        got.push_back("replace" + std::to_string(idx));
    };
    UIControl::panels.newAbility = [&](Ability&) { got.push_back("ability"); };
    UIControl::panels.showGameOver = [&](bool won) { got.push_back(won ? "won" : "lost"); };
    UIControl* c = MakeControl();
    Ability a;
    ::Zelvorn::Zelvorn::OnNewBuildable(*turret);
    ::Zelvorn::Zelvorn::OnReplaceBuildable(2, *turret);
    ::Zelvorn::Zelvorn::OnNewAbility(a);
    ::Zelvorn::Zelvorn::OnGameOver(false);
    EXPECT_EQ(got, (std::vector<std::string>{"buildable", "replace2", "ability", "lost"}));
    c->gameObject().SetActive(false);
    ::Zelvorn::Zelvorn::OnGameOver(true);
    // The count stays at 4 because a deactivated control no longer passes events on; otherwise
    // "won" would be the fifth entry.
    EXPECT_EQ(got.size(), 4u);
}

TEST_F(UIControlTest, TheGuardedQueriesAnswerWithoutAnInstanceAndTheInstanceGoesWithItsScene) {
    EXPECT_FALSE(UIControl::IsGameScene());
    EXPECT_FALSE(UIControl::InTouchMode());
    // Without a control the reference width falls back to 1366, so callers can ask before a level
    // has loaded.
    EXPECT_FLOAT_EQ(UIControl::GetScaleReferenceWidth(), 1366);
    UIControl* c = MakeControl([](UIControl& x) {
        x.touchMode = true;
        x.scaleReferenceWidth = 1920;
    });
    EXPECT_TRUE(UIControl::IsGameScene());
    EXPECT_TRUE(UIControl::InTouchMode());
    EXPECT_FLOAT_EQ(UIControl::GetScaleReferenceWidth(), 1920);
    engine::Destroy(&c->gameObject());
    RunFrames(1);
    // The static reference must read as null once the object is destroyed, which lets the control
    // made next take its place.
    EXPECT_EQ(UIControl::instance.get(), nullptr);
    // the next scene's input control is the live one, not a stale one
    UIControl* next = MakeControl();
    EXPECT_EQ(UIControl::instance.get(), next);
}

} // namespace

// level_1 played from a recorded session of taps (tests/assets/input/level_1_session.txt): two
// towers built from the build bar, one upgraded from its panel, the next wave called from the spawn
// button and an ability fired from the ability bar at the road - with the mouse and, unchanged, with
// a finger. The binary's summary shows the result; a run in this process shows the details.
#include "app/InputScript.hpp"
#include "engine/Input.hpp"
#include "engine/Screen.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/building/TowerManager.hpp"
#include "game/ui/UIBuildButton.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UIHUDButton.hpp"
#include "game/units/UnitTower.hpp"
#include "game/waves/SpawnManager.hpp"
#include "scenario/Level1Test.hpp"
#include "support/RunBinary.hpp"

#include <string>

using namespace Zelvorn;

namespace {

constexpr int kFrames = 1600; // the session's last tap is on frame 1520

std::string SessionPath() { return testing_support::TestAssetsDir() + "/input/level_1_session.txt"; }

class Level1InputTest : public testing_support::Level1Test {
protected:
    void TearDown() override {
        engine::Input::touchSupported = false;
        engine::Input::mousePresent = true;
        Level1Test::TearDown();
    }

    // Loads level_1 and plays the session on it frame by frame, as the binary does.
    void Play(bool touch) {
        engine::Input::touchSupported = touch;
        engine::Input::mousePresent = !touch;
        std::string error;
        const app::InputScript script = app::InputScript::Load(SessionPath(), error);
        ASSERT_EQ(error, "");
        engine::Resources::SetAssetsDir(testing_support::SourceAssetsDir());
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("level_1", &error)) << error;
        for (int frame = 1; frame <= kFrames; ++frame) {
            script.Inject(frame, touch);
            RunFrames(1);
        }
    }

    // Each mode in a test of its own: the fixture gives each a fresh process state.
    void PlayAndCheck(bool touch) {
        Play(touch);
        ASSERT_TRUE(UIControl::instance);
        EXPECT_EQ(UIControl::InTouchMode(), touch);

        const auto* towers = TowerManager::GetActiveTowerList();
        ASSERT_NE(towers, nullptr);
        ASSERT_EQ(towers->size(), 2u);
        int upgraded = 0;
        for (const auto& t : *towers) {
            ASSERT_TRUE(t);
            EXPECT_EQ(t->unitName, "Cannon");
            if (t->GetDisplayLevel() == 2) ++upgraded;
        }
        EXPECT_EQ(upgraded, 1) << "one cannon upgraded from its panel";

        EXPECT_GE(SpawnManager::GetCurrentWaveIndex(), 0) << "the spawn button called the first wave";

        const std::vector<Ability>* abilities = AbilityManager::GetAbilityList();
        ASSERT_NE(abilities, nullptr);
        ASSERT_FALSE(abilities->empty());
        EXPECT_EQ(abilities->front().useCount, 1) << "Fire Storm, the first button of the bar";
    }
};

TEST_F(Level1InputTest, TheSessionBuildsUpgradesCallsAWaveAndFiresAnAbilityByMouse) { PlayAndCheck(false); }

TEST_F(Level1InputTest, TheSameSessionDoesTheSameByTouch) { PlayAndCheck(true); }

// The scene's other build mode, as its UIControl setting "buildMode": 1 gives it: the bar shows
// from the start and a cannon taken from it and dragged onto the crossing platform is built there.
// The mouse and a finger alike press the cannon's button, drag and release over the platform (the
// mouse case once clicked the button first and dragged from open ground: press, drag and release
// built nothing); a click on the button and one on the platform builds too.
TEST_F(Level1InputTest, InDragAndDropModeATowerIsDraggedFromTheBar) {
    struct Case {
        const char* what;
        bool touch;
        const char* script;
    };
    const Case cases[] = {{"mouse drag", false, "frame 10 drag 238 720 700 330 40\n"},
                          {"mouse click, click", false, "frame 10 tap 238 720\nframe 40 tap 700 330\n"},
                          {"finger drag", true, "frame 10 drag 238 720 700 330 40\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        engine::Input::touchSupported = c.touch;
        engine::Input::mousePresent = !c.touch;
        engine::Resources::SetAssetsDir(testing_support::SourceAssetsDir());
        std::string error;
        const app::InputScript script = app::InputScript::Parse(c.script, error);
        ASSERT_EQ(error, "");
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("level_1", &error)) << error;
        ASSERT_TRUE(UIControl::instance);
        UIControl::instance->buildMode = UIControl::_BuildMode::DragNDrop; // before the first frame
        for (int frame = 1; frame <= 30; ++frame) {
            script.Inject(frame, c.touch);
            RunFrames(1);
        }
        EXPECT_TRUE(UIBuildButton::IsActive()) << "the bar is always there";
        ASSERT_NE(TowerManager::GetDragNDropTower(), nullptr) << "the press on the cannon's button";
        for (int frame = 31; frame <= 80; ++frame) {
            script.Inject(frame, c.touch);
            RunFrames(1);
        }
        EXPECT_EQ(TowerManager::GetDragNDropTower(), nullptr);
        const auto* towers = TowerManager::GetActiveTowerList();
        ASSERT_NE(towers, nullptr);
        ASSERT_EQ(towers->size(), 1u);
        EXPECT_EQ((*towers)[0]->unitName, "Cannon");
    }
}

// A finger pressed on Fire Storm's button and dragged onto the field places it where it lifts (the
// lift was once judged over the interface because the press began there, and nothing fired); a
// finger that lifts over the button again places nothing.
TEST_F(Level1InputTest, AFingerDraggedFromAnAbilityButtonPlacesItWhereItLifts) {
    struct Case {
        const char* what;
        const char* script;
        int uses;
    };
    const Case cases[] = {{"onto the road", "frame 10 drag 1134 116 450 400 30\n", 1},
                          {"back onto the button", "frame 10 drag 1134 116 1150 124 30\n", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        engine::Input::touchSupported = true;
        engine::Input::mousePresent = false;
        std::string error;
        const app::InputScript script = app::InputScript::Parse(c.script, error);
        ASSERT_EQ(error, "");
        Load();
        std::vector<Ability>& abilities = *AbilityManager::GetAbilityList();
        ASSERT_FALSE(abilities.empty());
        abilities[0].currentCD = 0; // off its opening cooldown
        for (int frame = 1; frame <= 60; ++frame) {
            script.Inject(frame, true);
            RunFrames(1);
        }
        EXPECT_EQ(abilities[0].useCount, c.uses);
    }
}

// Where the layout puts the HUD on a 1366 x 768 screen: every button in its corner or edge, none
// under 48 units, the build bar (point-and-build) hidden until a build point is tapped.
TEST_F(Level1InputTest, TheHudSitsWhereTheLayoutPutsIt) {
    Load();
    struct Case {
        const char* path;
        glm::vec2 min, max; // the rectangle's corners must lie in this screen area (origin bottom-left)
    };
    const Case cases[] = {
        {"Canvas/Life", {0, 700}, {300, 768}},
        {"Canvas/RscBar/Rsc", {0, 660}, {320, 730}},
        {"Canvas/AbilityRsc", {0, 630}, {300, 700}},
        {"Canvas/AbilityButtons/Bar/Button0", {1000, 600}, {1366, 690}},
        {"Canvas/Wave", {500, 700}, {866, 768}},
        {"Canvas/ButtonPerk", {1100, 680}, {1366, 768}},
        {"Canvas/ButtonFF", {1100, 680}, {1366, 768}},
        {"Canvas/ButtonPause", {1250, 680}, {1366, 768}},
        {"Canvas/ButtonSpawn", {1100, 0}, {1366, 100}},
    };
    for (const Case& c : cases) {
        engine::GameObject* o = engine::FindObject(c.path);
        ASSERT_NE(o, nullptr) << c.path;
        EXPECT_TRUE(o->activeInHierarchy()) << c.path;
        auto* rect = o->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rect, nullptr) << c.path;
        const auto corners = rect->GetWorldCorners();
        for (const glm::vec3& p : corners) {
            EXPECT_GE(p.x, c.min.x) << c.path;
            EXPECT_GE(p.y, c.min.y) << c.path;
            EXPECT_LE(p.x, c.max.x) << c.path;
            EXPECT_LE(p.y, c.max.y) << c.path;
        }
        if (o->GetComponent<engine::ui::Button>()) {
            EXPECT_GE(corners[2].x - corners[0].x, 48) << c.path << " is wide enough for a finger";
            EXPECT_GE(corners[2].y - corners[0].y, 48) << c.path << " is tall enough for a finger";
        }
    }
    EXPECT_FALSE(UIBuildButton::IsActive()) << "point-and-build: the bar waits for a build point";
    ASSERT_TRUE(UIBuildButton::instance && UIBuildButton::instance->buttonLayoutGroup);
    engine::GameObject& bar = UIBuildButton::instance->buttonLayoutGroup->gameObject();
    const auto barCorners = bar.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    EXPECT_LT(barCorners[1].y, 100) << "at the bottom";
    EXPECT_LT(barCorners[2].x, 1150) << "clear of the spawn button";
}

// Colour is not the only sign of a tower the player cannot build: in the scene's build bar a
// greyed-out tower shows the lock marker on its button once the bar opens for a build point, the
// others none, and its button is off.
TEST_F(Level1InputTest, AGreyedOutTowerInTheBarShowsItsLock) {
    Load();
    UIBuildButton* bar = UIBuildButton::instance.get();
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(bar->buildButtons.size(), 2u);
    ASSERT_EQ(bar->lockImages.size(), bar->buildButtons.size());
    TowerManager::GetInstance()->greyedOutPrefabIDList = {bar->buildableList[1]->prefabID};
    engine::Input::QueueTap({700, 768 - 330}); // the crossing platform opens the bar
    RunFrames(20);
    ASSERT_TRUE(UIBuildButton::IsActive());
    for (std::size_t i = 0; i < bar->buildButtons.size(); ++i) {
        SCOPED_TRACE(bar->buildableList[i]->unitName);
        ASSERT_TRUE(bar->lockImages[i]) << "every button has its lock marker";
        EXPECT_EQ(bar->lockImages[i]->gameObject().activeSelf(), i == 1);
        EXPECT_EQ(bar->buildButtons[i].button->interactable, i != 1);
    }
}

// The route legend shares the bottom-right corner with the spawn button and its count-down bar:
// it sits above them, so neither hides the other's text.
TEST_F(Level1InputTest, TheRouteLegendStaysClearOfTheSpawnButtonAndItsCountdown) {
    Load();
    auto corners = [](engine::GameObject* o) {
        auto* rect = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
        EXPECT_NE(rect, nullptr);
        return rect ? rect->GetWorldCorners() : std::array<glm::vec3, 4>{};
    };
    auto* hud = engine::FindObjectOfType<UIHUDButton>();
    ASSERT_TRUE(hud && hud->sliderSpawnTimer);
    const auto legend = corners(engine::FindObject("LegendCanvas/RouteLegend"));
    struct Other {
        const char* what;
        engine::GameObject* obj;
    };
    for (const Other& o : {Other{"the spawn button", engine::FindObject("Canvas/ButtonSpawn")},
                           Other{"the count-down bar", &hud->sliderSpawnTimer->gameObject()}}) {
        const auto other = corners(o.obj);
        const bool apart = legend[0].y >= other[2].y || legend[2].y <= other[0].y ||
                           legend[0].x >= other[2].x || legend[2].x <= other[0].x;
        EXPECT_TRUE(apart) << o.what << " overlaps the legend";
    }
}

TEST(Level1InputRun, TheBinaryPlaysTheSessionHeadlessWithTheMouseAndWithTouch) {
    for (bool touch : {false, true}) {
        std::vector<std::string> args = {
            "--headless",           "--scene", "level_1", "--input", SessionPath(), "--frames",
            std::to_string(kFrames)};
        if (touch) args.push_back("--touch");
        const auto r = testing_support::RunBrindlemoor(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("towers=2 "), std::string::npos) << (touch ? "touch: " : "mouse: ") << r.out;
        EXPECT_NE(r.out.find("abilities=1 "), std::string::npos) << (touch ? "touch: " : "mouse: ") << r.out;
    }
}

} // namespace

// level_1 played from a recorded session of taps (tests/assets/input/level_1_session.txt): two
// towers built from the build bar, one upgraded from its panel, the next wave called from the spawn
// button and an ability fired from the ability bar at the road - with the mouse and, unchanged, with
// a finger. The binary's summary shows the result; a run in this process shows the details.
#include "app/InputScript.hpp"
#include "engine/Input.hpp"
#include "engine/Screen.hpp"
#include "engine/core/World.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/building/TowerManager.hpp"
#include "game/ui/UIControl.hpp"
#include "game/units/UnitTower.hpp"
#include "game/waves/SpawnManager.hpp"
#include "support/LevelTest.hpp"
#include "support/RunBinary.hpp"

#include <string>

using namespace Zelvorn;

namespace {

constexpr int kFrames = 1600; // the session's last tap is on frame 1520

std::string SessionPath() { return testing_support::TestAssetsDir() + "/input/level_1_session.txt"; }

class Level1InputTest : public testing_support::LevelTest {
protected:
    void TearDown() override {
        engine::Input::touchSupported = false;
        engine::Input::mousePresent = true;
        LevelTest::TearDown();
    }

    // Loads level_1 and plays the session on it frame by frame, as the binary does.
    void Play(bool touch) {
        engine::Screen::width = 1366;
        engine::Screen::height = 768;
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

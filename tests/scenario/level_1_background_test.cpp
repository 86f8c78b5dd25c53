// The app sent to the background in the middle of the first level's first wave, as a phone does, and
// brought back: the game pauses behind the pause screen, the preference store is written and the
// running wave saved; back in the foreground the game stays paused until the player resumes it.
#include "scenario/Level1Test.hpp"

#include "engine/Input.hpp"
#include "engine/core/Time.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/Prefs.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/GameSettings.hpp"
#include "game/saves/TowerSaveManager.hpp"
#include "game/ui/UIPauseScreen.hpp"
#include "game/waves/SpawnManager.hpp"

#include <filesystem>
#include <string>

using namespace Zelvorn;

namespace {

class Level1BackgroundTest : public testing_support::Level1Test {};

} // namespace

TEST_F(Level1BackgroundTest, BackgroundPausesAndSavesTheRunningWaveAndTheForegroundStaysPaused) {
    Load();
    SpawnManager::Spawn();
    RunSeconds(3);
    ASSERT_TRUE(GameControl::IsGamePlaying());
    // A preference whose write failed lives only in memory until the store is written again.
    engine::Files::SetFaultBeforeRenameForTests(true);
    engine::Prefs::SetInt("Brindlemoor_BackgroundTest", 7);
    engine::Files::SetFaultBeforeRenameForTests(false);
    ASSERT_EQ(testing_support::ReadFile(engine::Prefs::FilePath()).find("Brindlemoor_BackgroundTest"),
              std::string::npos);
    const std::string save = TowerSaveManager::GetSaveFilePath(1, 1, GameSettings::Difficulty);
    ASSERT_FALSE(std::filesystem::exists(save));

    engine::Input::QueueFrame(engine::Input::NextFrameBase().EnterBackground());
    RunFrames(1);
    EXPECT_TRUE(UIPauseScreen::IsActive());
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_NE(testing_support::ReadFile(engine::Prefs::FilePath()).find("Brindlemoor_BackgroundTest"),
              std::string::npos);
    std::string why;
    const auto saved = TowerSaveManager::ReadSaveFile(save, 1, 1, GameSettings::Difficulty, why);
    ASSERT_TRUE(saved) << why;
    EXPECT_EQ(saved->lives, GameControl::GetLife());
    EXPECT_EQ(saved->waveNumber, 1) << "the wave it was on";

    const double pausedAt = engine::Time::time;
    engine::Input::QueueFrame(engine::Input::NextFrameBase().EnterForeground());
    Settle();
    EXPECT_TRUE(UIPauseScreen::IsActive());
    EXPECT_EQ(engine::Time::time, pausedAt) << "the game waits for the player";

    Press(*UIPauseScreen::instance->buttonClose.rootObj, false);
    RunSeconds(1);
    EXPECT_FALSE(UIPauseScreen::IsActive());
    EXPECT_GT(engine::Time::time, pausedAt + 0.5);
}

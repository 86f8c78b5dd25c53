// The first level's additions as the scene carries them: a tower built on the maze's buff spot is
// empowered for good and its neighbour is not; the difficulty sets the creeps' hit-point multiplier;
// the load screen starts hidden with a button per wave and opens when the level is lost.
#include "support/LevelTest.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/HitPointManager.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/ui/UIGameOverScreen.hpp"
#include "game/ui/UILoadScreen.hpp"
#include "game/units/UnitTower.hpp"

using namespace Zelvorn;

namespace {

class Level1AdditionsTest : public testing_support::LevelTest {
protected:
    void Load() {
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("level_1", &error)) << error;
        RunFrames(3); // every manager has started, the load screen's delayed set-up included
    }
};

} // namespace

TEST_F(Level1AdditionsTest, ATowerOnTheMazesBuffSpotIsEmpoweredForGood) {
    Load();
    BuildPlatform* maze = nullptr;
    for (BuildPlatform* p : engine::FindObjectsOfType<BuildPlatform>())
        if (p->gameObject().name == "Maze") maze = p;
    ASSERT_NE(maze, nullptr);
    UnitTower* cannon = (*TowerManager::GetBuildableList())[0].get();
    ASSERT_NE(cannon, nullptr);
    UnitTower* onSpot =
        TowerManager::BuildTower(*cannon, maze, maze->GetNearestNodeID({2.5f, 0, 6.5f}, 0), false);
    UnitTower* beside =
        TowerManager::BuildTower(*cannon, maze, maze->GetNearestNodeID({3.5f, 0, 6.5f}, 0), false);
    ASSERT_NE(onSpot, nullptr);
    ASSERT_NE(beside, nullptr);
    RunSeconds(20);
    EXPECT_FLOAT_EQ(onSpot->GetMulDmgMin(), 1.25f);
    EXPECT_FLOAT_EQ(beside->GetMulDmgMin(), 1.0f);
}

TEST_F(Level1AdditionsTest, TheDifficultyAndTheLoadScreenCarryIntoTheLevel) {
    GameSettings::Difficulty = 2;
    GameSettings::DifficultyMultiplier = 0.85f;
    Load();
    EXPECT_FLOAT_EQ(HitPointManager::GetMultiplier(), 0.85f);
    UILoadScreen* screen = UILoadScreen::instance.get();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->gameObject().activeSelf());
    GameControl::LostLife(GameControl::GetLife());
    ASSERT_TRUE(UIGameOverScreen::instance);
    UIGameOverScreen::instance->buttonLoad.button->onClick.Invoke(); // a loss offers it on "Game Over"
    EXPECT_TRUE(UILoadScreen::IsShowing());
    int shown = 0;
    for (const UIButton& b : screen->waveButtons) shown += b.rootObj && b.rootObj->activeSelf();
    EXPECT_EQ(shown, 10) << "one per wave of the level";
}

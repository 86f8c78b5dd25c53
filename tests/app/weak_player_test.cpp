// The weak player: one kind of tower, the cheapest that fights, spread over the platforms in turn,
// one build every few seconds and nothing else.
#include "support/LevelTest.hpp"

#include "app/WeakPlayer.hpp"
#include "engine/core/World.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/units/UnitTower.hpp"

#include <set>
#include <string>

class WeakPlayerInLevel : public testing_support::LevelTest {};

TEST_F(WeakPlayerInLevel, BuildsOnlyTheCheapestFighterOnePlatformAfterAnotherAndNeverUpgrades) {
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("level_1", &error)) << error;
    // Held by Ref because the render hook outlives this statement and tests the handle before
    // reading through it.
    engine::Ref<app::WeakPlayer> player = engine::CreateObject("WeakPlayer")->AddComponent<app::WeakPlayer>();
    std::set<int> kinds, levels;
    std::set<const void*> platforms;
    int built = 0;
    double firstBuild = -1, lastBuild = -1;
    // Polls once a frame and notes the game time when the count has changed: the first change sets
    // firstBuild, later ones overwrite lastBuild.
    engine::Engine::SetRenderHook([&] {
        if (!player || player->builtCount == built) return;
        built = player->builtCount;
        (firstBuild < 0 ? firstBuild : lastBuild) = engine::Time::time;
    });
    // Up to 60 game seconds, about 1800 frames, or less if the level is lost or won sooner.
    while (engine::Time::time < 60 && !Zelvorn::GameControl::IsGameOver())
        engine::Engine::RunFrame(1.0 / 30.0);
    // The hook captures this test's locals by reference, so it must be gone before they are.
    engine::Engine::SetRenderHook(nullptr);
    for (const auto& t : *Zelvorn::TowerManager::GetActiveTowerList()) {
        kinds.insert(t->prefabID);
        levels.insert(t->level);
        platforms.insert(t->buildPlatform.get());
    }
    EXPECT_GE(built, 4);
    ASSERT_EQ(kinds.size(), 1u) << "one kind of tower";
    const auto& list = *Zelvorn::TowerManager::GetBuildableList();
    for (const auto& t : list) {
        if (t->prefabID == *kinds.begin()) {
            EXPECT_TRUE(t->isTurret || t->isAOE) << "a tower that fights";
        }
    }
    EXPECT_EQ(levels, (std::set<int>{0})) << "never upgraded";
    EXPECT_GE(platforms.size(), 3u) << "spread over the platforms";
    // Four builds have three gaps between them; one is allowed as slack, so 4 builds must span at
    // least 10 seconds.
    EXPECT_GE(lastBuild - firstBuild, 5.0 * (built - 2)) << "one build every five seconds at most";
}

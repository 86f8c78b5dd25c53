// The shipped level with generated waves: every wave is replaced at start by one from the level's
// generator, its creep types come in by their wave windows, and the level plays on without warnings.
#include "support/LevelTest.hpp"

#include "engine/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/waves/SpawnManager.hpp"

#include <set>
#include <string>

using namespace Zelvorn;

namespace {

class GeneratedLevelSceneTest : public testing_support::LevelTest {};

TEST_F(GeneratedLevelSceneTest, GeneratedWavesReplaceTheAuthoredOnesAndPlay) {
    engine::LogCapture log;
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("level_generated", &error)) << error;
    RunFrames(1);
    SpawnManager* sm = SpawnManager::instance.get();
    ASSERT_TRUE(sm);
    ASSERT_EQ(sm->waveList.size(), 12u);

    std::set<std::string> kinds;
    int previousTotal = 0;
    for (const Wave& w : sm->waveList) {
        int total = 0;
        for (const SubWave& s : w.subWaveList) {
            ASSERT_TRUE(s.prefab);
            kinds.insert(s.prefab->unitName);
            total += s.spawnCount;
        }
        EXPECT_GE(w.subWaveList.size(), 1u);
        EXPECT_LE(w.subWaveList.size(), 2u); // two starting paths
        EXPECT_GE(total + 2, previousTotal); // grows with the index, give or take the scatter
        previousTotal = total;
    }
    EXPECT_GE(kinds.size(), 3u);

    RunSeconds(120, 1.0 / 30.0);
    EXPECT_GE(SpawnManager::GetClearedWaveCount(), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

} // namespace

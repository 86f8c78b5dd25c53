// A level that gives each difficulty its own starting life, starting resources and wave rewards:
// the player starts with the chosen difficulty's life and resources and a cleared wave pays its
// reward times the difficulty's factor; a level without these fields, or an entry left out, plays
// as the level's own values say.
#include "engine/core/World.hpp"
#include "engine/io/SceneIO.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/RscManager.hpp"
#include "game/waves/SpawnManager.hpp"
#include "support/GameTest.hpp"

#include <string>
#include <vector>

using namespace Zelvorn;

namespace {

// One road and two waves without creeps; the first clears as soon as it starts and pays 100 gold
// and 2 crystal (the second keeps the level going).
std::string DifficultyLevel(const std::string& controlFields, const std::string& rscFields,
                            const std::string& spawnFields) {
    return R"({"objects": [
        {"name": "Road", "components": [{"type": "Path", "waypointTList": [{"ref": "Road/A"}, {"ref": "Road/B"}]}],
         "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [5, 0, 0]}]},
        {"name": "GameControl", "components": [{"type": "GameControl", "life": 20)" +
           controlFields + R"(}]},
        {"name": "RscManager", "components": [{"type": "RscManager", "rscList": [250, 4])" +
           rscFields + R"(}]},
        {"name": "SpawnManager", "components": [{"type": "SpawnManager",
            "waveList": [{"subWaveList": [], "rscGainOnCleared": [100, 2]}, {"subWaveList": []}])" +
           spawnFields + R"(}]}]})";
}

const std::string kWithCharacter = DifficultyLevel(R"(, "lifeByDifficulty": [30, 0, 12])",
                                                   R"(, "rscListByDifficulty": [[300, 5], [], [180, 3]])",
                                                   R"(, "rscGainOnClearedMulByDifficulty": [1.5, 1, 0.5])");
const std::string kWithout = DifficultyLevel("", "", "");
const std::string kEasyOnly =
    DifficultyLevel(R"(, "lifeByDifficulty": [30])", R"(, "rscListByDifficulty": [[300, 5]])",
                    R"(, "rscGainOnClearedMulByDifficulty": [1.5])");

class DifficultyContentTest : public testing_support::GameTest {
protected:
    void Start(const std::string& level, int difficulty) {
        GameSettings::Difficulty = difficulty;
        engine::detail::ActivateScene(
            engine::SceneIO::BuildScene(engine::Json::parse(level), "level_9", "level_9.json"));
        RunFrames(2);
    }
};

} // namespace

TEST_F(DifficultyContentTest, TheLevelStartsWithTheDifficultysLifeAndResourcesAndPaysItsReward) {
    struct Case {
        const char* name;
        const std::string& level;
        int difficulty;
        int life;
        std::vector<int> start;
        std::vector<int> afterWave;
    };
    const Case cases[] = {
        {"easy", kWithCharacter, 1, 30, {300, 5}, {450, 8}},
        {"medium leaves its life and resources to the level", kWithCharacter, 2, 20, {250, 4}, {350, 6}},
        {"hard", kWithCharacter, 3, 12, {180, 3}, {230, 4}},
        {"a level without the fields", kWithout, 3, 20, {250, 4}, {350, 6}},
        {"lists that stop before hard", kEasyOnly, 3, 20, {250, 4}, {350, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.level, c.difficulty);
        EXPECT_EQ(GameControl::GetLife(), c.life);
        EXPECT_EQ(RscManager::GetResourceList(), c.start);
        SpawnManager::Spawn();
        RunFrames(3);
        EXPECT_EQ(SpawnManager::GetClearedWaveCount(), 1);
        EXPECT_EQ(RscManager::GetResourceList(), c.afterWave);
    }
}

// Save files against what a hostile folder, a hand-edited file or a very long run can do: a linked
// level folder, a wave the level does not have, lists no level could fill, thousands of unknown
// perks, and an endless run that would otherwise leave a file per wave.
#include "support/EngineTest.hpp"
#include "support/LevelTest.hpp"

#include "engine/Log.hpp"
#include "engine/core/World.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/saves/GameSaveData.hpp"
#include "game/saves/TowerSaveManager.hpp"
#include "game/waves/SpawnManager.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Zelvorn;
namespace fs = std::filesystem;

namespace {

class SaveGuardTest : public testing_support::LevelTest {
protected:
    void Load(const std::string& scene = "level_1") {
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene, &error)) << error;
        RunFrames(3); // every manager has started
        ASSERT_TRUE(TowerSaveManager::Instance());
        ASSERT_TRUE(SpawnManager::instance);
    }
    std::string FileFor(int wave, int level = 1) {
        return TowerSaveManager::LevelFolder(level, 3) + "/wave_" + std::to_string(wave) + ".json";
    }
    // A save of the running level, changed by `edit` and written as the file for `wave`.
    void WriteEdited(int wave, const std::function<void(engine::Json&)>& edit) {
        ASSERT_TRUE(TowerSaveManager::SaveGame());
        const std::string saved = FileFor(SpawnManager::GetCurrentWaveIndex() + 2);
        engine::Json doc = engine::Json::parse(testing_support::ReadFile(saved));
        fs::remove(saved);
        doc["waveNumber"] = wave;
        edit(doc);
        std::ofstream(FileFor(wave), std::ios::binary) << doc.dump(2);
    }
    std::set<int> SavedWaves(int level) {
        const std::vector<int> waves = TowerSaveManager::GetAvailableWaveSaves(level, 3);
        return {waves.begin(), waves.end()};
    }
};

} // namespace

// Brindlemoor/level_1 linked to another folder: every wave's save is refused, nothing lands there,
// and the game says so once, not once per wave.
TEST_F(SaveGuardTest, ALinkedSaveFolderIsNotWrittenThroughAndSaidOnce) {
    Load();
    const fs::path elsewhere = testing_support::MakeTempDir("elsewhere");
    fs::remove_all(TowerSaveManager::SaveDirectory() + "/level_1");
    fs::create_directory_symlink(elsewhere, TowerSaveManager::SaveDirectory() + "/level_1");
    engine::LogCapture log;
    for (int wave = 0; wave < 3; ++wave) {
        SpawnManager::instance->currentWaveIdx = wave;
        EXPECT_FALSE(TowerSaveManager::SaveGame());
    }
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("is a link"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    fs::remove_all(elsewhere);
}

// A file for a wave past the level's last (+1, the won level's file) is refused as a whole before
// anything is applied, and set aside so that nothing offers it again.
TEST_F(SaveGuardTest, ASaveBeyondTheLevelsWavesIsRefusedBeforeAnythingIsApplied) {
    Load();
    const struct {
        int wave;
        int totalWaves; // as the file says
    } cases[] = {{12, 10}, {40, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wave);
        WriteEdited(c.wave, [&](engine::Json& doc) {
            doc["lives"] = 1;
            doc["resources"] = {9999, 99};
            doc["totalWaves"] = c.totalWaves;
        });
        GameControl::SetLife(14);
        RscManager::SetResourceList({77, 1});
        GameControl* level = GameControl::instance.get();
        engine::LogCapture log;
        EXPECT_FALSE(TowerSaveManager::LoadGame(1, c.wave));
        RunFrames(5);
        EXPECT_EQ(log.Count("beyond the level's 10 waves"), 1);
        EXPECT_EQ(GameControl::instance.get(), level); // not reloaded
        EXPECT_FALSE(TowerSaveManager::IsRestoring());
        EXPECT_EQ(GameControl::GetLife(), 14);
        EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{77, 1}));
        EXPECT_FALSE(fs::exists(FileFor(c.wave)));
        EXPECT_TRUE(fs::exists(FileFor(c.wave) + ".damaged"));
    }
    WriteEdited(11, [](engine::Json&) {}); // after the last of 10 waves: the won level's file
    EXPECT_TRUE(TowerSaveManager::LoadGame(1, 11));
}

TEST_F(SaveGuardTest, ASaveOfAnotherLevelIsNotAppliedToTheRunningOne) {
    Load();
    ASSERT_TRUE(TowerSaveManager::SaveGame());
    fs::create_directories(TowerSaveManager::LevelFolder(2, 3));
    fs::copy_file(FileFor(1), FileFor(1, 2));
    engine::LogCapture log;
    EXPECT_FALSE(TowerSaveManager::LoadGame(2, 1));
    EXPECT_EQ(log.Count("Level 2 is not the level running (1)"), 1);
    EXPECT_TRUE(fs::exists(FileFor(1, 2))); // a good file of its own level, left where it is
}

// Lists longer than any level could fill are refused before records are made of them.
TEST_F(SaveGuardTest, AListLongerThanALevelCanFillRefusesTheFile) {
    const struct {
        const char* key;
        std::size_t max;
        const char* item;
    } lists[] = {{"towers", GameSaveData::kMaxTowers, "{}"},
                 {"abilities", GameSaveData::kMaxAbilities, "{}"},
                 {"resources", GameSaveData::kMaxResources, "0"},
                 {"purchasedPerks", GameSaveData::kMaxPerks, "0"}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.key);
        for (std::size_t count : {list.max, list.max + 1}) {
            engine::Json doc = engine::Json::parse(GameSaveData{}.ToJson());
            doc[list.key] = engine::Json::array();
            for (std::size_t i = 0; i < count; ++i) doc[list.key].push_back(engine::Json::parse(list.item));
            std::string why;
            const bool read = GameSaveData::Parse(doc.dump(), "wave_2.json", why).has_value();
            EXPECT_EQ(read, count == list.max) << why;
            if (!read) {
                EXPECT_NE(why.find(std::string("'") + list.key + "' lists " + std::to_string(count)),
                          std::string::npos)
                    << why;
            }
        }
    }
}

TEST_F(SaveGuardTest, ThousandsOfUnknownPerksAreOneWarning) {
    Load();
    WriteEdited(3, [](engine::Json& doc) {
        doc["purchasedPerks"] = engine::Json::array();
        for (int i = 0; i < 5000; ++i) doc["purchasedPerks"].push_back(100000 + i);
    });
    engine::LogCapture log;
    ASSERT_TRUE(TowerSaveManager::LoadGame(1, 3));
    for (int i = 0; i < 600 && TowerSaveManager::IsRestoring(); ++i) RunFrames(1);
    ASSERT_FALSE(TowerSaveManager::IsRestoring());
    EXPECT_EQ(log.Count("the level has no such perk"), 1);
    EXPECT_TRUE(log.Contains("Saved perks 100000, 100001, 100002, 100003, 100004 and 4995 more refused"));
}

// Every cleared wave of an endless level writes a file; the level keeps those of the 20 waves saved
// last and of every 10th wave.
TEST_F(SaveGuardTest, AnEndlessRunOfThreeHundredWavesKeepsTheLatestTwentyAndEveryTenth) {
    Load("level_endless");
    ASSERT_TRUE(SpawnManager::IsEndlessMode());
    const int level = TowerSaveManager::GetCurrentLevelNumber();
    // Each save is the one written when wave idx is cleared, the generated waves before it too.
    SpawnManager& spawner = *SpawnManager::instance;
    for (int idx = 0; idx < 300; ++idx) {
        Wave cleared;
        cleared.waveIdx = idx;
        cleared.cleared = true;
        spawner.waveList = {cleared};
        spawner.currentWaveIdx = idx;
        ASSERT_TRUE(TowerSaveManager::SaveGame()) << "wave index " << idx;
    }
    std::set<int> expected;
    for (int wave = 282; wave <= 301; ++wave) expected.insert(wave); // files are numbered index + 2
    for (int wave = 10; wave <= 300; wave += TowerSaveManager::kEndlessKeepEvery) expected.insert(wave);
    EXPECT_EQ(SavedWaves(level), expected);
    EXPECT_LE(SavedWaves(level).size(), 50u);
}

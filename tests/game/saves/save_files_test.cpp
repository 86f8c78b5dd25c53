// The save records and the save folder without a level: the file's key order and round trip, older
// files, refused files, the wave list, the total of waves, file paths and level numbers.
#include "support/LevelTest.hpp"

#include "engine/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Files.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/GameSettings.hpp"
#include "game/saves/GameSaveData.hpp"
#include "game/saves/TowerSaveManager.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Zelvorn::GameSaveData;
using Zelvorn::GameSettings;
using Zelvorn::TowerSaveData;
using Zelvorn::TowerSaveManager;

namespace fs = std::filesystem;

namespace {

// Builds one in-memory record with a single tower and a single ability. Most fields get distinct
// values, so a field that is dropped or swapped in a round trip shows up. The level, wave and
// difficulty go into the content only. The caller picks the file name separately, which lets a
// test make the two disagree. The perk fields, abilityRsc and resume keep their defaults.
GameSaveData SampleSave(int level, int wave, int difficulty, int totalWaves = 10) {
    GameSaveData s;
    TowerSaveData t;
    t.prefabID = 3;
    t.position = {1.5f, 0.02f, -4};
    t.nodeID = 7;
    t.instanceID = 2;
    t.targetMode = 1;
    t.constructRemained = 0.75f;
    t.constructDuration = 2;
    t.constructState = 2;
    t.hp = 9.5f;
    t.sh = 1;
    t.level = 1;
    t.rotation = {0, 90, 0};
    t.targetingDir = 45;
    t.typeID = 3;
    s.towers.push_back(t);
    s.abilities.push_back({1, 3.25f});
    s.lastSaveTime = 61.5f;
    s.saveDateTime = "2026-12-24 10:00:00";
    s.userLogin = "corvaneth2";
    s.lives = 12;
    s.resources = {140, 3};
    s.levelNumber = level;
    s.waveNumber = wave;
    s.difficulty = difficulty;
    s.totalWaves = totalWaves;
    return s;
}

// An output stream does not create folders, so the parent is made first. The temporary stream
// closes at the end of its statement, so the whole text is on disk before a test reads it. An
// existing file is replaced.
void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The helpers take their folder from LevelFolder, so they write exactly where the manager looks,
// without going through its own save code.
class SaveFilesTest : public testing_support::LevelTest {
protected:
    std::string Folder(int level, int difficulty) { return TowerSaveManager::LevelFolder(level, difficulty); }
    // Spells the name out by hand, because GetSaveFilePath would also create the folders, and some
    // tests need them absent.
    std::string FileFor(int level, int wave, int difficulty) {
        return Folder(level, difficulty) + "/wave_" + std::to_string(wave) + ".json";
    }
    // File name and content carry the same wave here, which a file must satisfy to be listed.
    void WriteSave(int level, int wave, int difficulty, int totalWaves = 10) {
        WriteText(FileFor(level, wave, difficulty), SampleSave(level, wave, difficulty, totalWaves).ToJson());
    }
    // A larger secondsAgo means an older file. Setting the times explicitly keeps the order
    // certain even when two files are written within one clock tick.
    void SetWriteTime(const std::string& path, int secondsAgo) {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
    }
};

} // namespace

TEST_F(SaveFilesTest, AFileListsItsKeysInRecordOrderAndReadsBackTheSame) {
    const GameSaveData save = SampleSave(2, 5, 1);
    const std::string text = save.ToJson();
    const engine::Json doc = engine::Json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, _] : doc.items()) keys.push_back(key);
    // The comparison covers order as well as names: "towers" stands before "abilities", which a
    // document sorted by key would reverse.
    EXPECT_EQ(keys, (std::vector<std::string>{"towers", "abilities", "lastSaveTime", "saveDateTime",
                                              "userLogin", "lives", "resources", "levelNumber", "waveNumber",
                                              "difficulty", "totalWaves", "perkPoints", "purchasedPerks",
                                              "abilityRsc", "resume"}));
    std::vector<std::string> towerKeys;
    for (const auto& [key, _] : doc["towers"][0].items()) towerKeys.push_back(key);
    EXPECT_EQ(towerKeys,
              (std::vector<std::string>{"prefabID", "position", "nodeID", "instanceID", "targetMode",
                                        "constructRemained", "constructDuration", "constructState", "hp",
                                        "sh", "level", "rotation", "targetingDir", "typeID", "unit"}));
    // 0.02f widened to double is about 0.01999999955, so this matches only if the writer emits the
    // short decimal 0.02.
    EXPECT_EQ(doc["towers"][0]["position"], engine::Json::parse(R"({"x": 1.5, "y": 0.02, "z": -4.0})"));
    std::vector<std::string> abilityKeys;
    for (const auto& [key, _] : doc["abilities"][0].items()) abilityKeys.push_back(key);
    EXPECT_EQ(abilityKeys, (std::vector<std::string>{"instanceID", "currentCD", "useCount"}));

    std::string why;
    auto back = GameSaveData::Parse(text, "wave_5.json", why);
    ASSERT_TRUE(back) << why;
    // Comparing the second serialisation with the first checks every written field at once,
    // without needing an equality operator on the records.
    EXPECT_EQ(back->ToJson(), text);
    // Empty lists are written, as [] - and read back as lists.
    GameSaveData empty;
    EXPECT_NE(empty.ToJson().find("\"towers\": []"), std::string::npos);
    EXPECT_TRUE(GameSaveData::Parse(empty.ToJson(), "empty.json", why)) << why;
}

TEST_F(SaveFilesTest, AnOlderTowerRecordWithoutTheAddedFieldsReadsLevelZero) {
    // The tower here lacks level, rotation, targetingDir, typeID and unit, and the document lacks
    // the perk fields, abilityRsc and resume. Reading has to fill these in instead of refusing the
    // file.
    const std::string older =
        R"({"towers": [{"prefabID": 1, "position": {"x": 1, "y": 0, "z": 2}, "nodeID": 4,
        "instanceID": 0, "targetMode": 0, "constructRemained": 0, "constructDuration": 1, "constructState": 0,
        "hp": 10, "sh": 0}], "abilities": [], "lastSaveTime": 3, "saveDateTime": "2025-06-14 13:52:57",
        "userLogin": "corvaneth2", "lives": 20, "resources": [100], "levelNumber": 1, "waveNumber": 2,
        "difficulty": 3, "totalWaves": 10})";
    std::string why;
    auto save = GameSaveData::Parse(older, "older.json", why);
    ASSERT_TRUE(save) << why;
    ASSERT_EQ(save->towers.size(), 1u);
    EXPECT_EQ(save->towers[0].level, 0);
    // The default is -1 and not 0, so a record without the field stays distinct from one that says
    // 0.
    EXPECT_EQ(save->towers[0].typeID, -1);
    EXPECT_FLOAT_EQ(save->towers[0].targetingDir, 0);
    EXPECT_FLOAT_EQ(save->towers[0].hp, 10);
}

TEST_F(SaveFilesTest, TextThatIsNotASaveIsRefusedNamingTheFile) {
    const std::string good = SampleSave(1, 2, 3).ToJson();
    // The cases fail at different depths: the first two are not complete JSON, the third is JSON
    // but no object, and the next ones are objects with a missing list or a value of the wrong
    // type. Each has to end as an empty result with a reason, not as an exception.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not an object", "[1, 2, 3]"},
        {"no tower list", R"({"abilities": [], "resources": []})"},
        {"towers not a list", R"({"towers": {}, "abilities": [], "resources": []})"},
        {"hit points as text", R"({"towers": [{"hp": "full"}], "abilities": [], "resources": []})"},
        {"wave as a float", R"({"towers": [], "abilities": [], "resources": [], "waveNumber": 2.5})"},
        {"nested too deep", std::string(600, '[') + std::string(600, ']')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that the message of an earlier case cannot satisfy the check
        // on the file name.
        std::string why;
        EXPECT_FALSE(GameSaveData::Parse(c.text, "wave_2.json", why));
        EXPECT_NE(why.find("wave_2.json"), std::string::npos) << why;
    }
}

TEST_F(SaveFilesTest, TheWaveListTakesReadableNumberedFilesOfTheCurrentDifficultyInNumericOrder) {
    EXPECT_TRUE(TowerSaveManager::GetAvailableWaveSaves(1).empty()); // no folder at all
    // Written out of order on purpose. Sorting by name would put wave_10 before wave_2, while the
    // list must give 2, 3, 10.
    for (int wave : {10, 2, 3}) WriteSave(1, wave, 3);
    WriteSave(1, 7, 2);                                     // another difficulty
    WriteText(Folder(1, 3) + "/wave_x.json", "{}");         // no number
    WriteText(Folder(1, 3) + "/wave_5.json", "{\"tow");     // does not parse
    WriteText(Folder(1, 3) + "/wave_6.json.tmp-1-0", "{}"); // a write cut off
    WriteText(Folder(1, 3) + "/wave_-4.json", "{}");
    // Neither 8 nor 9 may be listed for this file.
    WriteText(FileFor(1, 8, 3), SampleSave(1, 9, 3).ToJson()); // its content names another wave

    GameSettings::Difficulty = 3;
    EXPECT_EQ(TowerSaveManager::GetAvailableWaveSaves(1), (std::vector<int>{2, 3, 10}));
    // An explicit difficulty takes the place of the setting for this call only; the check after it
    // makes sure the setting still reads 3.
    EXPECT_EQ(TowerSaveManager::GetAvailableWaveSaves(1, 2), (std::vector<int>{7}));
    EXPECT_EQ(GameSettings::Difficulty, 3);
    GameSettings::Difficulty = 2;
    EXPECT_EQ(TowerSaveManager::GetAvailableWaveSaves(1), (std::vector<int>{7}));
    EXPECT_TRUE(TowerSaveManager::GetAvailableWaveSaves(2).empty());
}

TEST_F(SaveFilesTest, TheTotalOfWavesComesFromTheLatestReadableFile) {
    fs::create_directories(Folder(1, 3));
    EXPECT_EQ(TowerSaveManager::GetTotalWavesForLevel(1, 3), 0); // a folder without wave files
    EXPECT_EQ(TowerSaveManager::GetTotalWavesForLevel(4, 1), 0); // no folder

    WriteSave(1, 2, 3, 10);
    WriteSave(1, 3, 3, 12);
    // Wave 2 is now 60 s old and wave 3 is 30 s old, so wave 3 is the latest and its 12 is the
    // answer.
    SetWriteTime(FileFor(1, 2, 3), 60);
    SetWriteTime(FileFor(1, 3, 3), 30);
    EXPECT_EQ(TowerSaveManager::GetTotalWavesForLevel(1, 3), 12);

    // Its write time is left at the present, which makes it newer than both readable files.
    WriteText(FileFor(1, 4, 3), "{\"towers\": [");
    EXPECT_EQ(TowerSaveManager::GetTotalWavesForLevel(1, 3), 12); // the newest does not read: the next one
    // By age the order is now wave 4 (unreadable), wave 2 (60 s), wave 3 (90 s). The answer
    // changes to wave 2's 10, which shows that the write time decides and not the wave number.
    SetWriteTime(FileFor(1, 3, 3), 90);
    EXPECT_EQ(TowerSaveManager::GetTotalWavesForLevel(1, 3), 10);
}

TEST_F(SaveFilesTest, AFilePathNeedsNumbersInRangeAndMakesItsFolders) {
    const std::string path = TowerSaveManager::GetSaveFilePath(2, 5, 1);
    EXPECT_EQ(path, dataDir.string() + "/Brindlemoor/level_2/difficulty_1/wave_5.json");
    EXPECT_TRUE(fs::is_directory(dataDir / "Brindlemoor/level_2/difficulty_1"));
    // Only the folders are made; the file itself appears when something is saved.
    EXPECT_FALSE(fs::exists(path));

    // Each row has exactly one number out of range. Zero and negative values are refused, as are
    // difficulty 4, level 10000 and wave 10001.
    const struct {
        int level, wave, difficulty;
    } refused[] = {{0, 2, 3}, {-1, 2, 3}, {1, 0, 3},     {1, -2, 3},
                   {1, 2, 0}, {1, 2, 4},  {10000, 2, 3}, {1, 10001, 3}};
    for (const auto& c : refused) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.wave) + "/" +
                     std::to_string(c.difficulty));
        EXPECT_EQ(TowerSaveManager::GetSaveFilePath(c.level, c.wave, c.difficulty), "");
    }
    // level_2 comes from the accepted call above; a refused number must not leave a folder such as
    // level_0 behind.
    EXPECT_EQ(fs::directory_iterator(dataDir / "Brindlemoor")->path().filename(),
              "level_2"); // nothing else made
}

TEST_F(SaveFilesTest, TheLevelNumberComesFromGameControlThenTheSceneName) {
    // A positive field wins over the scene name (level_2 with 5 gives 5), and 0 counts as not set
    // (level_12 gives 12). Without either source the answer is 1. The name's number must be whole
    // and in range, so level_3a does not read as 3 and level_99999 is not taken.
    const struct {
        const char* scene;
        int levelNumber; // GameControl's field; -1: no GameControl
        int expect;
    } cases[] = {
        {"level_7", -1, 7},      {"level_12", 0, 12}, {"level_x", -1, 1},
        {"level_", -1, 1},       {"Menu", -1, 1},     {"level_3a", -1, 1},
        {"level_endless", 4, 4}, {"level_2", 5, 5},   {"level_99999", -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        engine::SceneManager::CreateScene(c.scene);
        // Drops the GameControl of the previous row. Otherwise the 5 set for level_2 would still
        // answer for level_99999, which expects 1.
        Zelvorn::GameControl::ResetForTests();
        if (c.levelNumber >= 0)
            MakeGameControl([&](Zelvorn::GameControl& gc) { gc.levelNumber = c.levelNumber; });
        EXPECT_EQ(TowerSaveManager::GetCurrentLevelNumber(), c.expect);
    }
}

TEST_F(SaveFilesTest, ASaveFolderThatCannotHoldFilesIsOneWarningAndNoFolderAttempt) {
    // A plain file takes the folder's name, so no directory can be made there or below it.
    WriteText(dataDir.string() + "/Brindlemoor", "a file where the folder should be");
    engine::LogCapture log;
    // Asked twice: both calls must report the problem, but only one warning may reach the log.
    EXPECT_NE(TowerSaveManager::SaveDirectoryProblem(), "");
    EXPECT_NE(TowerSaveManager::SaveDirectoryProblem(), "");
    EXPECT_EQ(log.Count("plays without saving"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // The path still comes back, so an empty result keeps its meaning of numbers out of range.
    EXPECT_EQ(TowerSaveManager::GetSaveFilePath(1, 2, 3),
              dataDir.string() + "/Brindlemoor/level_1/difficulty_3/wave_2.json");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0); // no folder is attempted
}

// TowerSaveManager in the first level: the save written when a wave is cleared and its numbering,
// resuming from a file (towers, cooldowns, life, resources, waves), and the faults a save or a
// resume must not have: half-written files, perk-filtered amounts, doubled or lost towers, waves
// that start mid-restore, hostile or damaged files.
#include "support/LevelTest.hpp"

#include "engine/Log.hpp"
#include "engine/Random.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/Prefs.hpp"
#include "engine/io/Resources.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/saves/TowerSaveManager.hpp"
#include "game/ui/UIAbilityButton.hpp"
#include "game/units/Tower_DB.hpp"
#include "game/units/UnitTower.hpp"
#include "game/waves/SpawnManager.hpp"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace Zelvorn;
namespace fs = std::filesystem;

namespace {

constexpr int kCannon = 0; // two levels, upgrade time 1 s, 12 then 16 hit points

void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct EventLog {
    std::vector<int> lives;
    std::vector<std::vector<int>> rsc;
    void OnLifeChanged(int life) { lives.push_back(life); }
    void OnRscChanged(const std::vector<int>& list) { rsc.push_back(list); }
};

class TowerSaveLevelTest : public testing_support::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        ::Zelvorn::Zelvorn::onLifeChangedE.Add(&events, &EventLog::OnLifeChanged);
        ::Zelvorn::Zelvorn::onRscChangedE.Add(&events, &EventLog::OnRscChanged);
    }

    void Load(const std::string& scene = "level_1") {
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene, &error)) << error;
        RunFrames(3); // every manager has started
        ASSERT_TRUE(TowerSaveManager::Instance());
        ASSERT_TRUE(SpawnManager::instance);
    }

    SpawnManager& Spawner() { return *SpawnManager::instance; }
    std::vector<Wave>& Waves() { return SpawnManager::instance->waveList; }

    std::string FileFor(int wave, int level = 1, int difficulty = 3) {
        return TowerSaveManager::LevelFolder(level, difficulty) + "/wave_" + std::to_string(wave) + ".json";
    }
    GameSaveData ReadSave(int wave, int level = 1) {
        std::string why;
        auto save =
            GameSaveData::Parse(testing_support::ReadFile(FileFor(wave, level)), FileFor(wave, level), why);
        EXPECT_TRUE(save) << why;
        return save ? *save : GameSaveData{};
    }

    // Frames of 1/30 s, destroying every live creep of the waves in `kill`, until `done` holds.
    void RunKilling(const std::set<int>& kill, const std::function<bool()>& done, double seconds = 120) {
        const double end = engine::Time::time + seconds;
        while (!done() && engine::Time::time < end) {
            RunFrames(1, 1.0 / 30.0);
            std::vector<UnitCreep*> creeps;
            for (const auto& u : SpawnManager::GetActiveUnitList())
                if (auto* c = dynamic_cast<UnitCreep*>(u.get()); c && kill.count(c->waveIdx))
                    creeps.push_back(c);
            for (UnitCreep* c : creeps) c->Destroyed(false, false);
        }
        ASSERT_TRUE(done()) << "not reached in " << seconds << " s";
    }
    void StartWave() {
        const int next = Spawner().currentWaveIdx + 1;
        SpawnManager::Spawn();
        ASSERT_EQ(Spawner().currentWaveIdx, next);
    }
    void ClearWave(int idx) {
        RunKilling({idx}, [&] { return Waves()[idx].cleared; });
    }
    void WaitSpawned(int idx) {
        RunKilling({}, [&] { return Waves()[idx].spawned; });
    }

    // Starts the resume and runs frames until the level stands as saved.
    void Resume(int wave, int level = 1) {
        ASSERT_TRUE(TowerSaveManager::LoadGame(level, wave));
        for (int i = 0; i < 600 && TowerSaveManager::IsRestoring(); ++i) RunFrames(1);
        ASSERT_FALSE(TowerSaveManager::IsRestoring());
    }

    BuildPlatform* Maze() {
        for (BuildPlatform* p : engine::FindObjectsOfType<BuildPlatform>())
            if (p->gameObject().name == "Maze") return p;
        return nullptr;
    }
    UnitTower* Build(int prefabID, glm::vec3 at) {
        UnitTower* prefab = Tower_DB::GetPrefab(prefabID);
        BuildPlatform* pad = Maze();
        if (!prefab || !pad) return nullptr;
        return TowerManager::BuildTower(*prefab, pad, pad->GetNearestNodeID(at, 0), false);
    }
    std::vector<UnitTower*> Towers() {
        std::vector<UnitTower*> out;
        for (const auto& t : *TowerManager::GetActiveTowerList())
            if (t && !t->IsDestroyed()) out.push_back(t.get());
        return out;
    }

    // A save of the running level as a JSON document, changed by `edit` and written as the file for
    // `wave`.
    void WriteEdited(int wave, const std::function<void(engine::Json&)>& edit) {
        ASSERT_TRUE(TowerSaveManager::SaveGame());
        engine::Json doc =
            engine::Json::parse(testing_support::ReadFile(FileFor(SpawnManager::GetCurrentWaveIndex() + 2)));
        doc["waveNumber"] = wave;
        edit(doc);
        WriteAll(FileFor(wave), doc.dump(2));
    }

    // A private copy of the game's assets, where a test may add scenes; the level's file is read from it.
    fs::path CopyAssets() {
        const fs::path assets = dataDir / "assets";
        fs::copy(testing_support::SourceAssetsDir(), assets, fs::copy_options::recursive);
        engine::Resources::SetAssetsDir(assets.string());
        return assets;
    }

    EventLog events;
};

} // namespace

// ---- numbering ------------------------------------------------------------------------------------

TEST_F(TowerSaveLevelTest, ClearingWaveOneWritesWaveTwoAndItsResumeHasWaveTwoNext) {
    Load();
    StartWave();
    ClearWave(0);
    ASSERT_TRUE(fs::exists(FileFor(2)));
    EXPECT_EQ(fs::directory_iterator(TowerSaveManager::LevelFolder(1, 3))->path(), FileFor(2)); // alone
    const GameSaveData saved = ReadSave(2);
    EXPECT_EQ(saved.waveNumber, 2);
    EXPECT_EQ(saved.levelNumber, 1);
    EXPECT_EQ(saved.difficulty, 3);
    EXPECT_EQ(saved.totalWaves, 10);
    EXPECT_EQ(saved.resources, RscManager::GetResourceList()); // after the wave's rewards

    Resume(2);
    EXPECT_TRUE(Waves()[0].cleared);
    EXPECT_FALSE(Waves()[1].cleared);
    EXPECT_EQ(Spawner().currentWaveIdx, 0);
    // the count-down as it stood at the save (it once restarted from the level's start timer)
    const float countDown = saved.resume.timeToNextWave;
    EXPECT_LE(Spawner().timeToNextWave, countDown);
    EXPECT_GT(Spawner().timeToNextWave, countDown - 0.1f);
    RunSeconds(countDown + 0.1);
    EXPECT_EQ(Spawner().currentWaveIdx, 1); // wave 2 started by the count-down
}

// Waves called early: each wave cleared in order leaves its file, numbered by the first wave not yet
// cleared, and a resume starts there, so a wave started but not cleared is played again. (This test
// once expected the file for wave 4 alone, whose resume skipped wave 3 with its creeps and rewards.)
// A wave cleared while an earlier one still runs leaves no file of its own: it is in the earlier
// one's, as its rewards must not be paid twice.
TEST_F(TowerSaveLevelTest, WavesCalledEarlyEachLeaveTheirFileAndAResumeStartsAtTheFirstNotCleared) {
    Load();
    StartWave();
    ClearWave(0);
    StartWave();
    WaitSpawned(1);
    StartWave(); // wave 3 is out while wave 2 still walks
    WaitSpawned(2);
    ClearWave(1);
    ASSERT_TRUE(fs::exists(FileFor(3)));
    EXPECT_FALSE(fs::exists(FileFor(4)));
    EXPECT_EQ(ReadSave(3).waveNumber, 3);

    StartWave(); // wave 4 out while wave 3 walks; wave 4 cleared first
    WaitSpawned(3);
    ClearWave(3);
    EXPECT_FALSE(fs::exists(FileFor(4)));
    EXPECT_FALSE(fs::exists(FileFor(5)));
    ClearWave(2);
    EXPECT_TRUE(fs::exists(FileFor(5)));
    EXPECT_FALSE(fs::exists(FileFor(4)));

    Resume(3);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Waves()[i].cleared, i < 2) << "wave index " << i;
    EXPECT_EQ(Spawner().currentWaveIdx, 1);
    RunSeconds(Spawner().startTimer + 0.1);
    EXPECT_EQ(Spawner().currentWaveIdx, 2) << "wave 3, started but not cleared before the save, comes again";
}

TEST_F(TowerSaveLevelTest, TheSameSaveTwiceReplacesTheFileThroughASyncedRename) {
    Load();
    std::vector<std::string> synced;
    engine::Files::SetDirectorySyncObserverForTests([&](const std::string& dir) { synced.push_back(dir); });
    ASSERT_TRUE(TowerSaveManager::SaveGame());
    GameControl::SetLife(7);
    ASSERT_TRUE(TowerSaveManager::SaveGame());
    engine::Files::SetDirectorySyncObserverForTests(nullptr);

    EXPECT_EQ(ReadSave(1).lives, 7); // no wave started yet: the file of wave 1
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(TowerSaveManager::LevelFolder(1, 3)))
        files.push_back(e.path());
    EXPECT_EQ(files, std::vector<fs::path>{FileFor(1)}); // no temporary left beside it
    EXPECT_EQ(std::count(synced.begin(), synced.end(), TowerSaveManager::LevelFolder(1, 3)), 2);
}

TEST_F(TowerSaveLevelTest, AWriteCutOffBeforeItsRenameKeepsThePreviousFileWhole) {
    Load();
    ASSERT_TRUE(TowerSaveManager::SaveGame());
    const std::string before = testing_support::ReadFile(FileFor(1));
    GameControl::SetLife(3);
    engine::Files::SetFaultBeforeRenameForTests(true);
    engine::LogCapture log;
    EXPECT_FALSE(TowerSaveManager::SaveGame());
    engine::Files::SetFaultBeforeRenameForTests(false);
    EXPECT_EQ(log.Count("Error saving game: "), 1);
    EXPECT_EQ(testing_support::ReadFile(FileFor(1)), before);
}

TEST_F(TowerSaveLevelTest, ASaveCarriesTheLocalTimeAndTheLoginOfTheSettings) {
    Load();
    ASSERT_TRUE(TowerSaveManager::SaveGame());
    GameSaveData save = ReadSave(1);
    EXPECT_EQ(save.userLogin, "corvaneth2");
    ASSERT_TRUE(std::regex_match(save.saveDateTime, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
        << save.saveDateTime;
    std::tm tm{};
    ASSERT_TRUE(strptime(save.saveDateTime.c_str(), "%Y-%m-%d %H:%M:%S", &tm));
    tm.tm_isdst = -1;
    EXPECT_LE(std::fabs(std::difftime(std::time(nullptr), std::mktime(&tm))), 5.0);

    engine::Prefs::SetString(TowerSaveManager::kUserLoginKey, "wrenna");
    ASSERT_TRUE(TowerSaveManager::SaveGame());
    EXPECT_EQ(ReadSave(1).userLogin, "wrenna");
}

TEST_F(TowerSaveLevelTest, NothingIsSavedOnceTheLevelIsLost) {
    Load();
    GameControl::LostLife(1000);
    ASSERT_TRUE(GameControl::IsGameOver());
    EXPECT_FALSE(TowerSaveManager::SaveGame());
    EXPECT_FALSE(fs::exists(TowerSaveManager::LevelFolder(1, 3)));
}

// ---- resuming -------------------------------------------------------------------------------------

TEST_F(TowerSaveLevelTest, TowersComeBackAsSavedWithTheirConstructionLevelAndHitPoints) {
    Load();
    RscManager::SetResourceList({5000, 50});
    UnitTower* damaged = Build(kCannon, {-2.5f, 0, 2.5f});
    UnitTower* upgraded = Build(kCannon, {-2.5f, 0, 5.5f});
    UnitTower* upgrading = Build(kCannon, {-1.5f, 0, 2.5f});
    ASSERT_TRUE(damaged && upgraded && upgrading);
    RunSeconds(1.5); // built
    upgraded->Upgrade();
    RunSeconds(1.5); // level 1
    upgrading->Upgrade();
    RunSeconds(0.4); // 0.6 s of the upgrade to go
    damaged->hp = 3.5f;
    damaged->targetMode = Unit::_TargetMode::MostHP;
    ASSERT_EQ(upgraded->level, 1);
    ASSERT_TRUE(upgrading->isUpgrading);
    const float remained = upgrading->constructRemained;
    const glm::vec3 at[] = {damaged->GetPos(), upgraded->GetPos(), upgrading->GetPos()};
    ASSERT_TRUE(TowerSaveManager::SaveGame());

    Resume(1);
    std::vector<UnitTower*> towers = Towers();
    ASSERT_EQ(towers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(glm::distance(towers[i]->GetPos(), at[i]), 1e-4f) << i;
        EXPECT_EQ(towers[i]->buildPlatform.get(), Maze()) << i; // on the grid, as they stood
        EXPECT_TRUE(towers[i]->isLoadedFromSave) << i;
    }
    EXPECT_FLOAT_EQ(towers[0]->hp, 3.5f); // not healed to full
    EXPECT_EQ(towers[0]->targetMode, Unit::_TargetMode::MostHP);
    EXPECT_FALSE(towers[0]->InConstruction());
    EXPECT_EQ(towers[1]->level, 1);
    EXPECT_FLOAT_EQ(towers[1]->hp, 16);
    EXPECT_TRUE(towers[2]->isUpgrading);
    EXPECT_EQ(towers[2]->constructState, UnitTower::_ConstructState::Upgrade);
    EXPECT_EQ(towers[2]->level, 0);
    // a frame or so of the restore has run the construction on
    EXPECT_NEAR(towers[2]->constructRemained, remained, 0.1f);
    RunSeconds(1);
    EXPECT_EQ(towers[2]->level, 1); // the upgrade completes after the resume
    EXPECT_FALSE(towers[2]->isUpgrading);
}

TEST_F(TowerSaveLevelTest, CooldownsComeBackAndAnAbilityTheLevelLacksIsIgnoredQuietly) {
    Load();
    std::vector<Ability>& abilities = *AbilityManager::GetAbilityList();
    ASSERT_GE(abilities.size(), 2u);
    abilities[0].currentCD = 7.5f;
    abilities[1].currentCD = 0;
    WriteEdited(5, [](engine::Json& doc) {
        doc["abilities"].push_back({{"instanceID", 99}, {"currentCD", 4}});
    });
    abilities[0].currentCD = 0;

    engine::LogCapture log;
    Resume(5);
    EXPECT_NEAR((*AbilityManager::GetAbilityList())[0].currentCD, 7.5f, 0.2f);
    EXPECT_EQ(log.Count("99"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

// A resumed level keeps what the player spent: a use-limited ability keeps its uses, and the ability
// pool what was left of it (both once came back full). A file from before they were saved leaves
// both as the level starts them.
TEST_F(TowerSaveLevelTest, AbilityUsesAndThePoolComeBackAsSavedAndAnOlderFileLeavesThem) {
    Load();
    std::vector<Ability>& list = *AbilityManager::GetAbilityList();
    int limited = -1;
    for (std::size_t i = 0; i < list.size() && limited < 0; ++i)
        if (list[i].useLimit >= 2) limited = static_cast<int>(i);
    ASSERT_GE(limited, 0) << "the level has a use-limited ability";
    list[static_cast<std::size_t>(limited)].currentCD = 0; // off its opening cooldown
    ASSERT_TRUE(AbilityManager::ActivateAbility(limited, glm::vec3(0)));
    const int pool = AbilityManager::GetRsc();
    ASSERT_LT(pool, AbilityManager::GetRscCap());
    WriteEdited(5, [](engine::Json&) {});
    WriteEdited(6, [](engine::Json& doc) { // as files were written before
        doc.erase("abilityRsc");
        for (engine::Json& a : doc["abilities"]) a.erase("useCount");
    });

    struct Case {
        int wave;
        int uses, pool;
    };
    for (const Case c : {Case{5, 1, pool}, Case{6, 0, AbilityManager::GetRscCap()}}) {
        SCOPED_TRACE(c.wave);
        Resume(c.wave);
        RunFrames(1);
        const Ability& a = (*AbilityManager::GetAbilityList())[static_cast<std::size_t>(limited)];
        EXPECT_EQ(a.useCount, c.uses);
        EXPECT_EQ(AbilityManager::GetRsc(), c.pool);
        ASSERT_TRUE(UIAbilityButton::instance);
        EXPECT_EQ(UIAbilityButton::instance->abilityButtons[static_cast<std::size_t>(limited)].label->text,
                  a.GetUseLimitText());
    }
}

TEST_F(TowerSaveLevelTest, LifeAndResourcesAreSetAsSavedDespiteAGainPerkAndAnnouncedOnce) {
    Load();
    const int levelLife = GameControl::GetLife();
    RscManager::SetResourceList({321, 7});
    GameControl::SetLife(5); // below what the level starts with
    ASSERT_TRUE(TowerSaveManager::SaveGame());

    ASSERT_TRUE(TowerSaveManager::LoadGame(1, 1));
    RunFrames(2); // the level has reloaded; the restore waits
    int prosperity = -1;
    for (std::size_t i = 0; i < PerkManager::GetPerkList()->size(); ++i)
        if ((*PerkManager::GetPerkList())[i].prefabID == 12) prosperity = static_cast<int>(i); // gains +10%
    ASSERT_TRUE(PerkManager::PurchasePerk(prosperity));
    ASSERT_EQ(GameControl::GetLife(), levelLife);
    events = {};
    for (int i = 0; i < 100 && TowerSaveManager::IsRestoring(); ++i) RunFrames(1);

    EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{321, 7}));
    EXPECT_EQ(GameControl::GetLife(), 5);
    EXPECT_EQ(events.lives, std::vector<int>{5});
    EXPECT_EQ(events.rsc, (std::vector<std::vector<int>>{{321, 7}}));
    EXPECT_FALSE(GameControl::IsGameOver());
}

TEST_F(TowerSaveLevelTest, SavedLifeAboveTheCapIsClampedAndNoLifeIsRefused) {
    Load();
    const int levelLife = GameControl::GetLife();
    WriteEdited(3, [](engine::Json& doc) { doc["lives"] = 500; });
    WriteEdited(4, [](engine::Json& doc) { doc["lives"] = 0; });
    ASSERT_TRUE(TowerSaveManager::LoadGame(1, 3));
    RunFrames(2); // reloaded; the restore waits
    for (int i = 0; i < 100 && TowerSaveManager::IsRestoring(); ++i) RunFrames(1);
    EXPECT_EQ(GameControl::GetLife(), GameControl::GetLifeCap()); // the level's cap
    engine::LogCapture log;
    Resume(4);
    EXPECT_EQ(GameControl::GetLife(), levelLife); // the reloaded level's own
    EXPECT_EQ(log.Count("Saved life 0 refused"), 1);
    EXPECT_FALSE(GameControl::IsGameOver());
}

// The restore happens whole at the end of one step, as the save was written; until then no wave
// starts. The count-down comes back as it stood; a file from before it was saved gets the level's own.
TEST_F(TowerSaveLevelTest, NoWaveStartsUntilTheRestoreHasEndedAndTheCountDownComesBackAsSaved) {
    Load();
    for (float x : {-2.5f, -1.5f, -0.5f, 0.5f})
        for (float z : {2.5f, 5.5f}) ASSERT_TRUE(Build(kCannon, {x, 0, z}));
    StartWave();
    ClearWave(0);
    ASSERT_EQ(Towers().size(), 8u);
    RunFrames(1); // the save is written at the end of the step the wave was cleared in
    const engine::Json saved = engine::Json::parse(testing_support::ReadFile(FileFor(2)));
    const float countDown = saved["resume"]["timeToNextWave"].get<float>();
    ASSERT_GT(countDown, 0);
    ASSERT_NE(countDown, Spawner().startTimer);
    engine::Json older = saved; // as files were written before the exact resume
    older.erase("resume");
    for (engine::Json& t : older["towers"]) t.erase("unit");
    older["waveNumber"] = 3;
    WriteAll(FileFor(3), older.dump(2));

    struct Case {
        int wave;
        float countDown;
    };
    for (const Case c : {Case{2, countDown}, Case{3, Spawner().startTimer}}) {
        SCOPED_TRACE(c.wave);
        ASSERT_TRUE(TowerSaveManager::LoadGame(1, c.wave));
        int restoringFrames = 0;
        while (TowerSaveManager::IsRestoring() && restoringFrames < 100) {
            SpawnManager::Spawn(); // a player pressing the button mid-restore
            RunFrames(1);
            ++restoringFrames;
            if (!TowerSaveManager::IsRestoring()) break;
            EXPECT_LE(SpawnManager::GetTimeToNextWave(), 0) << "frame " << restoringFrames;
            EXPECT_TRUE(SpawnManager::GetActiveUnitList().empty()) << "frame " << restoringFrames;
            EXPECT_LE(Spawner().currentWaveIdx, 0) << "frame " << restoringFrames;
        }
        EXPECT_FALSE(TowerSaveManager::IsRestoring());
        EXPECT_EQ(Spawner().currentWaveIdx, c.wave - 2);
        EXPECT_TRUE(Spawner().enabled());
        EXPECT_TRUE(Spawner().readyToSpawn);
        // the count-down has run on for the rest of the frame the restore ended in, at most
        EXPECT_LE(SpawnManager::GetTimeToNextWave(), c.countDown);
        EXPECT_GT(SpawnManager::GetTimeToNextWave(), c.countDown - 0.1f);
        EXPECT_EQ(Towers().size(), 8u);
    }
}

// Each tower comes back with its cooldowns and effects as they stood, the random source where it
// stood, so the level plays on as it would have.
TEST_F(TowerSaveLevelTest, TowerCooldownsEffectsAndTheRandomSourceComeBackAsSaved) {
    Load();
    UnitTower* cannon = Build(kCannon, {-2.5f, 0, 2.5f});
    ASSERT_TRUE(cannon);
    RunSeconds(2); // built
    cannon->cooldown = 0.75f;
    Effect slow;
    slow.prefabID = 1234;
    slow.ID = 2;
    slow.duration = 4;
    slow.stats.cooldown = 1.5f;
    cannon->ApplyEffect(slow);
    ASSERT_EQ(cannon->allEffectList.size(), 1u);
    cannon->allEffectList[0].durationRemain = 3.5f; // half a second has run
    for (int i = 0; i < 7; ++i) engine::Random::value();
    const engine::Random::State random = engine::Random::GetState();
    ASSERT_TRUE(TowerSaveManager::SaveGame());
    const int wave = SpawnManager::GetCurrentWaveIndex() + 2;
    for (int i = 0; i < 5; ++i) engine::Random::value();

    Resume(wave);
    ASSERT_EQ(Towers().size(), 1u);
    const UnitTower& back = *Towers()[0];
    EXPECT_NEAR(back.cooldown, 0.75f, 0.1f); // it counts down from the restore on
    ASSERT_EQ(back.allEffectList.size(), 1u);
    EXPECT_EQ(back.allEffectList[0].ID, 2);
    EXPECT_NEAR(back.allEffectList[0].durationRemain, 3.5f, 0.1f);
    EXPECT_FLOAT_EQ(back.allEffectList[0].stats.cooldown, 1.5f);
    EXPECT_EQ(engine::Random::GetState().seed, random.seed);
    EXPECT_GE(engine::Random::GetState().draws, random.draws); // the steps since may have drawn
}

TEST_F(TowerSaveLevelTest, AFreePlacedTowerComesBackOnAPlatformOfItsOwn) {
    Load();
    WriteEdited(2, [](engine::Json& doc) {
        doc["towers"] = engine::Json::array();
        doc["towers"].push_back({{"prefabID", kCannon},
                                 {"position", {{"x", 30}, {"y", 0}, {"z", 30}}}, // off every platform
                                 {"nodeID", 0},
                                 {"instanceID", 4},
                                 {"targetMode", 0},
                                 {"constructRemained", 0},
                                 {"constructDuration", 1},
                                 {"constructState", 0},
                                 {"hp", 12},
                                 {"sh", 0}});
    });
    Resume(2);
    ASSERT_EQ(Towers().size(), 1u);
    UnitTower* tower = Towers()[0];
    ASSERT_TRUE(tower->buildPlatform);
    EXPECT_EQ(tower->buildPlatform->GetNode(0)->GetTower(), tower); // taken: nothing builds on it
    EXPECT_EQ(TowerSaveManager::FindPlatformAtPosition(tower->GetPos()), nullptr); // its own, not offered
}

TEST_F(TowerSaveLevelTest, RecordsThatNameNothingOrHoldNoSenseAreRefusedOneByOne) {
    Load();
    ASSERT_TRUE(Build(kCannon, {-2.5f, 0, 2.5f}));
    RunSeconds(1.5);
    ASSERT_TRUE(TowerSaveManager::SaveGame());
    const engine::Json good = engine::Json::parse(testing_support::ReadFile(FileFor(1)))["towers"][0];
    const struct {
        const char* what;
        std::function<void(engine::Json&)> spoil;
        const char* warning;
    } cases[] = {
        {"unknown template", [](engine::Json& t) { t["prefabID"] = 99; },
         "No prefab found in database for tower ID: 99"},
        {"huge position", [](engine::Json& t) { t["position"]["x"] = 1e30; },
         "position is not a finite point"},
        {"infinite hit points", [](engine::Json& t) { t["hp"] = "Infinity"; }, "hit points"},
        {"negative shield", [](engine::Json& t) { t["sh"] = -4; }, "hit points"},
        {"unknown node", [](engine::Json& t) { t["nodeID"] = 9999; }, "node 9999 names nothing"},
        {"negative node", [](engine::Json& t) { t["nodeID"] = -3; }, "node -3"},
        {"unknown state", [](engine::Json& t) { t["constructState"] = 7; }, "construction state 7"},
        {"unknown target mode", [](engine::Json& t) { t["targetMode"] = -1; }, "target mode -1"},
        {"endless construction", [](engine::Json& t) { t["constructRemained"] = 1e12; }, "construction time"},
    };
    int wave = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Json bad = good;
        c.spoil(bad);
        WriteEdited(wave, [&](engine::Json& doc) { doc["towers"] = engine::Json::array({bad, good}); });
        engine::LogCapture log;
        Resume(wave++);
        EXPECT_EQ(log.Count(c.warning), 1);
        EXPECT_EQ(Towers().size(), 1u); // the good record still stands
    }
    // Two records for one node: the second is refused.
    WriteEdited(wave, [&](engine::Json& doc) { doc["towers"] = engine::Json::array({good, good}); });
    engine::LogCapture log;
    Resume(wave);
    EXPECT_EQ(log.Count("holds another tower"), 1);
    EXPECT_EQ(Towers().size(), 1u);
}

TEST_F(TowerSaveLevelTest, OutOfRangeLevelContentsAreRefused) {
    Load();
    const std::vector<int> levelRsc = RscManager::GetResourceList();
    WriteEdited(6, [](engine::Json& doc) { doc["resources"] = {-5, 2}; });
    WriteEdited(40, [](engine::Json& doc) { doc["totalWaves"] = 40; }); // the level has 10
    RscManager::SetResourceList({77, 1});
    {
        engine::LogCapture log;
        Resume(6);
        EXPECT_EQ(log.Count("Saved resources -5, 2 refused"), 1);
        EXPECT_EQ(RscManager::GetResourceList(), levelRsc); // the level's own
        EXPECT_EQ(Spawner().currentWaveIdx, 4);
    }
    engine::LogCapture log;
    // Refused whole before the reload (it was resumed with its life and resources applied before).
    EXPECT_FALSE(TowerSaveManager::LoadGame(1, 40));
    EXPECT_EQ(log.Count("wave 40 is beyond the level's 10 waves"), 1);
    // A name and a content that disagree are not that save.
    WriteAll(FileFor(7), testing_support::ReadFile(FileFor(6)));
    EXPECT_FALSE(TowerSaveManager::LoadGame(1, 7));
    EXPECT_EQ(log.Count("waveNumber is 6, the file's name says 7"), 1);
}

TEST_F(TowerSaveLevelTest, AMissingFileChangesNothing) {
    Load();
    ASSERT_TRUE(Build(kCannon, {-2.5f, 0, 2.5f}));
    GameControl* level = GameControl::instance.get();
    engine::LogCapture log;
    EXPECT_FALSE(TowerSaveManager::LoadGame(1, 7));
    RunFrames(3);
    EXPECT_EQ(log.Count("No save file found for Level 1, Wave 7 on difficulty 3."), 1);
    EXPECT_EQ(GameControl::instance.get(), level); // not reloaded
    EXPECT_EQ(Towers().size(), 1u);
    EXPECT_FALSE(TowerSaveManager::IsRestoring());
}

TEST_F(TowerSaveLevelTest, ADamagedFileIsRefusedSetAsideAndTheLevelUntouched) {
    Load();
    ASSERT_TRUE(Build(kCannon, {-2.5f, 0, 2.5f}));
    ASSERT_TRUE(TowerSaveManager::SaveGame());
    const std::string text = testing_support::ReadFile(FileFor(1));
    WriteAll(FileFor(2), text.substr(0, text.size() / 2)); // truncated
    GameControl* level = GameControl::instance.get();

    engine::LogCapture log;
    EXPECT_FALSE(TowerSaveManager::LoadGame(1, 2));
    RunFrames(3);
    EXPECT_EQ(log.Count("Error initiating game load: " + FileFor(2)), 1);
    EXPECT_EQ(GameControl::instance.get(), level);
    EXPECT_EQ(Towers().size(), 1u);
    EXPECT_FALSE(fs::exists(FileFor(2)));
    EXPECT_EQ(testing_support::ReadFile(FileFor(2) + ".damaged"),
              text.substr(0, text.size() / 2)); // kept, never removed
    EXPECT_EQ(TowerSaveManager::GetAvailableWaveSaves(1), std::vector<int>{1});

    // A second damaged copy finds the name taken: it stays where it is.
    WriteAll(FileFor(2), "{");
    EXPECT_FALSE(TowerSaveManager::LoadGame(1, 2));
    EXPECT_EQ(testing_support::ReadFile(FileFor(2)), "{");
    EXPECT_EQ(testing_support::ReadFile(FileFor(2) + ".damaged"), text.substr(0, text.size() / 2));
}

TEST_F(TowerSaveLevelTest, TheLevelsOwnPlacedTowersGiveWayToTheSavedOnes) {
    // A level 3 that places a cannon on the maze.
    const fs::path assets = CopyAssets();
    engine::Json scene =
        engine::Json::parse(testing_support::ReadFile((assets / "scenes/level_1.json").string()));
    scene["objects"].push_back({{"prefab", "towers/Cannon"}, {"position", {-2.5, 0.02, 2.5}}});
    WriteAll((assets / "scenes/level_3.json").string(), scene.dump());

    Load("level_3");
    ASSERT_EQ(Towers().size(), 1u);
    UnitTower* placed = Towers()[0];
    ASSERT_TRUE(Build(kCannon, {0.5f, 0, 5.5f}));
    placed->Sell();
    RunSeconds(2);
    ASSERT_EQ(Towers().size(), 1u);
    ASSERT_TRUE(TowerSaveManager::SaveGame()); // the sold one is gone from the save
    ASSERT_EQ(ReadSave(1, 3).towers.size(), 1u);

    Resume(1, 3);
    ASSERT_EQ(Towers().size(), 1u); // the placed cannon does not come back
    RunFrames(5);
    EXPECT_EQ(Towers().size(), 1u);
    BuildPlatform* pad = Maze();
    int taken = 0;
    for (int i = 0; pad->GetNode(i); ++i) taken += pad->GetNode(i)->IsOccupied() ? 1 : 0;
    EXPECT_EQ(taken, 1);
}

TEST_F(TowerSaveLevelTest, AnEndlessLevelResumesWithItsGeneratedWavesInPlace) {
    // The first level made endless with the generator of the generated one, as level 9.
    const fs::path assets = CopyAssets();
    const auto spawner = [](engine::Json& scene) -> engine::Json& {
        for (engine::Json& obj : scene["objects"])
            if (obj.contains("components"))
                for (engine::Json& c : obj["components"])
                    if (c.value("type", "") == "SpawnManager") return c;
        throw std::runtime_error("no SpawnManager");
    };
    engine::Json generated =
        engine::Json::parse(testing_support::ReadFile((assets / "scenes/level_generated.json").string()));
    engine::Json scene =
        engine::Json::parse(testing_support::ReadFile((assets / "scenes/level_1.json").string()));
    spawner(scene)["endlessMode"] = true;
    spawner(scene)["generator"] = spawner(generated)["generator"];
    WriteAll((assets / "scenes/level_9.json").string(), scene.dump());

    Load("level_9");
    StartWave();
    ClearWave(0);
    ASSERT_TRUE(fs::exists(FileFor(2, 9)));
    engine::Json doc = engine::Json::parse(testing_support::ReadFile(FileFor(2, 9)));
    doc["waveNumber"] = 7;
    WriteAll(FileFor(7, 9), doc.dump());

    Resume(7, 9);
    EXPECT_EQ(Spawner().currentWaveIdx, 5);
    for (int idx = 0; idx <= 7; ++idx) {
        auto it =
            std::find_if(Waves().begin(), Waves().end(), [idx](const Wave& w) { return w.waveIdx == idx; });
        ASSERT_NE(it, Waves().end()) << "wave index " << idx;
        EXPECT_EQ(it->cleared, idx < 6) << "wave index " << idx;
    }
    RunSeconds(Spawner().startTimer + 0.1);
    EXPECT_EQ(Spawner().currentWaveIdx, 6);
    RunSeconds(3);
    bool seventh = false;
    for (const auto& u : SpawnManager::GetActiveUnitList())
        if (auto* c = dynamic_cast<UnitCreep*>(u.get())) seventh = seventh || c->waveIdx == 6;
    EXPECT_TRUE(seventh); // the creeps on the field are the seventh wave's
}

TEST_F(TowerSaveLevelTest, TheFileWrittenAfterTheLastWaveResumesAsAWonLevel) {
    Load();
    WriteEdited(11, [](engine::Json&) {});
    Resume(11);
    EXPECT_EQ(SpawnManager::GetClearedWaveCount(), 10);
    EXPECT_TRUE(GameControl::IsGameOver());
    EXPECT_TRUE(GameControl::HasPlayerWon());
}

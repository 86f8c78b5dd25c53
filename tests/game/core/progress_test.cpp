// Stored progress: what nothing stored reads as, lists saved shorter than before, saves that find
// nothing to write, the order of entries and counts, loads that meet missing or too many entries,
// and a won level whose progress the next process starts with.
#include "support/PerkFixture.hpp"

#include "engine/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/Prefs.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/TDSave.hpp"
#include "game/core/Zelvorn.hpp"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

using Zelvorn::GameControl;
using Zelvorn::PerkManager;
using Zelvorn::RscManager;
using Zelvorn::TDSave;
namespace Prefs = engine::Prefs;
namespace Files = engine::Files;

namespace {

class ProgressTest : public testing_support::PerkFixture {
protected:
    void SetUp() override {
        PerkFixture::SetUp();
        SetRscTypes({"Gold", "Mana"}, {true, false});
        std::vector<Perk> perks;
        for (int id = 10; id < 15; ++id) perks.push_back(MakePerk(id, PerkType::GainLife, EffType::Modifier));
        Zelvorn::Perk_DB::SetForTests(std::move(perks));
    }

    // What a new process holds before it loads anything; the store stays on disk.
    static void Restart() {
        GameControl::ResetForTests();
        RscManager::cachedList.clear();
        PerkManager::ResetForTests();
        Prefs::ResetForTests();
    }

    static std::string FileText() { return Files::ReadText(Prefs::FilePath()).value_or(""); }
};

TEST_F(ProgressTest, NothingStoredReadsAsEmptyListsAndZeroAndLeavesMemoryAsItIs) {
    EXPECT_TRUE(TDSave::LoadRsc().empty());
    EXPECT_TRUE(TDSave::LoadPerk().empty());
    EXPECT_EQ(TDSave::LoadPerkRsc(), 0);

    GameControl::highestLevelID = 2;
    RscManager::cachedList = {7, -1};
    for (bool storeExists : {false, true}) {
        SCOPED_TRACE(storeExists ? "a store holding only the volume" : "no store");
        if (storeExists) Prefs::SetFloat("Zelvorn_Volume_SFX", 0.5f);
        TDSave::LoadGeneralProgress();
        EXPECT_EQ(GameControl::highestLevelID, 2);
        EXPECT_EQ(RscManager::cachedList, (std::vector<int>{7, -1}));
        EXPECT_FALSE(PerkManager::cached);
    }
}

TEST_F(ProgressTest, ThreePerksSavedAfterFiveLeaveKeysThreeAndFourButLoadThree) {
    PerkManager::SetCachedProgress(1, {10, 11, 12, 13, 14});
    TDSave::SaveGeneralProgress();
    PerkManager::SetCachedProgress(1, {12, 11, 10});
    TDSave::SaveGeneralProgress();

    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Zelvorn_PerkID_3"), 13);
    EXPECT_EQ(Prefs::GetInt("Zelvorn_PerkID_4"), 14);
    EXPECT_EQ(Prefs::GetInt("Zelvorn_PerkCount"), 3);
    EXPECT_EQ(TDSave::LoadPerk(), (std::vector<int>{12, 11, 10}));
}

// A process that cached nothing (no carry-over, no perk manager) and reached a lower level than
// the one stored must not write over what an earlier run stored.
TEST_F(ProgressTest, ASaveWithNothingCachedLeavesTheStoredProgressAlone) {
    GameControl::highestLevelID = 3;
    RscManager::cachedList = {40, -1};
    PerkManager::SetCachedProgress(2, {10, 11});
    TDSave::SaveGeneralProgress();
    const std::string stored = FileText();
    ASSERT_NE(stored, "");

    Restart();
    GameControl::highestLevelID = 1;
    TDSave::SaveGeneralProgress();
    EXPECT_EQ(FileText(), stored);
    EXPECT_EQ(TDSave::LoadRsc(), (std::vector<int>{40, -1}));
    EXPECT_EQ(TDSave::LoadPerk(), (std::vector<int>{10, 11}));
    EXPECT_EQ(TDSave::LoadPerkRsc(), 2);
}

// Every write is a point where the game may be killed: after each one, a count on disk only ever
// promises entries that are on disk too, for a first save and for one that grows the lists.
TEST_F(ProgressTest, EntriesReachTheDiskBeforeTheCountThatPromisesThem) {
    std::vector<nlohmann::json> snapshots;
    Files::SetDirectorySyncObserverForTests(
        [&](const std::string&) { snapshots.push_back(nlohmann::json::parse(FileText())); });
    GameControl::highestLevelID = 1;
    RscManager::cachedList = {40, -1};
    PerkManager::SetCachedProgress(2, {10, 11});
    TDSave::SaveGeneralProgress();
    PerkManager::SetCachedProgress(3, {10, 11, 12, 13});
    TDSave::SaveGeneralProgress();
    Files::SetDirectorySyncObserverForTests(nullptr);

    ASSERT_GE(snapshots.size(), 10u);
    const std::pair<const char*, const char*> lists[] = {{"Zelvorn_RscCount", "Zelvorn_Rsc_"},
                                                         {"Zelvorn_PerkCount", "Zelvorn_PerkID_"}};
    for (std::size_t s = 0; s < snapshots.size(); ++s) {
        for (auto [countKey, prefix] : lists) {
            const int count = snapshots[s].value(countKey, 0);
            for (int i = 0; i < count; ++i)
                EXPECT_TRUE(snapshots[s].contains(prefix + std::to_string(i)))
                    << "write " << s << ": " << countKey << " " << count << " without entry " << i;
        }
    }
}

TEST_F(ProgressTest, LoadingStopsAtTheFirstMissingEntryAndAtMoreEntriesThanTheGameHolds) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> stored;
        std::vector<int> rsc, perks;
        int warnings;
    };
    const Case cases[] = {
        {"a resource entry missing", {{"Zelvorn_RscCount", 2}, {"Zelvorn_Rsc_0", 5}}, {5}, {}, 1},
        {"a perk entry missing",
         {{"Zelvorn_PerkCount", 3}, {"Zelvorn_PerkID_0", 12}, {"Zelvorn_PerkID_2", 14}},
         {},
         {12},
         1},
        {"more resource amounts than types",
         {{"Zelvorn_RscCount", 3}, {"Zelvorn_Rsc_0", 5}, {"Zelvorn_Rsc_1", 6}, {"Zelvorn_Rsc_2", 7}},
         {5, 6},
         {},
         1},
        {"more perks than the game has",
         {{"Zelvorn_PerkCount", 2000000000},
          {"Zelvorn_PerkID_0", 10},
          {"Zelvorn_PerkID_1", 11},
          {"Zelvorn_PerkID_2", 12},
          {"Zelvorn_PerkID_3", 13},
          {"Zelvorn_PerkID_4", 14},
          {"Zelvorn_PerkID_5", 15}},
         {},
         {10, 11, 12, 13, 14},
         1},
        {"a negative count", {{"Zelvorn_RscCount", -4}, {"Zelvorn_Rsc_0", 5}}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        for (const auto& [key, value] : c.stored) Prefs::SetInt(key, value);
        engine::LogCapture log;
        EXPECT_EQ(TDSave::LoadRsc(), c.rsc);
        EXPECT_EQ(TDSave::LoadPerk(), c.perks);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings);
    }
}

// The whole way: a lost level stores nothing; a won one stores what it cached, and a new process
// that loads it starts its next level with the carried gold, the points and the bought perk.
TEST_F(ProgressTest, AWonLevelsProgressReachesTheNextLevelOfTheNextProcess) {
    auto level = [&](const char* name, int id, std::vector<int> rsc, int points) {
        engine::SceneManager::CreateScene(name);
        MakeGameControl([=](GameControl& g) {
            g.levelID = id;
            g.rscGainOnWin = {20, 5};
            g.perkRscGainOnWin = 1;
        });
        MakeRscManager(std::move(rsc), [](RscManager& m) { m.carryOver = true; });
        StartPerkManager([=](PerkManager& m) {
            m.rsc = points;
            m.loadFromCache = true;
        });
    };
    level("level_1", 1, {100, 3}, 2);
    GameControl::LostLife(GameControl::GetLife());
    EXPECT_FALSE(Files::Exists(Prefs::FilePath()));

    level("level_1", 1, {100, 3}, 2);
    ASSERT_TRUE(Grant(12));
    GameControl::EndGame();
    ASSERT_TRUE(GameControl::HasPlayerWon());

    Restart();
    TDSave::LoadGeneralProgress();
    EXPECT_EQ(GameControl::GetHighestLevelID(), 1);
    EXPECT_EQ(RscManager::GetCachedList(), (std::vector<int>{120, -1}));
    EXPECT_EQ(PerkManager::GetCachedRsc(), 3);
    EXPECT_EQ(PerkManager::GetCachedPurchasedIDList(), std::vector<int>{12});

    level("level_2", 2, {0, 9}, 0);
    EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{120, 9}));
    EXPECT_EQ(PerkManager::GetRsc(), 3);
    EXPECT_TRUE(PerkManager::GetPerk(12)->IsPurchased());
}

TEST_F(ProgressTest, ThePerkManagerTakesItsStoredPointsOncePerProcess) {
    std::vector<int> announced;
    struct Hud {
        std::vector<int>* seen;
        void OnPerkRscChanged(int rsc) { seen->push_back(rsc); }
    } hud{&announced};
    Zelvorn::Zelvorn::onPerkRscChangedE.Add(&hud, &Hud::OnPerkRscChanged);
    StartPerkManager([](PerkManager& m) { m.rsc = 1; });
    Prefs::SetInt(TDSave::kPerkRsc, 7);
    PerkManager::Load();
    Prefs::SetInt(TDSave::kPerkRsc, 9);
    PerkManager::Load();
    EXPECT_EQ(PerkManager::GetRsc(), 7);
    EXPECT_EQ(announced, std::vector<int>{7});
    Zelvorn::Zelvorn::onPerkRscChangedE.Remove(&hud, &Hud::OnPerkRscChanged);
}

} // namespace

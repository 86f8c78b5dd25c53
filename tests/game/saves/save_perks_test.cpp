// Perks in a wave save file: the perks bought during a level and the perk points left come back
// when the level is resumed, without paying twice and without their one-off gains counting again;
// an older file without the perk fields and perk records that name nothing leave the perks alone.
#include "support/LevelTest.hpp"

#include "engine/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Serialize.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/saves/TowerSaveManager.hpp"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Zelvorn;

namespace {

// Perks of level_1's database, paid in perk points (the level starts with 2).
constexpr int kGoldRush = 1;      // costs 1, gains 100 gold once on purchase
constexpr int kLightningCall = 3; // costs 1, unlocks an ability
constexpr int kProsperity = 12;   // costs 2, +10% on every gain

struct PointLog {
    std::vector<int> points;
    void OnPoints(int p) { points.push_back(p); }
};

class SavePerksTest : public testing_support::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("level_1", &error)) << error;
        RunFrames(3); // every manager has started
        ASSERT_TRUE(TowerSaveManager::Instance());
        ASSERT_TRUE(PerkManager::IsEnabled());
        ASSERT_EQ(PerkManager::GetRsc(), 2);
    }

    std::string FileFor(int wave) {
        return TowerSaveManager::LevelFolder(1, 3) + "/wave_" + std::to_string(wave) + ".json";
    }
    void Buy(int prefabID) {
        std::vector<Perk>& list = *PerkManager::GetPerkList();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].prefabID == prefabID) {
                ASSERT_TRUE(PerkManager::PurchasePerk(static_cast<int>(i))) << prefabID;
                return;
            }
        FAIL() << "no perk " << prefabID;
    }
    bool Bought(int prefabID) {
        const Perk* p = PerkManager::GetPerk(prefabID);
        return p && p->IsPurchased();
    }
    // Rewrites the file for `wave` with `edit` applied to its document.
    void Edit(int wave, void (*edit)(engine::Json&)) {
        engine::Json doc = engine::Json::parse(testing_support::ReadFile(FileFor(wave)));
        edit(doc);
        std::ofstream(FileFor(wave), std::ios::binary) << doc.dump(2);
    }
    void Resume(int wave) {
        ASSERT_TRUE(TowerSaveManager::LoadGame(1, wave));
        for (int i = 0; i < 600 && TowerSaveManager::IsRestoring(); ++i) RunFrames(1);
        ASSERT_FALSE(TowerSaveManager::IsRestoring());
    }
};

} // namespace

TEST_F(SavePerksTest, PerksBoughtInTheLevelComeBackWithThePointsLeftAndNoGainTwice) {
    const std::size_t abilitiesBefore = AbilityManager::GetAbilityList()->size();
    PerkManager::GainRsc(5); // 7 points
    Buy(kGoldRush);
    Buy(kLightningCall);
    Buy(kProsperity);
    ASSERT_EQ(PerkManager::GetRsc(), 3);
    const std::vector<int> resources = RscManager::GetResourceList();
    ASSERT_TRUE(TowerSaveManager::SaveGame());

    std::string why;
    auto save = GameSaveData::Parse(testing_support::ReadFile(FileFor(1)), FileFor(1), why);
    ASSERT_TRUE(save) << why;
    EXPECT_EQ(save->perkPoints, 3);
    EXPECT_EQ(save->purchasedPerks, (std::vector<int>{kGoldRush, kLightningCall, kProsperity}));

    PointLog log;
    ::Zelvorn::Zelvorn::onPerkRscChangedE.Add(&log, &PointLog::OnPoints);
    Resume(1);
    for (int id : {kGoldRush, kLightningCall, kProsperity}) EXPECT_TRUE(Bought(id)) << id;
    EXPECT_EQ(PerkManager::GetRsc(), 3);                 // not the level's starting 2
    EXPECT_EQ(log.points, std::vector<int>{3});          // announced once
    EXPECT_EQ(RscManager::GetResourceList(), resources); // Gold Rush's 100 not paid out again
    EXPECT_EQ(AbilityManager::GetAbilityList()->size(), abilitiesBefore + 1);
    // Prosperity's +10% is in force after the restore, not reset by the level's own start-up.
    RscManager::GainRsc(std::vector<int>{100, 0});
    EXPECT_EQ(RscManager::GetResourceList()[0], resources[0] + 110);
    ::Zelvorn::Zelvorn::onPerkRscChangedE.Remove(&log, &PointLog::OnPoints);
}

TEST_F(SavePerksTest, AFileWithoutPerkFieldsOrWithPerksThatNameNothingLeavesThePerksAlone) {
    Buy(kGoldRush);
    ASSERT_TRUE(TowerSaveManager::SaveGame());

    // An older file: the reloaded level keeps its own points and buys nothing.
    Edit(1, [](engine::Json& doc) {
        doc.erase("perkPoints");
        doc.erase("purchasedPerks");
    });
    Resume(1);
    EXPECT_FALSE(Bought(kGoldRush));
    EXPECT_EQ(PerkManager::GetRsc(), 2);

    // Records that name nothing are refused (in one line, however many); the rest is restored.
    Buy(kGoldRush);
    ASSERT_TRUE(TowerSaveManager::SaveGame());
    Edit(1, [](engine::Json& doc) {
        doc["purchasedPerks"] = engine::Json::array({999, kGoldRush, -1});
        doc["perkPoints"] = 2000000000;
    });
    engine::LogCapture log;
    Resume(1);
    EXPECT_TRUE(Bought(kGoldRush));
    EXPECT_EQ(log.Count("Saved perks 999, -1 refused"), 1);
    EXPECT_EQ(log.Count("Saved perk points 2000000000 refused"), 1);
    EXPECT_EQ(PerkManager::GetRsc(), 2); // the reloaded level's own
}

// The first level with one seed and one fixed defence: buying the cannon damage perk at the start
// clears the first waves sooner than the same game without it.
#include "support/LevelTest.hpp"

#include "engine/Random.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/building/TowerManager.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/units/UnitTower.hpp"
#include "game/waves/SpawnManager.hpp"

#include <string>
#include <vector>

using namespace Zelvorn;

namespace {

constexpr int kWaves = 3;          // the first waves, all plain creeps
constexpr int kCannonPrefabID = 0; // what the damage perk sharpens
constexpr int kDamagePerkID = 0;   // "Sharper Shells": cannon damage x1.2
constexpr double kFrame = 1.0 / 30.0;

class Level1PerkTest : public testing_support::LevelTest {
protected:
    // Seconds from the level's load until each of the first waves is cleared; empty on failure.
    std::vector<double> ClearTimes(bool buyPerk) {
        engine::Random::Seed(77);
        std::string error;
        if (!engine::SceneManager::LoadSceneNow("level_1", &error)) {
            ADD_FAILURE() << error;
            return {};
        }
        RunFrames(3); // every manager has started, the perk manager's level start included
        // The level toughens its waves one by one; here the first ones keep their template's hit
        // points, which the two cannons clear.
        for (int w = 0; w < kWaves; ++w)
            for (SubWave& sub : SpawnManager::instance->waveList[w].subWaveList) sub.HP = 1;
        const double start = engine::Time::time;
        if (buyPerk) {
            int idx = -1;
            for (std::size_t i = 0; i < PerkManager::GetPerkList()->size(); ++i)
                if ((*PerkManager::GetPerkList())[i].prefabID == kDamagePerkID) idx = static_cast<int>(i);
            if (!PerkManager::PurchasePerk(idx)) {
                ADD_FAILURE() << "the damage perk could not be bought";
                return {};
            }
        }
        BuildCannons();

        std::vector<double> times(kWaves, -1);
        while (engine::Time::time - start < 300) {
            RunFrames(1, kFrame);
            const auto& waves = SpawnManager::instance->waveList;
            for (int w = 0; w < kWaves; ++w)
                if (times[w] < 0 && waves[w].cleared) times[w] = engine::Time::time - start;
            if (times.back() >= 0) break;
        }
        return times;
    }

    // Two cannons at the entry of the crossing platform, where both routes pass in reach, clear of
    // the way across it.
    void BuildCannons() {
        BuildPlatform* pad = nullptr;
        for (BuildPlatform* p : engine::FindObjectsOfType<BuildPlatform>())
            if (p->gameObject().name == "Maze") pad = p;
        ASSERT_NE(pad, nullptr);
        UnitTower* cannon = nullptr;
        for (const auto& ref : *TowerManager::GetBuildableList())
            if (ref && ref->prefabID == kCannonPrefabID) cannon = ref.get();
        ASSERT_NE(cannon, nullptr);
        for (const glm::vec3& at : {glm::vec3(-2.5f, 0, 2.5f), glm::vec3(-2.5f, 0, 5.5f)})
            ASSERT_NE(TowerManager::BuildTower(*cannon, pad, pad->GetNearestNodeID(at, 0), true), nullptr);
    }
};

} // namespace

TEST_F(Level1PerkTest, ADamagePerkBoughtAtTheStartClearsTheFirstWavesSooner) {
    const std::vector<double> plain = ClearTimes(false);
    TearDown(); // a fresh game for the second run
    SetUp();
    const std::vector<double> sharpened = ClearTimes(true);
    ASSERT_EQ(plain.size(), static_cast<std::size_t>(kWaves));
    ASSERT_EQ(sharpened.size(), static_cast<std::size_t>(kWaves));

    double plainSum = 0, sharpenedSum = 0;
    for (int w = 0; w < kWaves; ++w) {
        ASSERT_GE(plain[w], 0) << "wave " << w << " never cleared";
        ASSERT_GE(sharpened[w], 0) << "wave " << w << " never cleared";
        // A wave's last creep may walk a frame longer: the two games draw their random numbers in
        // different orders once the perk changes a fight, and creeps draw their sideways offsets.
        EXPECT_LE(sharpened[w], plain[w] + kFrame + 1e-6) << "wave " << w;
        plainSum += plain[w];
        sharpenedSum += sharpened[w];
    }
    EXPECT_LT(sharpenedSum, plainSum - 1.0)
        << "plain " << plainSum << " s, with the perk " << sharpenedSum << " s";
}

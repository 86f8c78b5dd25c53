// The shipped path levels played headless: with nothing shooting each is lost, life reaching 0
// once and never going below; with every creep destroyed as it appears the level is won and each
// wave pays its clearing reward once.
#include "scenario/LevelPlay.hpp"

#include "engine/Log.hpp"
#include "engine/core/World.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/Creep_DB.hpp"
#include "game/paths/Path.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/paths/WPSection.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

using namespace Zelvorn;

namespace {

struct LifeSequence {
    std::vector<int> values;
    void OnLifeChanged(int life) { values.push_back(life); }
};

class PathLevelTest : public scenario::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        ::Zelvorn::Zelvorn::onLifeChangedE.Add(&lives, &LifeSequence::OnLifeChanged);
    }

    LifeSequence lives;
};

// Direct damage of all its hit points, as an attack that empties them ends in the unit's destruction.
void Kill(UnitCreep& creep) {
    creep.sh = 0;
    creep.hp = 0;
    creep.Destroyed(true, true);
}

} // namespace

class EveryPathLevel : public PathLevelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryPathLevel, IsLostWhenNothingShoots) {
    LoadLevel(GetParam());
    int startLife = GameControl::GetLife();
    PlayUntilOver(900);
    ASSERT_TRUE(over) << "still running at " << engine::Time::time << " s";
    EXPECT_FALSE(won);
    EXPECT_EQ(life, 0);
    ASSERT_FALSE(lives.values.empty());
    EXPECT_EQ(std::count(lives.values.begin(), lives.values.end(), 0), 1);
    EXPECT_GE(*std::min_element(lives.values.begin(), lives.values.end()), 0);
    EXPECT_LT(lives.values.front(), startLife); // the first change is a creep at the destination
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, EveryPathLevel,
                         ::testing::Values("paths_plain", "paths_platform", "paths_branches",
                                           "paths_two_starts", "paths_bypass", "paths_loop",
                                           "paths_loop_warp", "paths_terrain"));

TEST_F(PathLevelTest, PlatformLevelIsWonWhenEveryCreepIsDestroyedAsItAppears) {
    LoadLevel("paths_platform");
    std::vector<Wave> authored = SpawnManager::instance->waveList;
    ASSERT_GE(authored.size(), 3u);
    std::vector<int> start = RscManager::GetResourceList();
    std::vector<float> winReward = GameControl::instance->rscGainOnWin;
    engine::LogCapture log;

    // Every creep on the field is hit for its whole hit points and shield; released creeps (a
    // splitting creep's) go the frame after they appear.
    int destroyed = 0;
    std::vector<int> creepRewards(start.size(), 0);
    PlayUntilOver(900, [&] {
        std::vector<engine::Ref<Unit>> live = SpawnManager::GetActiveUnitList(); // destruction edits it
        for (auto& ref : live) {
            UnitCreep* creep = ref ? ref->GetCreep() : nullptr;
            if (!creep || creep->IsDestroyed()) continue;
            for (std::size_t i = 0; i < creepRewards.size() && i < creep->rscGainOnDestroyed.size(); ++i)
                creepRewards[i] += creep->rscGainOnDestroyed[i];
            Kill(*creep);
            ++destroyed;
        }
    });

    ASSERT_TRUE(over) << "still running at " << engine::Time::time << " s";
    EXPECT_TRUE(won);
    EXPECT_GT(destroyed, 0);
    EXPECT_TRUE(lives.values.empty() || *std::min_element(lives.values.begin(), lives.values.end()) > 0);
    ASSERT_EQ(waves.size(), authored.size());
    for (const Wave& w : waves) EXPECT_TRUE(w.cleared) << "wave " << w.waveIdx;
    for (std::size_t i = 0; i < authored.size(); ++i) {
        std::string line = "Wave-" + std::to_string(i) + " cleared";
        EXPECT_EQ(log.Count(line), 1) << line;
    }

    // Holdings = start + creep rewards + each wave's reward once + the win reward.
    std::vector<int> expect = start;
    for (std::size_t i = 0; i < expect.size(); ++i) {
        float waves = 0;
        for (const Wave& w : authored) waves += i < w.rscGainOnCleared.size() ? w.rscGainOnCleared[i] : 0;
        float win = i < winReward.size() ? winReward[i] : 0;
        expect[i] += creepRewards[i] + static_cast<int>(waves) + static_cast<int>(win);
    }
    EXPECT_EQ(rsc, expect);
}

// Flying creeps cross the build platforms by air in the shipped levels, whether or not the level
// names search settings: on a platform a Bat walks the straight two-point bypass from its entry to
// its exit, never the ground route across the tiles.
TEST_F(PathLevelTest, FlyingCreepsCrossThePlatformsByAir) {
    for (const char* scene : {"paths_bypass", "level_1"}) {
        SCOPED_TRACE(scene);
        TearDown();
        SetUp();
        LoadLevel(scene);
        SpawnManager::instance->autoStart = false;
        RunFrames(3, 0.0);
        UnitCreep* bat = nullptr;
        for (auto& ref : Creep_DB::GetList(true))
            if (ref && ref->unitName == "Bat") bat = ref.get();
        ASSERT_NE(bat, nullptr);
        UnitCreep* c = SpawnManager::instance->SpawnUnit(
            *bat, 0, *SpawnManager::instance->pathList.at(0).get(), nullptr);
        ASSERT_TRUE(c && c->EnableBypass());

        int platformSteps = 0;
        float offLine = 0;
        for (int i = 0; i < 3000 && !c->IsDestroyed(); ++i) {
            engine::Engine::RunFrame(0.02);
            Path* p = c->path.get();
            WPSection* sec = p ? p->GetWpSec(c->wpIdx) : nullptr;
            if (!sec || !sec->isPlatform || c->IsDestroyed()) continue;
            EXPECT_EQ(c->subPath.size(), 2u) << "the bypass, not the tiles";
            if (c->subWpIdx != 1) continue; // still on its way to the entry
            ++platformSteps;
            const glm::vec3 a = sec->wpListBypass.front(), b = sec->wpListBypass.back();
            const glm::vec3 ab = b - a, pos = c->GetPos() - c->pathOffsetV;
            const float t = std::clamp(glm::dot(pos - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            offLine = std::max(offLine, glm::distance(pos, a + ab * t));
        }
        EXPECT_TRUE(c->IsDestroyed()) << "reached the destination";
        EXPECT_GT(platformSteps, 10);
        EXPECT_LT(offLine, 0.05f) << "straight across";
    }
}

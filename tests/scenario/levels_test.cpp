// The shipped kit levels: the authored ones are won by the built-in player on Hard with life lost
// and lost without it; every level draws the creeps' route from each start path and moves its
// decorations; the endless level's generated waves grow with the wave index and never end the level.
#include "support/LevelTest.hpp"
#include "support/RunBinary.hpp"

#include "app/Autoplay.hpp"
#include "engine/Random.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/LineRenderer.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/frontend/GameSettings.hpp"
#include "game/paths/Path.hpp"
#include "game/paths/PathIndicator.hpp"
#include "game/util/OscillateMove.hpp"
#include "game/util/OscillateRotate.hpp"
#include "game/util/RotateYAxis.hpp"
#include "game/util/UI_AnimateScale.hpp"
#include "game/util/UI_Flashing.hpp"
#include "game/waves/SpawnManager.hpp"

#include <regex>
#include <set>
#include <string>

using namespace Zelvorn;

namespace {

struct LifeLog {
    int last = -1;
    int lost = 0;
    void OnLifeChanged(int life) {
        if (last >= 0 && life < last) lost += last - life;
        last = life;
    }
};

class KitLevelTest : public testing_support::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Zelvorn::Zelvorn::onLifeChangedE.Add(&lives, &LifeLog::OnLifeChanged);
    }

    void Load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene, &error)) << error;
        ASSERT_TRUE(GameControl::instance);
        ASSERT_TRUE(SpawnManager::instance);
        lives.last = GameControl::GetLife();
    }

    // Frames of 1/30 s until the level is over or `seconds` of game time have passed. The state is
    // read at the render stage, before a won level's change to the menu takes the level away.
    void PlayUntilOver(double seconds) {
        engine::Engine::SetRenderHook([this] {
            if (!GameControl::instance) return;
            over = GameControl::IsGameOver();
            won = GameControl::HasPlayerWon();
            cleared = SpawnManager::GetClearedWaveCount();
        });
        const double end = engine::Time::time + seconds;
        while (!over && engine::Time::time < end) engine::Engine::RunFrame(1.0 / 30.0);
        engine::Engine::SetRenderHook(nullptr);
    }

    bool over = false, won = false;
    int cleared = 0;
    LifeLog lives;
};

} // namespace

// ---- the authored levels ------------------------------------------------------------------------

struct AuthoredLevel {
    const char* scene;
    int waves;
};

class AuthoredLevelTest : public KitLevelTest, public ::testing::WithParamInterface<AuthoredLevel> {};

TEST_P(AuthoredLevelTest, IsWonByTheBuiltInPlayerOnHardWithLifeLost) {
    GameSettings::Difficulty = 3;
    GameSettings::DifficultyMultiplier = 1.0f;
    engine::Random::Seed(6);
    Load(GetParam().scene);
    EXPECT_EQ(static_cast<int>(SpawnManager::instance->waveList.size()), GetParam().waves);
    engine::CreateObject("Autoplay")->AddComponent<app::Autoplay>();
    PlayUntilOver(1800);
    ASSERT_TRUE(over) << "still running at " << engine::Time::time << " s";
    EXPECT_TRUE(won) << "lost after " << cleared << " waves";
    EXPECT_EQ(cleared, GetParam().waves);
    EXPECT_GT(lives.lost, 0) << "the level never got through";
    std::cout << GetParam().scene << ": life lost " << lives.lost << "\n";
}

TEST_P(AuthoredLevelTest, IsLostWhenNothingShoots) {
    Load(GetParam().scene);
    PlayUntilOver(1800);
    ASSERT_TRUE(over) << "still running at " << engine::Time::time << " s";
    EXPECT_FALSE(won);
    EXPECT_LT(cleared, GetParam().waves);
}

INSTANTIATE_TEST_SUITE_P(Shipped, AuthoredLevelTest,
                         ::testing::Values(AuthoredLevel{"level_2", 12}, AuthoredLevel{"level_3", 15}),
                         [](const auto& info) { return std::string(info.param.scene); });

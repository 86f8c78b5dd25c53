// The level controller: life, its cap and regeneration, the end of the level, scene changes.
#include "engine/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "support/LevelTest.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using Zelvorn::GameControl;
using Zelvorn::RscManager;
using Hub = Zelvorn::Zelvorn;
using testing_support::LevelTest;

namespace {

// Records what the hub announces to the interface.
struct LifeHud {
    // Every announcement is kept in order, so a test checks how often life was announced as well
    // as the value.
    std::vector<int> lives;
    std::vector<std::string> messages;
    void OnLifeChanged(int life) { lives.push_back(life); }
    void OnPopupMessage(const std::string& msg) { messages.push_back(msg); }
};

class GameControlTest : public LevelTest {
protected:
    // The handlers are added before a test makes its controller. Tests that compare the whole list
    // rely on start-up announcing no life.
    void SetUp() override {
        LevelTest::SetUp();
        Hub::onLifeChangedE.Add(&hud, &LifeHud::OnLifeChanged);
        Hub::onPopupMessageE.Add(&hud, &LifeHud::OnPopupMessage);
    }

    // The fields are set before the controller starts up. With capLife left false the cap of 10
    // has no effect on gains.
    GameControl* MakeWithLife(int life, int lifeCap = 10, bool capLife = false) {
        return MakeGameControl([=](GameControl& gc) {
            gc.life = life;
            gc.lifeCap = lifeCap;
            gc.capLife = capLife;
        });
    }

    LifeHud hud;
};

} // namespace

TEST_F(GameControlTest, StartUpSetsTheInstanceThePoolAndTheHighestLevel) {
    GameControl* gc = MakeGameControl([](GameControl& g) { g.levelID = 3; });
    EXPECT_EQ(GameControl::instance.get(), gc);
    EXPECT_NE(engine::FindObjectOfType<Zelvorn::ObjectPoolManager>(), nullptr);
    // Start-up alone records the level as reached; the game need not have started or been won.
    EXPECT_EQ(GameControl::GetHighestLevelID(), 3);
    EXPECT_FALSE(GameControl::HasGameStarted());

    // The recorded level outlives the scene and its controller. Starting level 2 after level 3
    // keeps the maximum of the two.
    engine::SceneManager::CreateScene("level_2");
    MakeGameControl([](GameControl& g) { g.levelID = 2; });
    EXPECT_EQ(GameControl::GetHighestLevelID(), 3); // never lowered
}

TEST_F(GameControlTest, TheFirstFrameMatchesTheWinRewardsAndThenRestoresTheTimeScale) {
    // Stands for a scene entered while the previous one was paused.
    engine::Time::timeScale = 0;
    GameControl* shortList = MakeGameControl([](GameControl& g) { g.rscGainOnWin = {20}; });
    // The list is already matched to the two resources when start-up returns, before any frame:
    // the missing entry becomes 0.
    EXPECT_EQ(shortList->rscGainOnWin, (std::vector<float>{20, 0}));
    EXPECT_EQ(engine::Time::timeScale, 0); // the routine waits one frame first
    // The routine waits for a frame and not for game time, so it goes on even though the time
    // scale is 0.
    RunFrames(1);
    EXPECT_EQ(engine::Time::timeScale, 1);

    // A list that is too long is cut from the end, so the third reward is lost.
    GameControl* longList = MakeGameControl([](GameControl& g) { g.rscGainOnWin = {1, 2, 3}; });
    EXPECT_EQ(longList->rscGainOnWin, (std::vector<float>{1, 2}));
}

TEST_F(GameControlTest, StartGameBeginsPlay) {
    MakeGameControl();
    GameControl::StartGame();
    EXPECT_TRUE(GameControl::HasGameStarted());
    EXPECT_TRUE(GameControl::IsGamePlaying());
    EXPECT_FALSE(GameControl::IsGameOver());
}

TEST_F(GameControlTest, GainLifeRespectsTheCap) {
    struct Case {
        const char* name;
        bool capLife;
        int life, cap, gain;
        // The values expected to be announced; an empty list means no announcement and unchanged
        // life.
        std::vector<int> announced;
    };
    // With the cap on, life 8 of 10 and a gain of 5 give 10, and the 10 is what gets announced,
    // not 13. At the cap, or with a gain of 0, nothing is announced.
    const Case cases[] = {
        {"uncapped", false, 10, 10, 5, {15}},
        {"at the cap", true, 10, 10, 5, {}},
        {"larger than the gap", true, 8, 10, 5, {10}},
        {"within the gap", true, 8, 10, 1, {9}},
        {"zero", false, 8, 10, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one recorder, so it is emptied before each.
        hud.lives.clear();
        GameControl* gc = MakeWithLife(c.life, c.cap, c.capLife);
        GameControl::GainLife(c.gain);
        EXPECT_EQ(hud.lives, c.announced);
        EXPECT_EQ(gc->life, c.announced.empty() ? c.life : c.announced.back());
    }
}

TEST_F(GameControlTest, ModifyLifeCapMovesTheCapAndKeepsLifeWithinIt) {
    struct Case {
        const char* name;
        bool capLife;
        int life, cap, value;
        int expectLife, expectCap;
        bool announced;
    };
    // A positive value moves cap and life together: cap 10 and life 4 raised by 5 become 15 and 9.
    // A negative value moves the cap and only trims life above it: -3 takes life 10 to 7 but
    // leaves life 4 alone. With -15 the cap itself becomes -5 while life stops at 0.
    const Case cases[] = {
        {"lowering below life", true, 10, 10, -3, 7, 7, true},
        {"raising heals by the same amount", true, 4, 10, 5, 9, 15, true},
        {"lowering above life", true, 4, 10, -3, 4, 7, true},
        {"lowering below zero leaves life at 0", true, 4, 10, -15, 0, -5, true},
        {"cap off", false, 4, 10, 5, 4, 10, false},
        {"zero", true, 4, 10, 0, 4, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud.lives.clear();
        GameControl* gc = MakeWithLife(c.life, c.cap, c.capLife);
        GameControl::ModifyLifeCap(c.value);
        EXPECT_EQ(gc->life, c.expectLife);
        EXPECT_EQ(gc->lifeCap, c.expectCap);
        // An applied change is announced even when life stays the same, as when the cap drops from
        // 10 to 7 over a life of 4. With the cap off or a value of 0 there is no announcement.
        EXPECT_EQ(hud.lives, c.announced ? std::vector<int>{c.expectLife} : std::vector<int>{});
    }
}

TEST_F(GameControlTest, RegenerationGrantsOnlyOnceTheAccumulatorExceedsOne) {
    engine::Time::fixedDeltaTime = 0.25f; // one fixed step per 0.25 s frame, exact in binary
    GameControl* gc = MakeGameControl([](GameControl& g) {
        g.life = 5;
        g.regenLife = true;
        g.lifeRegen = 0.5f;
        g.lifeRegenMul = 1;
    });
    // The value is added to the multiplier of 1 and gives 2; it does not replace it.
    GameControl::ModifyLifeRegenMultiplier(1); // 0.5 x 2 x 0.25 = 0.25 per step

    // Four steps of 0.25 bring the accumulator to exactly 1. The grant needs more than 1, so life
    // stays at 5. The game has not been started, and regeneration runs all the same.
    RunFrames(4, 0.25);
    EXPECT_EQ(gc->life, 5);
    EXPECT_EQ(gc->lifeRegenCached, 1.0f);
    EXPECT_TRUE(hud.lives.empty());

    // The fifth step makes 1.25: one life is granted and 0.25 stays for the next one.
    RunFrames(1, 0.25);
    EXPECT_EQ(gc->life, 6);
    EXPECT_EQ(gc->lifeRegenCached, 0.25f);
    EXPECT_EQ(hud.lives, std::vector<int>{6});
}

TEST_F(GameControlTest, RegenerationPausesAtTheCap) {
    engine::Time::fixedDeltaTime = 0.25f;
    GameControl* gc = MakeGameControl([](GameControl& g) {
        // Life starts exactly at the cap, so there is no room for a grant at any step.
        g.life = g.lifeCap = 10;
        g.capLife = true;
        g.regenLife = true;
        g.lifeRegen = 3;
    });
    RunFrames(4, 0.25);
    EXPECT_EQ(gc->life, 10);
    // If the accumulator kept growing here, the next loss of life would be healed at once from the
    // stored amount.
    EXPECT_EQ(gc->lifeRegenCached, 0); // nothing is banked while full
}

TEST_F(GameControlTest, LosingMoreLifeThanLeftEndsTheGameAsALoss) {
    MakeRscManager({100, 0});
    GameControl* gc = MakeGameControl([](GameControl& g) {
        g.life = 3;
        // Rewards are set so that a payout on a loss would show in the resource list.
        g.rscGainOnWin = {50, 5};
    });
    GameControl::StartGame();
    // 3 - 5 would be -2; life stops at 0, and that 0 is what gets announced.
    GameControl::LostLife(5);

    EXPECT_EQ(gc->life, 0);
    EXPECT_EQ(hud.lives, std::vector<int>{0});
    EXPECT_TRUE(GameControl::IsGameOver());
    EXPECT_FALSE(GameControl::HasPlayerWon());
    EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{100, 0})); // no win reward
    // A loss requests no scene, unlike the win tested further down.
    EXPECT_EQ(engine::SceneManager::pendingScene(), "");
}

TEST_F(GameControlTest, LosingSomeLifeKeepsTheGameGoing) {
    GameControl* gc = MakeWithLife(10);
    GameControl::StartGame();
    // A loss of 0 is silent: the single entry expected below comes from the loss of 4.
    GameControl::LostLife(0);
    GameControl::LostLife(4);
    EXPECT_EQ(gc->life, 6);
    EXPECT_EQ(hud.lives, std::vector<int>{6});
    EXPECT_TRUE(GameControl::IsGamePlaying());
}

TEST_F(GameControlTest, AWinPaysTheRewardsBeforeCachingThemAndRequestsTheMenu) {
    // The resource list is cached for later levels only with carryOver on, so the test needs it to
    // see the order of paying and caching.
    MakeRscManager({100, 0}, [](RscManager& m) { m.carryOver = true; });
    MakeGameControl([](GameControl& g) {
        g.life = 4;
        g.rscGainOnWin = {20, 5};
    });
    GameControl::StartGame();
    // EndGame takes no result. Life above 0 at this moment makes it a win.
    GameControl::EndGame();

    EXPECT_TRUE(GameControl::IsGameOver());
    EXPECT_TRUE(GameControl::HasPlayerWon());
    EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{120, 5}));
    // The cached list already holds the reward: 100 + 20 and 0 + 5. Caching before paying would
    // carry over 100 and 0 and lose the reward for the next level.
    EXPECT_EQ(RscManager::GetCachedList(), (std::vector<int>{120, 5}));
    // The scene is only requested here; the controller and the resource manager are still there to
    // be read.
    EXPECT_EQ(engine::SceneManager::pendingScene(), "Menu");
}

TEST_F(GameControlTest, ASecondEndGameChangesNothing) {
    MakeRscManager({100, 0});
    GameControl* gc = MakeGameControl([](GameControl& g) { g.rscGainOnWin = {20, 5}; });
    GameControl::EndGame();
    gc->life = 0; // would now count as a loss
    // The first call fixes the result and pays once. A second payment would give 140 and 10.
    GameControl::EndGame();

    EXPECT_TRUE(GameControl::HasPlayerWon());
    EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{120, 5}));
}

TEST_F(GameControlTest, SceneChangesLogRequestTheirSceneAndRestoreTheTimeScale) {
    struct Case {
        // The three scene changes are static functions without arguments, so a plain function
        // pointer can hold each.
        void (*change)();
        const char* line;
        const char* scene;
    };
    const Case cases[] = {
        {&GameControl::RestartLevel, "Restart level", "level_8"},
        {&GameControl::NextLevel, "load next level", "level_9"},
        {&GameControl::MainMenu, "load main menu", "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // RestartLevel has no name field to read and requests the scene that is active, so the
        // scene's name is what the first case expects.
        engine::SceneManager::CreateScene("level_8"); // no shipped level of that name
        MakeGameControl([](GameControl& g) {
            g.nextLevelName = "level_9";
            g.mainMenuName = "Menu";
        });
        // A scene change from a paused game has to set the scale back to 1, or the next scene
        // would begin frozen.
        engine::Time::timeScale = 0;
        engine::LogCapture log;
        c.change();
        EXPECT_EQ(log.Count(c.line), 1);
        EXPECT_EQ(engine::SceneManager::pendingScene(), c.scene);
        EXPECT_EQ(engine::Time::timeScale, 1);
    }
}

TEST_F(GameControlTest, InvalidActionShowsTheCallersMessage) {
    MakeGameControl();
    GameControl::InvalidAction("Insufficient Resources");
    EXPECT_EQ(hud.messages, std::vector<std::string>{"Insufficient Resources"});
}

TEST_F(GameControlTest, ALevelSceneFileSetsUpTheControllerAndTheResourceManager) {
    auto assets = dataDir / "assets"; // removed with the data directory
    std::filesystem::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes" / "level_7.json") << R"({"objects": [
        {"name": "GameControl", "components": [{"type": "GameControl", "levelID": 7, "capLife": true,
            "life": 20, "lifeCap": 25, "rscGainOnWin": [5], "mainMenuName": "Menu"}]},
        {"name": "RscManager", "components": [{"type": "RscManager", "carryOver": true, "rscList": [40, 3]}]}
    ]})";
    engine::Resources::SetAssetsDir(assets.string());

    std::string error;
    // Loads the scene within the call instead of leaving a request pending. On failure the
    // loader's message becomes the test's output.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("level_7", &error)) << error;
    RunFrames(1);
    // Stops the test here if the file made no controller, as the instance is dereferenced below.
    ASSERT_TRUE(GameControl::instance);
    EXPECT_EQ(GameControl::GetHighestLevelID(), 7);
    EXPECT_EQ(GameControl::GetLife(), 20);
    EXPECT_EQ(GameControl::GetLifeCap(), 25);
    EXPECT_TRUE(GameControl::CapLife());
    // The file gives one reward; the second is added as 0, the same as for a controller made in
    // code.
    EXPECT_EQ(GameControl::instance->rscGainOnWin, (std::vector<float>{5, 0}));
    // carryOver is on, but no win in this test has cached a list, so the level's own rscList is
    // used.
    EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{40, 3}));
    EXPECT_TRUE(RscManager::instance->carryOver);
}

TEST_F(GameControlTest, ANegativeGainLosesLifeAndEndsTheLevelAtZero) {
    struct Case {
        const char* name;
        bool capLife;
        int life, gain;
        int expectLife;
        bool over;
    };
    // A negative gain acts as a loss, so it must get past the check that refuses gains at the cap.
    // The last case matters because the lowest int has no positive counterpart: negating it in int
    // would overflow.
    const Case cases[] = {
        {"some life left", false, 10, -4, 6, false},
        {"more than left", false, 3, -5, 0, true},
        {"at the cap", true, 10, -4, 6, false},
        {"the lowest int", false, 3, std::numeric_limits<int>::min(), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud.lives.clear();
        GameControl* gc = MakeWithLife(c.life, 10, c.capLife);
        GameControl::StartGame();
        GameControl::GainLife(c.gain);
        EXPECT_EQ(gc->life, c.expectLife);
        // Turning the gain into a loss must not announce twice, once for each path.
        EXPECT_EQ(hud.lives, std::vector<int>{c.expectLife});
        EXPECT_EQ(GameControl::IsGameOver(), c.over);
        EXPECT_FALSE(GameControl::HasPlayerWon());
    }
}

TEST_F(GameControlTest, LifeAndItsCapSaturateAtTheLimitsOfInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // The sum of 4,000,000,000 does not fit an int, whose largest value is 2,147,483,647. A
    // wrapped result would be negative and read as lost life.
    GameControl* gc = MakeWithLife(2'000'000'000);
    GameControl::GainLife(2'000'000'000);
    EXPECT_EQ(gc->life, kMax);

    gc = MakeWithLife(2'000'000'000, 2'000'000'000, true);
    // Cap and life both rise by the same amount, so each of the two sums needs its own limit.
    GameControl::ModifyLifeCap(2'000'000'000);
    EXPECT_EQ(gc->lifeCap, kMax);
    EXPECT_EQ(gc->life, kMax);
    GameControl::LostLife(-5); // a negative loss heals, within the limits as well
    EXPECT_EQ(gc->life, kMax);

    // The cap would reach -4,000,000,000 and stops at the lowest int. Life does not follow it
    // below 0.
    gc = MakeWithLife(4, -2'000'000'000, true);
    GameControl::ModifyLifeCap(-2'000'000'000);
    EXPECT_EQ(gc->lifeCap, kMin);
    EXPECT_EQ(gc->life, 0);
}

TEST_F(GameControlTest, AHugeOrInvalidRegenerationRateNeverTakesLife) {
    struct Case {
        const char* name;
        float rate;
        bool capLife;
        int expected;
    };
    // Converting an infinite, oversized or NaN float to int is undefined in C++, so the grant has
    // to be limited before it is converted.
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"infinite", inf, false, std::numeric_limits<int>::max()},
        {"huge", 1e30f, false, std::numeric_limits<int>::max()},
        {"infinite, capped", inf, true, 10},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::CreateScene("level_1"); // the last case's controller would regenerate too
        GameControl* gc = MakeGameControl([&](GameControl& g) {
            g.life = 5;
            g.capLife = c.capLife;
            g.regenLife = true;
            g.lifeRegen = c.rate;
        });
        GameControl::StartGame();
        RunFrames(5, 0.1);
        // Without a cap the huge rates fill life to the largest int, with one they stop at 10. A
        // NaN rate grants nothing and life stays at 5.
        EXPECT_EQ(gc->life, c.expected);
        EXPECT_FALSE(GameControl::IsGameOver());
        // Leaves out the NaN case, the only one that expects 5. In the others the accumulator must
        // stay finite, since an infinite one would never run down again.
        if (c.expected != 5) {
            EXPECT_TRUE(std::isfinite(gc->lifeRegenCached));
        }
    }
}

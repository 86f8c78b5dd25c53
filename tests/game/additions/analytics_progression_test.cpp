// AnalyticsProgression: starts and completions of the latest started wave, one failure on a loss,
// a failure when the player leaves a running level, the last wave's completion on a win at the
// latest when the scene ends, and the event strings.
#include "support/LevelTest.hpp"

#include "engine/core/World.hpp"
#include "engine/io/Analytics.hpp"
#include "game/additions/AnalyticsProgression.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/GameSettings.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Zelvorn;

namespace {

class AnalyticsProgressionTest : public testing_support::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        engine::Analytics::SetSink([this](const engine::AnalyticsEvent& e) {
            const char* status[] = {"?", "start", "complete", "fail"};
            events.push_back(std::string(status[static_cast<int>(e.status)]) + " " + e.progression01 + " " +
                             e.progression02 + " " + e.progression03);
        });
    }

    // A running level of `waves` waves in scene `scene` on Medium; nothing spawns, the test moves
    // the waves on.
    void MakeLevel(int waves, const char* scene = "level_3") {
        engine::SceneManager::CreateScene(scene);
        GameSettings::Difficulty = 2;
        auto sm = std::make_unique<SpawnManager>();
        sm->waveList.resize(waves);
        manager =
            static_cast<SpawnManager*>(engine::CreateObject("SpawnManager")->AddComponent(std::move(sm)));
        MakeRscManager({0, 0});
        control = MakeGameControl([](GameControl& g) { g.life = 5; });
        engine::CreateObject("Analytics")->AddComponent<AnalyticsProgression>();
        GameControl::StartGame();
        RunFrames(1);
    }
    void StartWave(int idx) {
        manager->currentWaveIdx = idx;
        RunFrames(1);
    }
    void ClearWave(int idx) {
        manager->waveList[idx].cleared = true;
        RunFrames(1);
    }

    SpawnManager* manager = nullptr;
    GameControl* control = nullptr;
    std::vector<std::string> events;
};

} // namespace

TEST_F(AnalyticsProgressionTest, OnlyTheLatestStartedWaveIsReportedStartedAndCompleted) {
    MakeLevel(5);
    EXPECT_TRUE(events.empty()) << "no wave has started";
    StartWave(0);
    ClearWave(0);
    RunFrames(3);
    StartWave(2);
    ClearWave(1); // cleared after a later wave started: not reported
    ClearWave(2);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "start Level_3 Wave_1 Difficulty_2", "complete Level_3 Wave_1 Difficulty_2",
                          "start Level_3 Wave_3 Difficulty_2", "complete Level_3 Wave_3 Difficulty_2"}));
}

TEST_F(AnalyticsProgressionTest, LosingDuringWave4SendsOneFailureForWave4) {
    MakeLevel(10);
    StartWave(3);
    events.clear();
    GameControl::LostLife(5);
    EXPECT_EQ(events.size(), 1u) << "sent at the loss, since a run may stop in that frame";
    RunFrames(5);
    engine::SceneManager::CreateScene("level_3"); // the restart from the load screen
    EXPECT_EQ(events, (std::vector<std::string>{"fail Level_3 Wave_4 Difficulty_2"}));
}

TEST_F(AnalyticsProgressionTest, LeavingARunningLevelFailsItsLatestStartedWave) {
    MakeLevel(10);
    StartWave(1);
    events.clear();
    engine::SceneManager::CreateScene("Menu");
    EXPECT_EQ(events, (std::vector<std::string>{"fail Level_3 Wave_2 Difficulty_2"}));

    events.clear();
    MakeLevel(10); // left before its first wave: a wave number of 0 is not sent
    engine::SceneManager::CreateScene("Menu");
    EXPECT_TRUE(events.empty());
}

// Sent at the win already, since a run may stop in that frame; the scene's end does not send it
// again, although the level controller has gone with the scene before this component.
TEST_F(AnalyticsProgressionTest, WinningSendsTheLastWavesCompletionOnce) {
    const std::string completion = "complete Level_3 Wave_10 Difficulty_2";
    for (bool clearSeenFirst : {true, false}) {
        SCOPED_TRACE(clearSeenFirst ? "the last clear seen in a frame" : "the win in the frame of the clear");
        events.clear();
        MakeLevel(10);
        StartWave(9);
        if (clearSeenFirst) ClearWave(9);
        GameControl::EndGame();
        EXPECT_EQ(std::count(events.begin(), events.end(), completion), 1);
        ASSERT_EQ(engine::SceneManager::pendingScene(), "Menu");
        RunFrames(1); // the won level's own way to the menu ends its scene
        EXPECT_EQ(std::count(events.begin(), events.end(), completion), 1);
        EXPECT_EQ(std::ranges::count_if(events, [](const std::string& e) { return e.starts_with("fail"); }),
                  0);
    }
}

TEST_F(AnalyticsProgressionTest, OutsideALevelSceneTheLevelIsMinusOne) {
    MakeLevel(3, "Sandbox");
    StartWave(0);
    EXPECT_EQ(events, (std::vector<std::string>{"start Level_-1 Wave_1 Difficulty_2"}));
    const std::pair<const char*, int> names[] = {
        {"level_12", 12}, {"level_", -1}, {"level_2b", -1}, {"Menu", -1}};
    for (auto [name, number] : names) EXPECT_EQ(AnalyticsProgression::LevelNumberOf(name), number) << name;
}

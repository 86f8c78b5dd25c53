// Subwave: the counter follows the running sum of the sub-wave delays, empties when the wave is
// spawned and gone, takes the highlight colour only for a listed wave and sub-wave, and turns itself
// off without a text.
#include "support/LevelTest.hpp"

#include "engine/Log.hpp"
#include "engine/ui/Text.hpp"
#include "game/additions/Subwave.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/waves/SpawnManager.hpp"

#include <memory>

using namespace Zelvorn;

namespace {

const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kRed{1, 0, 0, 1};

Wave WaveWithDelays(std::initializer_list<float> delays) {
    Wave w;
    w.subWaveList.clear();
    for (float d : delays) {
        SubWave s;
        s.delay = d;
        w.subWaveList.push_back(s);
    }
    return w;
}

class SubwaveTest : public testing_support::LevelTest {
protected:
    // A spawn manager holding `waves` (nothing spawns: the test drives the waves' counters) and the
    // counter on a white text.
    void MakeLevel(std::vector<Wave> waves, std::vector<HighlightCondition> highlights = {}) {
        auto sm = std::make_unique<SpawnManager>();
        sm->waveList = std::move(waves);
        manager =
            static_cast<SpawnManager*>(engine::CreateObject("SpawnManager")->AddComponent(std::move(sm)));
        engine::GameObject* obj = engine::CreateObject("SubwaveText");
        text = obj->AddComponent<engine::ui::Text>();
        text->color = kWhite;
        text->text = "authored";
        counter = obj->AddComponent<Subwave>();
        counter->highlightConditions = std::move(highlights);
        RunFrames(1, 0.0);
    }
    void StartWave(int number) {
        manager->waveList[number - 1].activeUnitCount = 3;
        ::Zelvorn::Zelvorn::OnNewWave(number);
    }

    SpawnManager* manager = nullptr;
    engine::ui::Text* text = nullptr;
    Subwave* counter = nullptr;
};

} // namespace

TEST_F(SubwaveTest, TheCounterFollowsTheRunningSumOfTheDelaysAndEmptiesWhenTheWaveIsGone) {
    MakeLevel({WaveWithDelays({0, 5, 5})});
    EXPECT_EQ(text->text, "") << "emptied at the first frame";
    StartWave(1);
    struct Step {
        double until; // game seconds since the wave started
        const char* shows;
    };
    const Step steps[] = {{0.5, "Subwave: 1"}, {4.9, "Subwave: 1"},  {5.1, "Subwave: 2"},
                          {9.9, "Subwave: 2"}, {10.1, "Subwave: 3"}, {30, "Subwave: 3"}};
    double elapsed = 0;
    for (const Step& s : steps) {
        RunSeconds(s.until - elapsed, 0.05);
        elapsed = s.until;
        EXPECT_EQ(text->text, s.shows) << "at " << s.until << " s";
    }
    // Spawned but creeps still walking: the counter stays.
    manager->waveList[0].spawned = true;
    RunFrames(2);
    EXPECT_EQ(text->text, "Subwave: 3");
    manager->waveList[0].activeUnitCount = 0;
    RunFrames(2);
    EXPECT_EQ(text->text, "");
}

TEST_F(SubwaveTest, OnlyTheListedWaveAndSubwaveTakeTheHighlightColour) {
    std::vector<Wave> waves(4, WaveWithDelays({0, 5}));
    MakeLevel(waves, {{4, 2}});
    struct Case {
        int wave;
        double at;
        const char* shows;
        glm::vec4 colour;
    };
    const Case cases[] = {
        {4, 1, "Subwave: 1", kWhite}, {4, 6, "Subwave: 2", kRed}, {2, 6, "Subwave: 2", kWhite}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wave " << c.wave << " at " << c.at << " s");
        StartWave(c.wave); // a new wave restarts the counter
        RunSeconds(c.at, 0.05);
        EXPECT_EQ(text->text, c.shows);
        EXPECT_EQ(text->color, c.colour);
    }
    // The end of the highlighted wave gives the text its own colour back.
    StartWave(4);
    RunSeconds(6, 0.05);
    manager->waveList[3].spawned = true;
    manager->waveList[3].activeUnitCount = 0;
    RunFrames(2);
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(text->color, kWhite);
}

TEST_F(SubwaveTest, AWaveBeyondTheListOrBeforeItsFirstDelayShowsNothing) {
    MakeLevel({WaveWithDelays({2, 1})});
    ::Zelvorn::Zelvorn::OnNewWave(2); // no such wave: the text stays as it is
    RunSeconds(1);
    EXPECT_EQ(text->text, "");
    StartWave(1);
    RunSeconds(1.5, 0.05);
    EXPECT_EQ(text->text, "") << "no sub-wave has started before the first delay";
    RunSeconds(1, 0.05);
    EXPECT_EQ(text->text, "Subwave: 1");
}

TEST_F(SubwaveTest, WithoutATextTheCounterLogsAnErrorAndTurnsItselfOff) {
    engine::LogCapture log;
    Subwave* counter = engine::CreateObject("NoText")->AddComponent<Subwave>();
    RunFrames(1, 0.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(counter->enabled());
    ::Zelvorn::Zelvorn::OnNewWave(1); // no longer listening, and nothing to write to
    RunFrames(2);
}

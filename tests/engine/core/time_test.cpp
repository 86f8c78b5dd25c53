// The frame clock: fixed steps per game second, the frame cap, and determinism across frame lengths.
#include "support/EngineTest.hpp"

#include "engine/Random.hpp"
#include "engine/runtime/EngineStatics.hpp"

#include <cmath>

using namespace engine;
using testing_support::EngineTest;

namespace {

// Looks at the clock from inside the fixed step. The walk and its hash condense a whole run into
// one number, so runs with different frame lengths can be compared.
class StepCounter : public Component {
    ENGINE_COMPONENT(StepCounter)
public:
    void FixedUpdate() override {
        ++steps;
        deltaSeen = Time::deltaTime;
        // a seeded random walk driven only by fixed steps
        position += Random::Range(-1.0f, 1.0f) * Time::deltaTime;
        // Folds in the position of each step, rounded to millionths, so a difference half-way
        // through a run shows even if the end positions agree. The unsigned arithmetic wraps on
        // overflow.
        hash = hash * 31u + static_cast<std::uint32_t>(std::lround(position * 1e6f));
    }
    int steps = 0;
    float deltaSeen = 0;
    float position = 0;
    std::uint32_t hash = 7;
};

using TimeTest = EngineTest;

} // namespace

TEST_F(TimeTest, FixedStepsFollowTheTimeScale) {
    struct Case {
        float timeScale;
        int expectedSteps;
    };
    // One real second at scale 2 is two game seconds, 2 / 0.02 = 100 steps; scale 0.5 gives 25 and
    // scale 0 none.
    for (Case c : {Case{1.0f, 50}, Case{2.0f, 100}, Case{4.0f, 200}, Case{0.0f, 0}, Case{0.5f, 25}}) {
        ResetAllForTests();
        SceneManager::CreateScene("Test");
        auto* counter = CreateObject("C")->AddComponent<StepCounter>();
        Time::timeScale = c.timeScale;
        RunFrames(60, 1.0 / 60.0); // one real second
        EXPECT_EQ(counter->steps, c.expectedSteps) << "time scale " << c.timeScale;
        // Without a step deltaSeen keeps its initial 0, so there is no length to check.
        if (c.expectedSteps > 0) {
            EXPECT_FLOAT_EQ(counter->deltaSeen, 0.02f) << "the step keeps its length";
        }
    }
}

TEST_F(TimeTest, AOneSecondFrameIsCappedToAThird) {
    auto* counter = CreateObject("C")->AddComponent<StepCounter>();
    RunFrames(1, 1.0);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 3.0f);
    EXPECT_EQ(counter->steps, 16); // floor((1/3) / 0.02)
    // The cap holds back game time only; the real clock counts the full second.
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup, 1.0f);
}

TEST_F(TimeTest, DeltaTimeInsideFixedUpdateIsTheFixedStep) {
    auto* counter = CreateObject("C")->AddComponent<StepCounter>();
    RunFrames(3, 0.05);
    EXPECT_FLOAT_EQ(counter->deltaSeen, 0.02f);
    // Outside the steps the same variable holds the frame's length again.
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
}

TEST_F(TimeTest, TenGameSecondsEndInTheSameStateWhateverTheFrameLength) {
    std::vector<std::uint32_t> hashes;
    for (double frame : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0}) {
        ResetAllForTests();
        SceneManager::CreateScene("Test");
        Random::Seed(1234);
        auto* counter = CreateObject("C")->AddComponent<StepCounter>();
        // Gives 300, 600 and 1440 frames. Rounding matters: truncation could lose a frame if the
        // quotient lands just below a whole number.
        long frames = std::lround(10.0 / frame);
        RunFrames(static_cast<int>(frames), frame);
        EXPECT_EQ(counter->steps, 500) << "frame " << frame;
        hashes.push_back(counter->hash);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[1], hashes[2]);
}

TEST_F(TimeTest, ChangingTheFixedStepLengthNeitherStallsNorBurstsTheSteps) {
    struct Case {
        float before, after;
        int stepsAfter; // over one more game second in 1/60 s frames
    };
    // One second holds 1 / 0.25 = 4 long steps or 1 / 0.02 = 50 short ones. The pair of equal
    // lengths is the control.
    for (Case c : {Case{0.02f, 0.25f, 4}, Case{0.25f, 0.02f, 50}, Case{0.02f, 0.02f, 50}}) {
        Time::ResetForTests();
        FrameClock clock;
        // Drives the clock by hand, without a scene: BeginFrame answers how many steps are due,
        // and each is begun and ended in turn.
        auto run = [&](int frames) {
            int steps = 0;
            for (int f = 0; f < frames; ++f) {
                int n = clock.BeginFrame(1.0 / 60.0);
                for (int i = 0; i < n; ++i, ++steps) {
                    clock.BeginFixedStep();
                    clock.EndFixedStep();
                }
            }
            return steps;
        };
        Time::fixedDeltaTime = c.before;
        run(120);
        const float lastStep = Time::fixedTime;
        Time::fixedDeltaTime = c.after;
        int steps = run(60);
        EXPECT_EQ(steps, c.stepsAfter) << c.before << " -> " << c.after;
        // The new steps follow on from the last old one: for 0.02 to 0.25, four steps move fixed
        // time on by exactly one second.
        EXPECT_NEAR(Time::fixedTime, lastStep + c.stepsAfter * c.after, 1e-4f)
            << c.before << " -> " << c.after;
    }
}

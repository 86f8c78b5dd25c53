// Waiting routines: each kind of wait, nesting, stopping, and death with their object.
#include "support/EngineTest.hpp"

#include "engine/runtime/EngineStatics.hpp"

#include <cmath>

using namespace engine;
using testing_support::EngineTest;

namespace {

// Checks how routines started on a component wait, nest, stop and end with their object. Host has
// no hooks and only gives the routines something to belong to. StartRoutine runs a body up to its
// first wait at once, and RunFrames then resumes it whenever its wait is over. The tests read the
// result from local flags and counters that the coroutines hold by reference, so those locals must
// live as long as the routines can run.
class Host : public Component {
    ENGINE_COMPONENT(Host)
};

using RoutineTest = EngineTest;

Routine WaitThen(Routine::Wait::Kind kind, float seconds, bool& done, std::function<bool()> pred = {}) {
    switch (kind) {
    case Routine::Wait::Kind::Frame: co_await NextFrame{}; break;
    case Routine::Wait::Kind::Step: co_await NextStep{}; break;
    case Routine::Wait::Kind::Scaled: co_await Seconds{seconds}; break;
    case Routine::Wait::Kind::Real: co_await RealSeconds{seconds}; break;
    case Routine::Wait::Kind::Until: co_await WaitUntil{std::move(pred)}; break;
    case Routine::Wait::Kind::None: break;
    }
    done = true;
}

} // namespace

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceAndResumesOnTheNextFrame) {
    Host* host = CreateObject("H")->AddComponent<Host>();
    bool done = false;
    host->StartRoutine(WaitThen(Routine::Wait::Kind::Frame, 0, done));
    EXPECT_FALSE(done);
    RunFrames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, ScaledSecondsStallAtTimeScaleZeroRealSecondsDoNot) {
    Host* host = CreateObject("H")->AddComponent<Host>();
    bool scaled = false, real = false;
    host->StartRoutine(WaitThen(Routine::Wait::Kind::Scaled, 0.5f, scaled));
    host->StartRoutine(WaitThen(Routine::Wait::Kind::Real, 0.5f, real));
    Time::timeScale = 0;
    // Sixty frames make one second of real time, twice what the real wait needs, while scaled time
    // stays at zero.
    RunFrames(60, 1.0 / 60.0);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::timeScale = 1;
    // Scaled time starts from zero here: 20 frames are 0.33 s, short of 0.5 s, and 12 more make
    // 0.53 s. The two frames beyond the needed 30 leave room for rounding.
    RunFrames(20, 1.0 / 60.0);
    EXPECT_FALSE(scaled);
    RunFrames(12, 1.0 / 60.0);
    EXPECT_TRUE(scaled);
}

// Game-time waits end on the step that reaches them, whatever the frames are: a spawn spacing or
// an ability delay lasts as many steps on a slow phone as on a fast tablet.
TEST_F(RoutineTest, GameTimeWaitsEndOnTheSameStepAtEveryFrameRate) {
    for (double fps : {30.0, 60.0, 144.0, 1000.0}) {
        SCOPED_TRACE(fps);
        engine::ResetAllForTests(); // a fresh clock for each rate
        SceneManager::CreateScene("Test");
        Host* host = CreateObject("H")->AddComponent<Host>();
        std::vector<std::int64_t> steps; // the step each wait ended on
        auto waits = [&]() -> Routine {
            co_await Seconds{0.3f};
            steps.push_back(Time::fixedStepCount);
            co_await NextStep{};
            steps.push_back(Time::fixedStepCount);
            co_await Seconds{0.05f}; // not a whole number of steps: ends on the step that passes it
            steps.push_back(Time::fixedStepCount);
        };
        host->StartRoutine(waits());
        RunFrames(static_cast<int>(fps), 1.0 / fps);
        EXPECT_EQ(steps, (std::vector<std::int64_t>{15, 16, 19}));
    }
}

// Late in a long game (here 2 000 s) the clock's float time no longer holds a step's length exactly; a game-time
// wait still spans the steps it spans at the start, so a game resumed from a save (whose clock
// starts again) waits as long as the game that wrote it.
TEST_F(RoutineTest, AGameTimeWaitSpansTheSameStepsLateInALongGame) {
    Host* host = CreateObject("H")->AddComponent<Host>();
    RunFrames(6000, 1.0 / 3.0); // 2 000 s of game time: 100 000 steps
    for (float wait : {0.3f, 0.05f, 1.5f}) {
        SCOPED_TRACE(wait);
        const std::int64_t from = Time::fixedStepCount;
        std::int64_t endedOn = -1;
        auto waits = [&]() -> Routine {
            co_await Seconds{wait};
            endedOn = Time::fixedStepCount;
        };
        host->StartRoutine(waits());
        RunFrames(6, 1.0 / 3.0); // 2 s
        EXPECT_EQ(endedOn - from, Time::StepsIn(wait));
        EXPECT_EQ(Time::StepsIn(wait), static_cast<std::int64_t>(std::ceil(wait / 0.02f - 1e-3)));
    }
}

TEST_F(RoutineTest, ANextStepWaitSitsOutFramesWithoutAStep) {
    Host* host = CreateObject("H")->AddComponent<Host>();
    bool done = false;
    host->StartRoutine(WaitThen(Routine::Wait::Kind::Step, 0, done));
    RunFrames(2, 0.008); // 16 ms of game time: no step yet
    EXPECT_FALSE(done);
    RunFrames(1, 0.008);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, WaitUntilResumesWhenThePredicateHolds) {
    Host* host = CreateObject("H")->AddComponent<Host>();
    bool flag = false, done = false;
    // The predicate refers to flag itself, so it sees the change made later in the test.
    host->StartRoutine(WaitThen(Routine::Wait::Kind::Until, 0, done, [&] { return flag; }));
    RunFrames(5);
    EXPECT_FALSE(done);
    flag = true;
    RunFrames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, AwaitingANestedRoutineContinuesWhenItEnds) {
    Host* host = CreateObject("H")->AddComponent<Host>();
    std::vector<std::string> trace;
    // These lambdas capture by reference, and their coroutines reach the captures through the
    // lambda object. They are therefore named locals, which outlive the routines, and not
    // temporaries.
    auto inner = [&]() -> Routine {
        trace.push_back("inner start");
        co_await NextFrame{};
        co_await NextFrame{};
        trace.push_back("inner end");
    };
    auto outer = [&]() -> Routine {
        trace.push_back("outer start");
        // The inner routine runs to its own first wait as part of starting the outer one, so both
        // start lines are there before any frame.
        co_await inner();
        trace.push_back("outer end");
    };
    host->StartRoutine(outer());
    EXPECT_EQ(trace, (std::vector<std::string>{"outer start", "inner start"}));
    RunFrames(1);
    EXPECT_EQ(trace.size(), 2u);
    // The inner routine ends in the second frame, and the outer one goes on in that same frame,
    // not one later.
    RunFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, StopAllRoutinesAndDestroyEndThemForGood) {
    Host* a = CreateObject("A")->AddComponent<Host>();
    Host* b = CreateObject("B")->AddComponent<Host>();
    int ticksA = 0, ticksB = 0;
    // This lambda captures nothing and takes its counter as a parameter, so one body serves both
    // hosts.
    auto ticker = [](int& n) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++n;
        }
    };
    RoutineId id = a->StartRoutine(ticker(ticksA));
    b->StartRoutine(ticker(ticksB));
    RunFrames(2);
    EXPECT_EQ(ticksA, 2);
    a->StopAllRoutines();
    EXPECT_FALSE(a->IsRoutineRunning(id));
    Destroy(&b->gameObject());
    RunFrames(3);
    EXPECT_EQ(ticksA, 2);
    EXPECT_EQ(ticksB, 3); // it still runs in the frame of Destroy, then never again
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnObjectIsNotResumedAgain) {
    Host* host = CreateObject("H")->AddComponent<Host>();
    int resumed = 0;
    auto selfDestruct = [&](Host& h) -> Routine {
        co_await NextFrame{};
        ++resumed;
        // The stop comes while the coroutine is still executing. It carries on to its next wait
        // and is left there, so the second count is never reached.
        h.gameObject().SetActive(false); // stops the routine that is running right now
        co_await NextFrame{};
        ++resumed;
    };
    host->StartRoutine(selfDestruct(*host));
    RunFrames(4);
    EXPECT_EQ(resumed, 1);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
    GameObject* go = CreateObject("H");
    Host* host = go->AddComponent<Host>();
    go->SetActive(false);
    LogCapture log;
    bool done = false;
    // An id of 0 means that no routine was started.
    EXPECT_EQ(host->StartRoutine(WaitThen(Routine::Wait::Kind::Frame, 0, done)), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(RoutineTest, AwaitingARoutineThatHasAlreadyEndedGoesOnAtOnce) {
    Host* host = CreateObject("H")->AddComponent<Host>();
    int innerRuns = 0;
    bool after = false;
    auto quick = [&]() -> Routine {
        ++innerRuns;
        co_return;
    };
    auto outer = [&](Routine ended) -> Routine {
        // The finished routine is moved into the awaiting one, which must see that it has ended
        // and go on without waiting for a frame.
        co_await std::move(ended);
        after = true;
    };
    Routine ended = quick();
    // Runs the routine by hand before anything awaits it; true means that it has reached its end.
    EXPECT_TRUE(ended.Advance());
    host->StartRoutine(outer(std::move(ended)));
    // No frame is run before this check, so the outer routine must have finished inside
    // StartRoutine.
    EXPECT_TRUE(after);
    EXPECT_EQ(innerRuns, 1);
}

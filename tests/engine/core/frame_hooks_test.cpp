// The frame loop passes over components whose type does not override a hook; the types that do,
// directly or through a base, must still be called, in object order.
#include "support/EngineTest.hpp"

#include <string>
#include <vector>

using namespace engine;
using testing_support::EngineTest;

namespace {

std::vector<std::string> calls;

class Plain : public Component {
    ENGINE_COMPONENT(Plain)
};

class Stepper : public Component {
    ENGINE_COMPONENT(Stepper)
public:
    void FixedUpdate() override { calls.push_back(gameObject().name + ".FixedUpdate"); }
};

// Overrides only LateUpdate itself and inherits Stepper's FixedUpdate.
class LateStepper : public Stepper {
    ENGINE_COMPONENT(LateStepper)
public:
    void LateUpdate() override { calls.push_back(gameObject().name + ".LateUpdate"); }
};

class Ticker : public Component {
    ENGINE_COMPONENT(Ticker)
public:
    void Update() override { calls.push_back(gameObject().name + ".Update"); }
};

Routine EveryFrame(std::string name) {
    for (;;) {
        co_await NextFrame{};
        calls.push_back(name + ".routine");
    }
}

class FrameHooksTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
};

} // namespace

TEST_F(FrameHooksTest, EachTypeNamesTheHooksItOrItsBasesOverride) {
    struct Case {
        const char* type;
        unsigned hooks;
        unsigned expected;
    };
    const Case cases[] = {
        {"Plain", Plain().frameHooks(), 0u},
        {"Stepper", Stepper().frameHooks(), detail::HookFixedUpdate},
        {"LateStepper", LateStepper().frameHooks(), detail::HookFixedUpdate | detail::HookLateUpdate},
        {"Ticker", Ticker().frameHooks(), detail::HookUpdate},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hooks, c.expected) << c.type;
}

TEST_F(FrameHooksTest, HooksAddedLaterToAnObjectAndRoutinesOnHooklessOnesStillRun) {
    GameObject* a = CreateObject("a");
    a->AddComponent<Plain>();
    GameObject* b = CreateObject("b");
    b->AddComponent<LateStepper>();
    RunFrames(1, 0.02);
    a->AddComponent<Ticker>(); // the object had no Update until now
    a->AddComponent<Plain>()->StartRoutine(EveryFrame("a"));
    calls.clear();
    RunFrames(1, 0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.FixedUpdate", "a.Update", "a.routine", "b.LateUpdate"}));
}

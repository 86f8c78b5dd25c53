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

// Switches the objects of `wake` on and those of `sleep` off from its Update, once.
class Switcher : public Component {
    ENGINE_COMPONENT(Switcher)
public:
    std::vector<GameObject*> wake, sleep;
    void Update() override {
        calls.push_back(gameObject().name + ".Update");
        for (GameObject* o : wake) o->SetActive(true);
        for (GameObject* o : sleep) o->SetActive(false);
        wake.clear();
        sleep.clear();
    }
};

// Moves `mover` under `parent` from its Update, once.
class Mover : public Component {
    ENGINE_COMPONENT(Mover)
public:
    GameObject* moved = nullptr;
    Transform* parent = nullptr;
    void Update() override {
        calls.push_back(gameObject().name + ".Update");
        if (moved) moved->transform().SetParent(parent, false);
        moved = nullptr;
    }
};

Routine OneFrame(std::string name) {
    co_await NextFrame{};
    calls.push_back(name + ".routine");
}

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

TEST_F(FrameHooksTest, AnObjectMovedIntoAHooklessSceneStillRuns) {
    GameObject* kept = CreateObject("kept");
    kept->AddComponent<Ticker>();
    DontDestroyOnLoad(*kept);
    SceneManager::CreateScene("Next"); // moves it into the scene of kept objects, new and empty
    calls.clear();
    RunFrames(1, 0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept.Update"}));
}

// The passes keep lists of the objects with work, dropping the inactive and those whose routines
// ended; an object that gets work again, before or after the one being run, must run as before.
TEST_F(FrameHooksTest, ObjectsSwitchedBackOnOrGivenRoutinesAgainRunInSceneOrder) {
    GameObject* a = CreateObject("a");
    a->AddComponent<Ticker>();
    GameObject* b = CreateObject("b");
    auto* switcher = b->AddComponent<Switcher>();
    GameObject* c = CreateObject("c");
    c->AddComponent<Ticker>();
    GameObject* d = CreateObject("d");
    d->AddComponent<Plain>()->StartRoutine(OneFrame("d"));
    RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "d.routine"}));

    a->SetActive(false);
    c->SetActive(false);
    calls.clear();
    RunFrames(1); // both inactive, and d's routine has ended
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Update"}));

    // During b's Update: a (before it) waits for the next frame, c (after it) runs in this one.
    switcher->wake = {a, c};
    d->GetComponent<Plain>()->StartRoutine(OneFrame("d"));
    calls.clear();
    RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Update", "c.Update", "d.routine"}));
    calls.clear();
    RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));

    // Switched off and on again within one pass, after its place was passed: not run twice.
    switcher->sleep = {a};
    switcher->wake = {a};
    calls.clear();
    RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));
}

TEST_F(FrameHooksTest, AParentSwitchedOnOrAChildMovedUnderAnActiveParentRunsAgain) {
    GameObject* parent = CreateObject("parent");
    GameObject* child = CreateObject("child", &parent->transform());
    child->AddComponent<Ticker>();
    GameObject* loose = CreateObject("loose", &parent->transform());
    loose->AddComponent<Ticker>();
    RunFrames(1);
    parent->SetActive(false);
    RunFrames(1);
    GameObject* other = CreateObject("other");
    loose->transform().SetParent(&other->transform(), false);
    calls.clear();
    RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"loose.Update"}));
    parent->SetActive(true);
    calls.clear();
    RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"child.Update", "loose.Update"}));
}

TEST_F(FrameHooksTest, AnObjectMovedToTheKeptSceneDuringAPassRunsOnceThere) {
    GameObject* kept = CreateObject("kept");
    kept->AddComponent<Ticker>();
    DontDestroyOnLoad(*kept);
    SceneManager::CreateScene("Level");
    GameObject* a = CreateObject("a");
    auto* mover = a->AddComponent<Mover>();
    GameObject* b = CreateObject("b");
    b->AddComponent<Ticker>();
    CreateObject("c")->AddComponent<Ticker>();
    RunFrames(1);
    mover->moved = b; // out of the level's scene, which closes up behind it
    mover->parent = &kept->transform();
    calls.clear();
    RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "c.Update", "kept.Update", "b.Update"}));
}

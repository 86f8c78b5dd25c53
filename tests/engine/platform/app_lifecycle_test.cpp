// The app sent to the background and back: SDL's lifecycle events, read from its event queue as the
// window reads them, reach every active and enabled component through OnApplicationPause at the
// start of the next frame, before its fixed steps.
#include "engine/Input.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/SdlInput.hpp"
#include "support/EngineTest.hpp"

#include <SDL.h>
#include <string>
#include <vector>

using namespace engine;
using testing_support::EngineTest;

namespace {

std::vector<std::string> appPauseCalls;

class PauseListener : public Component {
    ENGINE_COMPONENT(PauseListener)
public:
    std::string label = "l";
    template <class Ar> void Fields(Ar& ar) { ar("label", label); }
    void OnApplicationPause(bool paused) override {
        appPauseCalls.push_back(label + (paused ? ".background" : ".foreground"));
    }
    void FixedUpdate() override { appPauseCalls.push_back(label + ".step"); }
};

PauseListener* AddListener(const std::string& label) {
    auto l = std::make_unique<PauseListener>();
    l->label = label;
    return static_cast<PauseListener*>(CreateObject(label)->AddComponent(std::move(l)));
}

class AppLifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        appPauseCalls.clear();
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        EngineTest::TearDown();
    }
    // Pushes `types` into SDL's queue, polls them into one input frame as the window does, and runs
    // a frame of one fixed step on it.
    void FrameWithEvents(const std::vector<Uint32>& types) {
        for (Uint32 type : types) {
            SDL_Event e{};
            e.type = type;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        input.BeginFrame(Input::NextFrameBase());
        for (SDL_Event e; SDL_PollEvent(&e);) input.Handle(e);
        Input::QueueFrame(input.frame());
        Engine::RunFrame(Time::fixedDeltaTime);
    }
    SdlInput input;
};

} // namespace

TEST_F(AppLifecycleTest, BackgroundAndForegroundReachActiveComponentsBeforeTheFrameSteps) {
    ComponentRegistry::Register<PauseListener>();
    AddListener("a");
    AddListener("off")->SetEnabled(false);
    AddListener("hidden")->gameObject().SetActive(false);
    FrameWithEvents({}); // starts them
    appPauseCalls.clear();

    FrameWithEvents({SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND});
    EXPECT_EQ(appPauseCalls, (std::vector<std::string>{"a.background", "a.step"}));
    appPauseCalls.clear();
    FrameWithEvents({});
    EXPECT_EQ(appPauseCalls, (std::vector<std::string>{"a.step"})) << "told once, not every frame after";
    appPauseCalls.clear();
    FrameWithEvents({SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND});
    EXPECT_EQ(appPauseCalls, (std::vector<std::string>{"a.foreground", "a.step"}));
}

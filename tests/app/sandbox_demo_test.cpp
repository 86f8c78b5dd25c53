// The sandbox's interface at work: its buttons play the click sound and burst, pause and fade, and
// its slider sets the game speed, all through clicks on the screen.
#include "app/AppComponents.hpp"
#include "app/SandboxDemo.hpp"
#include "engine/Input.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Clicks the widgets of the loaded Sandbox scene in this process and checks the effects in the
// SandboxDemo component's fields and in the global Time::timeScale. SetUp registers the app's
// components, loads the scene and finds the demo, which the tests then use without a null check.
// Click queues the input and runs two frames, so the checks that follow see its result.
class SandboxDemoTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        app::RegisterAppComponents();
        ASSERT_TRUE(SceneManager::LoadSceneNow("Sandbox"));
        RunFrames(2);
        demo = FindObjectOfType<app::SandboxDemo>();
        ASSERT_NE(demo, nullptr);
    }
    glm::vec2 CentreOf(const std::string& path) {
        // A function that returns a value cannot use ASSERT, so a wrong path is recorded as a
        // failure and the click falls back to (0, 0).
        GameObject* go = FindObject(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<ui::RectTransform>()->position() : glm::vec2(0.0f);
    }
    void Click(glm::vec2 at) {
        Input::QueueClick(at);
        RunFrames(2);
    }
    app::SandboxDemo* demo = nullptr;
};

} // namespace

TEST_F(SandboxDemoTest, TheBurstButtonPlaysTheClickSoundAndThrowsSparks) {
    EXPECT_FALSE(demo->clickSound->isPlaying());
    // The count below must equal exactly one burst, so particles left from before would spoil it.
    demo->burst->Stop(true);
    Click(CentreOf("Canvas/BurstButton"));
    EXPECT_TRUE(demo->clickSound->isPlaying());
    EXPECT_EQ(demo->burst->particleCount(), demo->burst->burstCount);
}

TEST_F(SandboxDemoTest, ThePauseButtonStopsTheGameClockAndRelabelsItself) {
    Click(CentreOf("Canvas/PauseButton"));
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(demo->pauseLabel->text, "Play");
    // This click has to work while the time scale is 0, so button handling must not depend on game
    // time.
    Click(CentreOf("Canvas/PauseButton"));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(demo->pauseLabel->text, "Pause");
}

TEST_F(SandboxDemoTest, ThePanelFadesOutAndBackInOnRealTimeEvenWhilePaused) {
    Click(CentreOf("Canvas/PauseButton"));
    Click(CentreOf("Canvas/PanelButton"));
    // The checks want exactly 0 and 1, so each fade must be complete within these frames.
    RunFrames(30);
    EXPECT_EQ(demo->panel->alpha, 0.0f);
    EXPECT_FALSE(demo->panel->blocksRaycasts);
    Click(CentreOf("Canvas/PanelButton"));
    RunFrames(30);
    EXPECT_EQ(demo->panel->alpha, 1.0f);
}

TEST_F(SandboxDemoTest, TheSliderSetsTheGameSpeedAndItsLabel) {
    // Corner 3 gives the right edge, and corners 0 and 1 give the bottom and top. The click lands
    // one unit inside that edge at mid-height, which may leave the value just short of the
    // maximum, hence the tolerance of 0.05.
    auto corners = FindObject("Canvas/SpeedSlider")->GetComponent<ui::RectTransform>()->GetWorldCorners();
    Click({corners[3].x - 1.0f, (corners[0].y + corners[1].y) * 0.5f}); // the right end: the maximum
    EXPECT_NEAR(Time::timeScale, demo->speedSlider->maxValue, 0.05f);
    EXPECT_EQ(demo->speedLabel->text, "Game speed 3.0x");
}

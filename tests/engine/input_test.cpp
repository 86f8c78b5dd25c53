/*
 * Checks how input snapshots are built, queued and read back. A test fills an InputFrame with
 * chained calls and queues it; BeginFrame then makes the oldest queued frame the state that the
 * queries answer from. With an empty queue, BeginFrame carries the held state on and drops the
 * flags that last one frame. That state is static, so InputTest resets it before and after each
 * test. The last test sends a click through the real frame loop and records what a component's
 * Update sees.
 */
#include "engine/Input.hpp"

#include "engine/Log.hpp"
#include "support/EngineTest.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Input;
using engine::InputFrame;
using engine::KeyCode;
using engine::LogCapture;
using engine::Touch;
using engine::TouchPhase;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::ResetForTests(); }
    void TearDown() override { Input::ResetForTests(); }
};

TEST_F(InputTest, CarryOverKeepsHeldStateAndClearsThisFrameFlags) {
    InputFrame f;
    // Button 2 goes down and up within the same frame, so it must not count as held in the next
    // one.
    f.MoveMouse({100, 200}).PressMouse(0).PressMouse(2).ReleaseMouse(2).PressKey(KeyCode::W).Scroll(2);
    // With the lines below this makes five touches: 1 and 3 have begun, 2 has moved, 4 has ended
    // and 5 is canceled. Three should carry over.
    f.BeginTouch(1, {10, 10}).BeginTouch(2, {20, 20}).BeginTouch(3, {30, 30});
    f.touches[1].phase = TouchPhase::Moved;
    f.touches[1].deltaPosition = {4, 5};
    f.BeginTouch(4, {40, 40}).EndTouch(4);
    f.BeginTouch(5, {50, 50});
    f.touches.back().phase = TouchPhase::Canceled;

    InputFrame next = f.CarriedOver();
    EXPECT_EQ(next.mousePosition, glm::vec2(100, 200));
    EXPECT_TRUE(next.mouseHeld[0]);
    EXPECT_FALSE(next.mouseHeld[2]);
    for (int b = 0; b < InputFrame::MouseButtons; ++b) {
        EXPECT_FALSE(next.mouseDown[b]) << b;
        EXPECT_FALSE(next.mouseUp[b]) << b;
    }
    EXPECT_EQ(next.wheelNotches, 0.0f);
    EXPECT_TRUE(next.keysHeld[static_cast<int>(KeyCode::W)]);
    EXPECT_FALSE(next.keysDown[static_cast<int>(KeyCode::W)]);

    // Stops the test on a wrong count, because touches[1] is read below.
    ASSERT_EQ(next.touches.size(), 3u); // the ended and the canceled touch are gone
    for (const Touch& t : next.touches) {
        EXPECT_EQ(t.phase, TouchPhase::Stationary) << t.fingerId;
        EXPECT_EQ(t.deltaPosition, glm::vec2(0)) << t.fingerId;
    }
    // The remaining touches keep their order and position; just the phase and the delta are reset.
    EXPECT_EQ(next.touches[1].fingerId, 2);
    EXPECT_EQ(next.touches[1].position, glm::vec2(20, 20));
}

TEST_F(InputTest, AQueuedClickIsDownForOneFrameThenUpForOne) {
    // A click takes two queued frames, one for the press and one for the release.
    Input::QueueClick({320, 40});
    struct Expect {
        bool down, held, up;
    };
    // The third row is read from an empty queue, where the release flag must have gone.
    const Expect frames[] = {{true, true, false}, {false, false, true}, {false, false, false}};
    for (const Expect& e : frames) {
        Input::BeginFrame();
        EXPECT_EQ(Input::GetMouseButtonDown(0), e.down);
        EXPECT_EQ(Input::GetMouseButton(0), e.held);
        EXPECT_EQ(Input::GetMouseButtonUp(0), e.up);
        EXPECT_FALSE(Input::GetMouseButtonDown(1));
        EXPECT_EQ(Input::mousePosition(), glm::vec3(320, 40, 0)); // the pointer stays where it was
    }
}

TEST_F(InputTest, AHeldButtonStaysHeldUntilReleased) {
    // Starts from the state the next frame would have anyway, so what is already held is not lost.
    InputFrame press = Input::NextFrameBase();
    press.MoveMouse({5, 6}).PressMouse(1);
    Input::QueueFrame(press);
    for (int i = 0; i < 3; ++i) {
        Input::BeginFrame();
        EXPECT_TRUE(Input::GetMouseButton(1));
        // The first BeginFrame takes the queued press; the other two carry it on, held but no
        // longer newly down.
        EXPECT_EQ(Input::GetMouseButtonDown(1), i == 0);
    }
    // The base holds button 1 as pressed, and the release is applied on top of that.
    InputFrame release = Input::NextFrameBase();
    Input::QueueFrame(release.ReleaseMouse(1));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST_F(InputTest, QueuedFramesBuildOnEachOther) {
    // Two clicks queued back to back: the second starts from the released state of the first.
    Input::QueueClick({1, 1});
    // The second argument picks the button, so the two clicks can be told apart below.
    Input::QueueClick({2, 2}, 1);
    EXPECT_EQ(Input::queuedFrames(), 4);
    std::vector<glm::vec3> positions;
    std::vector<bool> primaryDown, secondaryDown;
    for (int i = 0; i < 4; ++i) {
        Input::BeginFrame();
        positions.push_back(Input::mousePosition());
        primaryDown.push_back(Input::GetMouseButtonDown(0));
        secondaryDown.push_back(Input::GetMouseButtonDown(1));
    }
    // Frames 1 and 2 press and release at the first point, frames 3 and 4 at the second.
    EXPECT_EQ(positions, (std::vector<glm::vec3>{{1, 1, 0}, {1, 1, 0}, {2, 2, 0}, {2, 2, 0}}));
    EXPECT_EQ(primaryDown, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(secondaryDown, (std::vector<bool>{false, false, true, false}));
}

TEST_F(InputTest, ATapBeginsEndsAndDisappears) {
    Input::QueueTap({600, 300}, 7);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Ended};
    for (TouchPhase phase : phases) {
        Input::BeginFrame();
        // GetTouch(0) below needs a touch to be there.
        ASSERT_EQ(Input::touchCount(), 1);
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 7);
        EXPECT_EQ(t.position, glm::vec2(600, 300));
        EXPECT_EQ(t.phase, phase);
    }
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ADraggedTouchReportsItsDeltaAndThenRestsStationary) {
    InputFrame f = Input::NextFrameBase();
    Input::QueueFrame(f.BeginTouch(0, {100, 100}));
    // The first frame has not been consumed yet, so the test carries it over by hand to build the
    // second.
    f = f.CarriedOver();
    Input::QueueFrame(f.MoveTouch(0, {130, 90}));
    // The first call makes the frame with the new touch current, the second the one with the move.
    Input::BeginFrame();
    Input::BeginFrame();
    Touch moved = Input::GetTouch(0);
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    // The delta is the new position minus the old: (130 - 100, 90 - 100).
    EXPECT_EQ(moved.deltaPosition, glm::vec2(30, -10));
    // Nothing is queued any more, so the touch stays where it was and its delta falls to zero.
    Input::BeginFrame();
    Touch rested = Input::GetTouch(0);
    EXPECT_EQ(rested.phase, TouchPhase::Stationary);
    EXPECT_EQ(rested.deltaPosition, glm::vec2(0));
    EXPECT_EQ(rested.position, glm::vec2(130, 90));
}

TEST_F(InputTest, AxesReadArrowsAndLettersAndTheWheel) {
    struct Case {
        std::vector<KeyCode> held;
        float notches;
        // The key axes answer -1, 0 or 1, while the wheel gives a tenth per notch: -3 notches read
        // as -0.3.
        float horizontal, vertical, wheel;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0, 0, 0},
        {{KeyCode::RightArrow}, 0, 1, 0, 0},
        {{KeyCode::A}, 0, -1, 0, 0},
        {{KeyCode::LeftArrow, KeyCode::D}, 0, 0, 0, 0},  // opposite keys cancel
        {{KeyCode::LeftArrow, KeyCode::A}, 0, -1, 0, 0}, // the same direction twice is still 1
        {{KeyCode::W, KeyCode::DownArrow, KeyCode::DownArrow}, 0, 0, 0, 0},
        {{KeyCode::UpArrow}, 0, 0, 1, 0},
        {{KeyCode::S}, 0, 0, -1, 0},
        {{}, 1, 0, 0, 0.1f},
        {{}, -3, 0, 0, -0.3f},
    };
    for (const Case& c : cases) {
        // Drops the keys that the previous case still holds.
        Input::ResetForTests();
        InputFrame f;
        for (KeyCode k : c.held) f.PressKey(k);
        f.Scroll(c.notches);
        Input::QueueFrame(f);
        Input::BeginFrame();
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), c.wheel);
        Input::BeginFrame(); // keys stay held, the wheel does not
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    }
}

TEST_F(InputTest, KeysAreDownOnlyInTheirFirstFrame) {
    InputFrame f;
    Input::QueueFrame(f.PressKey(KeyCode::Escape));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // A release needs a frame of its own; without one the key would stay held, as it did just
    // above.
    InputFrame up = Input::NextFrameBase();
    Input::QueueFrame(up.ReleaseKey(KeyCode::Escape));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, AnUnknownAxisAnswersZeroAndWarnsOncePerName) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Fire1"), 0.0f);
    // Three queries but two different names, so the repeated one adds no warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("Jump"));
}

TEST_F(InputTest, OutOfRangeButtonsAreNeverPressed) {
    InputFrame f;
    // With buttons 0 to 2 all pressed, an index that was clamped or wrapped into range would
    // answer true.
    f.PressMouse(0).PressMouse(1).PressMouse(2);
    Input::QueueFrame(f);
    Input::BeginFrame();
    for (int b : {-1, 3, 100}) {
        EXPECT_FALSE(Input::GetMouseButton(b));
        EXPECT_FALSE(Input::GetMouseButtonDown(b));
    }
}

// A component that records what Update saw, to check the frame loop hands it one snapshot per frame.
class PointerProbe final : public engine::Component {
    ENGINE_COMPONENT(PointerProbe)
public:
    std::vector<bool> downs;
    std::vector<glm::vec3> positions;
    void Update() override {
        downs.push_back(Input::GetMouseButtonDown(0));
        positions.push_back(Input::mousePosition());
    }
};

// Uses the engine fixture because Update runs from the frame loop, which InputTest does not set
// up.
class InputFrameLoopTest : public testing_support::EngineTest {};

TEST_F(InputFrameLoopTest, UpdateSeesAQueuedClickInExactlyOneFrame) {
    auto* probe = engine::CreateObject("Probe")->AddComponent<PointerProbe>();
    // One frame before the click gives the leading false; the next three are the press, the
    // release and an idle frame.
    RunFrames(1);
    Input::QueueClick({50, 60});
    RunFrames(3);
    EXPECT_EQ(probe->downs, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(probe->positions.back(), glm::vec3(50, 60, 0));
}

} // namespace

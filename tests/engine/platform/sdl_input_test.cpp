// SDL events become the engine's input snapshot: y flipped to a bottom-left origin, wheel notches,
// keys by position feeding the axes, touches with small finger ids, and the mouse as a finger in
// touch mode.
#include "engine/Input.hpp"
#include "engine/Screen.hpp"
#include "engine/platform/SdlInput.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Coordinates are window pixels from the top left, as SDL reports them. The id in which separates
// a real mouse, 0 here, from the mouse events SDL makes out of touches.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Both the whole and the precise amount are filled, as they describe the same turn of the wheel.
SDL_Event Wheel(int notches, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.preciseY = static_cast<float>(notches);
    e.wheel.direction = direction;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives finger positions as fractions of the window, not pixels: x 0.25 on a width of 800 is
// 200.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Feeds one frame of events through the translator into the engine, as the window does.
class SdlInputTest : public EngineTest {
protected:
    // The expected positions in these tests follow from this size, so it is set again for each of
    // them.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::width = 800;
        Screen::height = 600;
    }
    // The order matters. The translator starts from the engine's base for the next frame, takes
    // the events in sequence, and the result is queued before Input::BeginFrame makes it current.
    // An empty list is still a frame: held buttons stay down while presses, releases and scrolling
    // end.
    void Frame(const std::vector<SDL_Event>& events) {
        input.BeginFrame(Input::NextFrameBase());
        for (const SDL_Event& e : events) input.Handle(e);
        Input::QueueFrame(input.frame());
        Input::BeginFrame();
    }
    // Lives through all frames of a test, because fingers that stay down must be known again in
    // later frames.
    SdlInput input;
};

} // namespace

TEST_F(SdlInputTest, MouseYIsFlippedSoTheBottomRowIsZero) {
    Frame({Motion(10, 0)});
    // Pixel rows run from 0 to 599, so the top row becomes 600 - 1 - 0 = 599.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 599, 0));
    Frame({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 400, 599)});
    EXPECT_EQ(Input::mousePosition(), glm::vec3(400, 0, 0));
    // SDL's right button is number 1 in the engine.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    Frame({});
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    Frame({Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 400, 599)});
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(SdlInputTest, EachWheelNotchIsATenthOfTheScrollAxis) {
    struct Case {
        std::initializer_list<SDL_Event> events;
        float axis;
    };
    // Notches within a frame add up, -1 and -2 giving -0.3, and a flipped wheel has its sign
    // reversed. The empty case comes after the others, so it also shows that no scrolling is
    // carried over.
    const Case cases[] = {
        {{Wheel(1)}, 0.1f},
        {{Wheel(-1), Wheel(-2)}, -0.3f},
        {{Wheel(1, SDL_MOUSEWHEEL_FLIPPED)}, -0.1f},
        {{}, 0.0f},
    };
    for (const Case& c : cases) {
        Frame(c.events);
        EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), c.axis, 1e-6f);
    }
}

TEST_F(SdlInputTest, ArrowsAndWasdDriveTheAxesAndKeyRepeatsAreNotPresses) {
    Frame({Key(SDL_KEYDOWN, SDL_SCANCODE_D), Key(SDL_KEYDOWN, SDL_SCANCODE_UP)});
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    // D is still held from the frame before, so right and left give 1 - 1 = 0.
    Frame({Key(SDL_KEYDOWN, SDL_SCANCODE_D, true), Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT)});
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::D)) << "a repeat is not a new press";
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "left and right cancel";
    Frame(
        {Key(SDL_KEYUP, SDL_SCANCODE_D), Key(SDL_KEYUP, SDL_SCANCODE_UP), Key(SDL_KEYDOWN, SDL_SCANCODE_S)});
    // Left was never released, so with D gone the axis falls to -1 instead of 0.
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
}

TEST_F(SdlInputTest, TouchesTakeTheLowestFreeFingerIdAndKeepItUntilTheyEnd) {
    Frame({Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.0f), Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // Finger heights are flipped as a fraction, (1 - 0) * 600 = 600, without the one pixel taken
    // off for the mouse.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200, 600));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    // The height goes from 300 to 450, hence the delta of 150. The lifted finger stays in the list
    // for this one frame, so its end can be seen.
    Frame({Finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f), Finger(SDL_FINGERUP, 9001, 0.25f, 0.0f)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, glm::vec2(0, 150));

    Frame({Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f)});
    ASSERT_EQ(Input::touchCount(), 2);
    // The index into the touches is not the finger id: the older touch moves up to index 0 and
    // keeps id 1, while the new one gets id 0 at index 1.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the ended finger's id is free again";
}

TEST_F(SdlInputTest, ATapWithinOneFrameIsSeenBeginningAndEndsInTheNextFrame) {
    input.touchFromMouse = true;
    struct Case {
        const char* what;
        std::vector<SDL_Event> tap;
    };
    const Case cases[] = {
        {"finger", {Finger(SDL_FINGERDOWN, 42, 0.25f, 0.5f), Finger(SDL_FINGERUP, 42, 0.25f, 0.5f)}},
        {"mouse in touch mode",
         {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 299),
          Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 299)}},
    };
    for (const Case& c : cases) {
        // Down and up arrive in the same frame. Reporting the end at once would hide the beginning
        // from code that looks once per frame, so the end waits for the next frame.
        Frame(c.tap);
        ASSERT_EQ(Input::touchCount(), 1) << c.what;
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << c.what;
        // Both cases name the same place: the finger at half the height gives 300, and the mouse
        // row 299 gives 600 - 1 - 299 = 300.
        EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200, 300)) << c.what;
        Frame({});
        ASSERT_EQ(Input::touchCount(), 1) << c.what;
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << c.what;
        // The third frame clears the touch, which also lets the next case start with none.
        Frame({});
        EXPECT_EQ(Input::touchCount(), 0) << c.what;
    }
}

TEST_F(SdlInputTest, InTouchModeTheMouseIsOneFingerWhileItsButtonIsHeld) {
    input.touchFromMouse = true;
    Frame({Motion(100, 100)});
    EXPECT_EQ(Input::touchCount(), 0) << "hovering is not touching";
    Frame({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 499));
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the mouse still reads as a mouse too";
    Frame({Motion(130, 90)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The mouse goes from row 100 to row 90, which is upwards, so the flipped y grows from 499 to
    // 509.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, 10));
    Frame({Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 90), Motion(300, 300)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(130, 509)) << "moving after the release is not a drag";
    Frame({});
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, InTouchModeMouseEventsMadeFromRealTouchesAreNotASecondFinger) {
    input.touchFromMouse = true;
    // SDL can report one touch twice, as a finger and as a mouse event marked SDL_TOUCH_MOUSEID.
    // Counting the marked one in touch mode would turn a single tap into two fingers.
    Frame({Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
           Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(Input::touchCount(), 1);
}

// Pointer, touch and keyboard state as one snapshot per frame. Screen positions are pixels with the
// origin at the bottom-left and y up; the window backend flips SDL's y when it builds a frame.
// Frames come from a queue (backend, tests, the autoplay player); a frame loop step with nothing
// queued carries the held state over. Axes are raw (-1, 0 or 1), without smoothing.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The keys the game reads; "Horizontal" is arrows or A/D, "Vertical" arrows or W/S.
enum class KeyCode {
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    D,
    W,
    S,
    Q,
    E,
    Space,
    Return,
    Escape,
    LeftShift,
    F,
    P,
    Alpha1, // the number keys above the letters, 1 to 9 in order
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Count
};

// The whole input state of one frame. The builders change this frame in place and return it.
struct InputFrame {
    static constexpr int MouseButtons = 3; // 0 primary, 1 secondary, 2 middle
    static constexpr int KeyCount = static_cast<int>(KeyCode::Count);

    // pointer
    glm::vec2 mousePosition{0.0f};
    std::array<bool, MouseButtons> mouseHeld{};
    std::array<bool, MouseButtons> mouseDown{}; // pressed this frame
    std::array<bool, MouseButtons> mouseUp{};   // released this frame
    float wheelNotches = 0;                     // this frame; positive scrolls away from the player
    // touch
    std::vector<Touch> touches;
    // keyboard
    std::array<bool, KeyCount> keysHeld{};
    std::array<bool, KeyCount> keysDown{};
    std::array<bool, KeyCount> keysUp{};
    // the app's life on a phone: about to go to the background, back in the foreground (this frame)
    bool appEnteredBackground = false;
    bool appEnteredForeground = false;

    // The frame that follows this one when nothing happens: held buttons, keys and positions stay,
    // this-frame flags and the wheel clear, ended touches go, the others become Stationary.
    InputFrame CarriedOver() const;

    InputFrame& MoveMouse(glm::vec2 position);
    InputFrame& PressMouse(int button);   // down this frame, held
    InputFrame& ReleaseMouse(int button); // up this frame, no longer held
    InputFrame& Scroll(float notches);
    InputFrame& PressKey(KeyCode key);
    InputFrame& ReleaseKey(KeyCode key);
    InputFrame& BeginTouch(int fingerId, glm::vec2 position);
    InputFrame& MoveTouch(int fingerId, glm::vec2 position); // delta from its last position
    InputFrame& EndTouch(int fingerId);
    InputFrame& EnterBackground();
    InputFrame& EnterForeground();
    Touch* FindTouch(int fingerId);
};

struct Input {
    static constexpr float ScrollPerNotch = 0.1f; // "Mouse ScrollWheel" per wheel notch

    // device capabilities, set by the platform layer (--touch turns on touch mode)
    static inline bool touchSupported = false;
    static inline bool mousePresent = true;

    // pointer
    static glm::vec3 mousePosition(); // z is 0
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // touch
    static int touchCount();
    static Touch GetTouch(int index); // index in 0..touchCount()-1
    // keyboard and axes: "Horizontal", "Vertical", "Mouse ScrollWheel"; other names answer 0 and
    // log one warning per name.
    static float GetAxis(std::string_view name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    static const InputFrame& current();

    // injection
    static void QueueFrame(InputFrame frame);
    // What the next queued frame starts from: the last queued frame (or the current one) carried over.
    static InputFrame NextFrameBase();
    static int queuedFrames();
    // The last queued frame, for a second source to add to (a script over a window); null when none.
    static InputFrame* LastQueuedFrame();
    // Two frames: the button goes down at `position`, then up there.
    static void QueueClick(glm::vec2 position, int button = 0);
    // Two frames: a touch begins at `position`, then ends there.
    static void QueueTap(glm::vec2 position, int fingerId = 0);

    // Called by the frame loop first thing each frame: the next queued frame, or the current one
    // carried over.
    static void BeginFrame();
    static void ResetForTests();
};

} // namespace engine

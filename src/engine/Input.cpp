/*
 * Keeps one current input frame, which the queries read, and a queue of frames still to come.
 * Sources build a frame from NextFrameBase, change it with the chained builders and queue it;
 * BeginFrame then makes one queued frame current per step. CarriedOver links neighbouring frames:
 * it keeps what is held and drops what lasts a single frame, so a press is reported as down once
 * but as held until its release.
 */
#include "engine/Input.hpp"

#include "engine/Log.hpp"

#include <algorithm>
#include <cassert>
#include <deque>
#include <set>
#include <string>

namespace engine {

namespace {
InputFrame frame;
std::deque<InputFrame> queue;
// Axis names already warned about, so a query repeated every frame does not flood the log.
std::set<std::string, std::less<>> warnedAxes;

bool ValidButton(int b) { return b >= 0 && b < InputFrame::MouseButtons; }
int KeyIndex(KeyCode k) { return static_cast<int>(k); }
bool ValidKey(KeyCode k) { return KeyIndex(k) >= 0 && KeyIndex(k) < InputFrame::KeyCount; }

// Two keys for the same direction count once and opposite directions cancel: A with the left arrow
// gives -1, and adding D gives 0.
float KeyAxis(KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) {
    float v = 0;
    if (Input::GetKey(posA) || Input::GetKey(posB)) v += 1;
    if (Input::GetKey(negA) || Input::GetKey(negB)) v -= 1;
    return v;
}
} // namespace

// ---- InputFrame -----------------------------------------------------------------------------

InputFrame InputFrame::CarriedOver() const {
    InputFrame next = *this;
    next.mouseDown = {};
    next.mouseUp = {};
    next.wheelNotches = 0;
    next.keysDown = {};
    next.keysUp = {};
    next.appEnteredBackground = false;
    next.appEnteredForeground = false;
    // Ended touches must go before the loop below, which would otherwise turn them Stationary and
    // keep them for good.
    std::erase_if(next.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : next.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    return next;
}

InputFrame& InputFrame::MoveMouse(glm::vec2 position) {
    mousePosition = position;
    return *this;
}

InputFrame& InputFrame::PressMouse(int button) {
    assert(ValidButton(button) && "InputFrame: mouse button must be 0, 1 or 2");
    if (!ValidButton(button)) return *this;
    mouseDown[button] = true;
    mouseHeld[button] = true;
    return *this;
}

InputFrame& InputFrame::ReleaseMouse(int button) {
    assert(ValidButton(button) && "InputFrame: mouse button must be 0, 1 or 2");
    if (!ValidButton(button)) return *this;
    // mouseDown is left alone, so a press and release within one frame shows as both down and up,
    // with held false.
    mouseUp[button] = true;
    mouseHeld[button] = false;
    return *this;
}

InputFrame& InputFrame::Scroll(float notches) {
    // Adds up, so several wheel events in one frame all count: 1 and then 2 notches read as 0.3 on
    // the scroll axis.
    wheelNotches += notches;
    return *this;
}

InputFrame& InputFrame::PressKey(KeyCode key) {
    // Keys outside the table, Count included, are ignored without the assert that mouse buttons
    // have.
    if (!ValidKey(key)) return *this;
    keysDown[KeyIndex(key)] = true;
    keysHeld[KeyIndex(key)] = true;
    return *this;
}

InputFrame& InputFrame::ReleaseKey(KeyCode key) {
    if (!ValidKey(key)) return *this;
    keysUp[KeyIndex(key)] = true;
    keysHeld[KeyIndex(key)] = false;
    return *this;
}

// The pointer leads into the touches vector, so adding or removing a touch can invalidate it.
Touch* InputFrame::FindTouch(int fingerId) {
    for (Touch& t : touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// A finger already present is overwritten rather than added again, which keeps one entry per
// finger id.
InputFrame& InputFrame::BeginTouch(int fingerId, glm::vec2 position) {
    Touch fresh{fingerId, position, glm::vec2(0.0f), TouchPhase::Began};
    if (Touch* t = FindTouch(fingerId))
        *t = fresh;
    else
        touches.push_back(fresh);
    return *this;
}

InputFrame& InputFrame::MoveTouch(int fingerId, glm::vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return BeginTouch(fingerId, position);
    // Sums all moves of this frame: from x 10 to 12 and then to 15 gives a delta of 5.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that began this frame stays Began, or its start would go unseen by the readers.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    return *this;
}

InputFrame& InputFrame::EndTouch(int fingerId) {
    // The touch stays in the list for this frame so that Ended can be read; CarriedOver removes it
    // for the next.
    if (Touch* t = FindTouch(fingerId)) t->phase = TouchPhase::Ended;
    return *this;
}

InputFrame& InputFrame::EnterBackground() {
    appEnteredBackground = true;
    return *this;
}

InputFrame& InputFrame::EnterForeground() {
    appEnteredForeground = true;
    return *this;
}

// ---- Input ----------------------------------------------------------------------------------

glm::vec3 Input::mousePosition() { return {frame.mousePosition, 0.0f}; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && frame.mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && frame.mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && frame.mouseUp[b]; }

int Input::touchCount() { return static_cast<int>(frame.touches.size()); }

Touch Input::GetTouch(int index) {
    assert(index >= 0 && index < touchCount() && "Input::GetTouch: index out of range");
    if (index < 0 || index >= touchCount()) return Touch{};
    return frame.touches[index];
}

float Input::GetAxis(std::string_view name) {
    if (name == "Horizontal") return KeyAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    if (name == "Vertical") return KeyAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    if (name == "Mouse ScrollWheel") return frame.wheelNotches * ScrollPerNotch;
    if (warnedAxes.insert(std::string(name)).second)
        Log::Warning("Input: unknown axis '" + std::string(name) + "'");
    return 0;
}

bool Input::GetKey(KeyCode k) { return ValidKey(k) && frame.keysHeld[KeyIndex(k)]; }
bool Input::GetKeyDown(KeyCode k) { return ValidKey(k) && frame.keysDown[KeyIndex(k)]; }
bool Input::GetKeyUp(KeyCode k) { return ValidKey(k) && frame.keysUp[KeyIndex(k)]; }

const InputFrame& Input::current() { return frame; }

void Input::QueueFrame(InputFrame f) { queue.push_back(std::move(f)); }

// Starts from the newest queued frame, not the current one, so that input queued earlier and not
// yet played is continued.
InputFrame Input::NextFrameBase() { return (queue.empty() ? frame : queue.back()).CarriedOver(); }

int Input::queuedFrames() { return static_cast<int>(queue.size()); }

void Input::QueueClick(glm::vec2 position, int button) {
    InputFrame down = NextFrameBase();
    down.MoveMouse(position).PressMouse(button);
    // Taken after the press: the carry-over clears the down flag but keeps the button held, and
    // the release then ends it.
    InputFrame up = down.CarriedOver();
    up.ReleaseMouse(button);
    QueueFrame(std::move(down));
    QueueFrame(std::move(up));
}

void Input::QueueTap(glm::vec2 position, int fingerId) {
    InputFrame began = NextFrameBase();
    began.BeginTouch(fingerId, position);
    InputFrame ended = began.CarriedOver();
    ended.EndTouch(fingerId);
    QueueFrame(std::move(began));
    QueueFrame(std::move(ended));
}

// The pointer is good only while that frame remains queued; BeginFrame removes it from the queue
// when its turn comes.
InputFrame* Input::LastQueuedFrame() { return queue.empty() ? nullptr : &queue.back(); }

// Takes one frame per call, so a queued click needs two steps to play out.
void Input::BeginFrame() {
    if (queue.empty()) {
        frame = frame.CarriedOver();
        return;
    }
    frame = std::move(queue.front());
    queue.pop_front();
}

// Also puts back the two device flags, which are shared static state like the frame and the queue.
void Input::ResetForTests() {
    frame = InputFrame{};
    queue.clear();
    warnedAxes.clear();
    touchSupported = false;
    mousePresent = true;
}

} // namespace engine

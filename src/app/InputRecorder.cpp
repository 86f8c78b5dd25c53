/*
 * Watches the input frames of a session and builds from them the text of a script that InputScript
 * can replay. Observe keeps one open press, a pending wheel sum and the finished lines; a press
 * gets its line only when it is let go. Script may be called at any time, as it works on a copy
 * and closes nothing.
 */
#include "app/InputRecorder.hpp"

#include "app/InputScript.hpp"
#include "engine/Input.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <cstdio>

namespace app {

namespace {
std::string RecordedNotches(float notches) {
    char text[32];
    std::snprintf(text, sizeof text, "wheel %g", static_cast<double>(notches));
    return text;
}

std::string RecordedPoint(glm::vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f %.3f", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}
} // namespace

void InputRecorder::Add(long long step, std::string text) { lines_.push_back({step, std::move(text)}); }

void InputRecorder::Observe(bool touch, int screenWidth, int screenHeight) {
    const engine::InputFrame& in = engine::Input::current();
    const long long step = engine::Time::fixedStepCount + 1;
    const float scale =
        screenWidth > 0 ? static_cast<float>(screenWidth) / InputScript::kReferenceWidth : 1.0f;
    // Screen y grows upwards, script y downwards: with a scale of 2 and a height of 1536, the
    // screen point (200, 1336) becomes (100, 100). InputScript::ApplyAt does the inverse.
    auto reference = [&](glm::vec2 p) {
        return glm::vec2(p.x / scale, (static_cast<float>(screenHeight) - p.y) / scale);
    };

    bool down = false, up = false, held = false;
    glm::vec2 at{0.0f};
    if (touch) {
        for (const engine::Touch& t : in.touches) {
            if (t.fingerId != 0) continue;
            at = t.position;
            down = t.phase == engine::TouchPhase::Began;
            up = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
            held = !up;
        }
    } else {
        at = in.mousePosition;
        down = in.mouseDown[0];
        up = in.mouseUp[0];
        held = in.mouseHeld[0];
    }
    if (down && !pressStep_) {
        pressStep_ = std::max(step, pointerFree_);
        pressAt_ = lastAt_ = reference(at);
    }
    if (pressStep_ && (held || up)) lastAt_ = reference(at);
    if (pressStep_ && up) {
        // Let go before the step it was pressed for: a click (both before that step, as the game
        // saw them); before the next one: a tap; later: a drag over the steps it was held.
        const long long from = *pressStep_;
        // The press may have been moved past the current step by pointerFree_, so the release
        // moves with it. A press for step 10 let go at step 14 is written as a drag of 3 steps,
        // since the replay releases one step after the last move.
        const long long release = std::max(step, from);
        if (release - from >= 2)
            Add(from, "drag " + RecordedPoint(pressAt_) + " " + RecordedPoint(lastAt_) + " " +
                          std::to_string(release - from - 1));
        else
            Add(from, (release == from ? "click " : "tap ") + RecordedPoint(pressAt_));
        pointerFree_ = release + 1;
        pressStep_.reset();
    }

    for (int k = 0; k < engine::InputFrame::KeyCount; ++k)
        if (in.keysDown[static_cast<std::size_t>(k)])
            if (const char* name = InputScript::KeyName(static_cast<engine::KeyCode>(k)))
                Add(step, std::string("key ") + name);

    if (in.wheelNotches != 0) {
        // Turns that count for the same step add up to one line, written once a turn for another
        // step arrives; Script adds the last sum.
        if (wheel_ != 0 && wheelStep_ != step) Add(wheelStep_, RecordedNotches(wheel_));
        if (wheelStep_ != step) wheel_ = 0;
        wheelStep_ = step;
        wheel_ += in.wheelNotches;
    }
}

std::string InputRecorder::Script() const {
    std::vector<Line> all = lines_;
    if (wheel_ != 0) all.push_back({wheelStep_, RecordedNotches(wheel_)});
    // Needed because a drag is added at its release but bears the step of its press.
    std::stable_sort(all.begin(), all.end(), [](const Line& a, const Line& b) { return a.step < b.step; });
    std::string text = "# recorded with --record: the session's actions by fixed step\n";
    for (const Line& l : all) text += "step " + std::to_string(l.step) + " " + l.text + "\n";
    return text;
}

} // namespace app

// InputRecorder: writes down the taps, drags, keys and wheel turns a session performed as a
// step-addressed input script (`--record FILE`), so that a session played in a window replays
// headless as the same game. Input read in a frame counts for the step after the last one that
// frame ran, where a replay applies it. A press and release that count for one step become a click
// (both before that step, as the window game read them); released a step later, a tap; held longer,
// a drag from where it went down to where it came up,
// over the steps between (the path in between is not kept). A pointer action that would begin
// before the previous one has let go in the replay starts on the step after.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

class InputRecorder {
public:
    // After each frame: reads the frame's input (a finger in touch mode, else the left button).
    // Screen pixels become the script's reference pixels through the screen size.
    void Observe(bool touch, int screenWidth, int screenHeight);
    std::string Script() const;

private:
    struct Line {
        long long step;
        std::string text;
    };
    void Add(long long step, std::string text);

    std::vector<Line> lines_;
    std::optional<long long> pressStep_;
    glm::vec2 pressAt_{0.0f}, lastAt_{0.0f};
    long long pointerFree_ = 1; // the first step a new press may use
    long long wheelStep_ = 0;
    float wheel_ = 0;
};

} // namespace app

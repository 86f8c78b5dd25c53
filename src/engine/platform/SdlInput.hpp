// SdlInput: turns SDL events into the engine's per-frame input snapshot. Mouse y is flipped to the
// engine's bottom-left origin (row 0 is the bottom row); the wheel counts notches (one notch is 0.1
// of "Mouse ScrollWheel"); keys are read by position (scancodes), so WASD sits where it should on
// any keyboard layout; touches get small finger ids, the lowest free one first, kept until the
// touch ends; a touch that begins and lifts within one frame ends in the next, so that its Began
// phase is seen. In touch mode the mouse also acts as one finger while its left button is held.
// The app going to the background (SDL_APP_WILLENTERBACKGROUND) and coming back
// (SDL_APP_DIDENTERFOREGROUND) are marked on the frame; the frame loop tells the components.
#pragma once

#include "engine/Input.hpp"

#include <SDL_events.h>
#include <map>
#include <optional>
#include <vector>

namespace engine {

class SdlInput {
public:
    bool touchFromMouse = false;

    // Starts the next frame from `base` (what the last frame left held); touches that ended last
    // frame free their finger ids now.
    void BeginFrame(const InputFrame& base);
    // Applies one event. Screen::width/height give the size that touch positions scale to and
    // that mouse y is flipped against.
    void Handle(const SDL_Event& event);
    InputFrame& frame() { return frame_; }

    static std::optional<KeyCode> KeyOf(SDL_Scancode code);

private:
    static constexpr SDL_FingerID kMouseFinger = -1000; // the mouse's touch in touch mode
    glm::vec2 MousePoint(int x, int y) const;
    bool IsDown(SDL_FingerID finger) const;
    int FingerDown(SDL_FingerID finger);
    void FingerUp(SDL_FingerID finger);
    void HandleMouse(const SDL_Event& e);
    void HandleFinger(const SDL_Event& e);

    InputFrame frame_;
    std::map<SDL_FingerID, int> fingers_;   // SDL finger -> engine finger id
    std::vector<SDL_FingerID> ending_;      // ended this frame; their ids free at the next frame
    std::vector<SDL_FingerID> liftedEarly_; // lifted in the frame they began; they end in the next
};

} // namespace engine

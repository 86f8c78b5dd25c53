/*
 * Turns SDL mouse, wheel, key, finger and app events into changes on one input frame. BeginFrame
 * has to run first for each frame: it installs the new snapshot and settles touches left over from
 * the last one, after which Handle routes each event to the mouse or finger code or applies it
 * directly. Mouse touches and real fingers share FingerDown, IsDown and FingerUp, so both draw ids
 * from the same map and follow the same rules for ending.
 */
#include "engine/platform/SdlInput.hpp"

#include "engine/Screen.hpp"

#include <algorithm>
#include <utility>

namespace engine {

// Row and keypad digits give the same key. Scancodes not listed, such as the right shift, give
// nullopt, and Handle drops them.
std::optional<KeyCode> SdlInput::KeyOf(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_A: return KeyCode::A;
    case SDL_SCANCODE_D: return KeyCode::D;
    case SDL_SCANCODE_W: return KeyCode::W;
    case SDL_SCANCODE_S: return KeyCode::S;
    case SDL_SCANCODE_Q: return KeyCode::Q;
    case SDL_SCANCODE_E: return KeyCode::E;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_F: return KeyCode::F;
    case SDL_SCANCODE_P: return KeyCode::P;
    case SDL_SCANCODE_1:
    case SDL_SCANCODE_KP_1: return KeyCode::Alpha1;
    case SDL_SCANCODE_2:
    case SDL_SCANCODE_KP_2: return KeyCode::Alpha2;
    case SDL_SCANCODE_3:
    case SDL_SCANCODE_KP_3: return KeyCode::Alpha3;
    case SDL_SCANCODE_4:
    case SDL_SCANCODE_KP_4: return KeyCode::Alpha4;
    case SDL_SCANCODE_5:
    case SDL_SCANCODE_KP_5: return KeyCode::Alpha5;
    case SDL_SCANCODE_6:
    case SDL_SCANCODE_KP_6: return KeyCode::Alpha6;
    case SDL_SCANCODE_7:
    case SDL_SCANCODE_KP_7: return KeyCode::Alpha7;
    case SDL_SCANCODE_8:
    case SDL_SCANCODE_KP_8: return KeyCode::Alpha8;
    case SDL_SCANCODE_9:
    case SDL_SCANCODE_KP_9: return KeyCode::Alpha9;
    default: return std::nullopt;
    }
}

// The snapshot is replaced first, so the postponed lifts below end their touches in the new frame.
void SdlInput::BeginFrame(const InputFrame& base) {
    frame_ = base;
    for (SDL_FingerID f : ending_) fingers_.erase(f);
    ending_.clear();
    // The list is emptied before the loop because IsDown treats a finger still on it as up, and
    // FingerUp would then return without ending the touch. FingerUp may also append to the list.
    for (SDL_FingerID f : std::exchange(liftedEarly_, {})) FingerUp(f);
}

// With a height of 720, SDL's top row 0 becomes 719 and its bottom row 719 becomes 0.
glm::vec2 SdlInput::MousePoint(int x, int y) const {
    return {static_cast<float>(x), static_cast<float>(Screen::height - 1 - y)};
}

// A lifted finger keeps its map entry until a later BeginFrame, so being in the map is not enough
// to count as down.
bool SdlInput::IsDown(SDL_FingerID finger) const {
    auto listed = [finger](const std::vector<SDL_FingerID>& list) {
        return std::find(list.begin(), list.end(), finger) != list.end();
    };
    return fingers_.count(finger) && !listed(ending_) && !listed(liftedEarly_);
}

int SdlInput::FingerDown(SDL_FingerID finger) {
    // Up and down again within one frame: the same id starts over.
    std::erase(ending_, finger);
    std::erase(liftedEarly_, finger);
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    int id = 0;
    // Takes the lowest id not in the map: with 0 and 2 taken, the new finger gets 1. Ids of
    // touches that ended this frame still count as taken.
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& p) { return p.second == id; }))
        ++id;
    fingers_[finger] = id;
    return id;
}

void SdlInput::FingerUp(SDL_FingerID finger) {
    // Ignores a second lift, or one for a finger that never went down; fingers_[finger] below
    // would otherwise insert it with id 0.
    if (!IsDown(finger)) return;
    const int id = fingers_[finger];
    // A tap that begins and lifts between two frames would show only its end: it ends next frame.
    if (const Touch* t = frame_.FindTouch(id); t && t->phase == TouchPhase::Began) {
        liftedEarly_.push_back(finger);
        return;
    }
    frame_.EndTouch(id);
    ending_.push_back(finger);
}

void SdlInput::HandleMouse(const SDL_Event& e) {
    // Touches reach SDL's mouse too; in touch mode they are already touches.
    bool synthetic = (e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID;
    // Mouse events that SDL made from a touch still move and press the mouse, but must not begin a
    // second touch beside the real finger's.
    bool asTouch = touchFromMouse && !synthetic;
    if (e.type == SDL_MOUSEMOTION) {
        glm::vec2 p = MousePoint(e.motion.x, e.motion.y);
        frame_.MoveMouse(p);
        if (asTouch && IsDown(kMouseFinger)) frame_.MoveTouch(fingers_[kMouseFinger], p);
        return;
    }
    int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                 : e.button.button == SDL_BUTTON_RIGHT  ? 1
                 : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                        : -1;
    if (button < 0) return;
    glm::vec2 p = MousePoint(e.button.x, e.button.y);
    frame_.MoveMouse(p);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        frame_.PressMouse(button);
        if (asTouch && button == 0) frame_.BeginTouch(FingerDown(kMouseFinger), p);
    } else {
        frame_.ReleaseMouse(button);
        if (asTouch && button == 0) FingerUp(kMouseFinger);
    }
}

void SdlInput::HandleFinger(const SDL_Event& e) {
    // Finger positions are fractions of the window with y down: y 0.25 at a height of 720 becomes
    // 540.
    glm::vec2 p(e.tfinger.x * static_cast<float>(Screen::width),
                (1.0f - e.tfinger.y) * static_cast<float>(Screen::height));
    if (e.type == SDL_FINGERDOWN) {
        frame_.BeginTouch(FingerDown(e.tfinger.fingerId), p);
    } else if (IsDown(e.tfinger.fingerId)) {
        int id = fingers_[e.tfinger.fingerId];
        if (e.type == SDL_FINGERMOTION) {
            frame_.MoveTouch(id, p);
            return;
        }
        // A touch may lift somewhere other than where it last moved to.
        if (Touch* t = frame_.FindTouch(id)) {
            // Adds the last stretch to the frame's movement, so this must come before position is
            // overwritten.
            t->deltaPosition += p - t->position;
            t->position = p;
        }
        FingerUp(e.tfinger.fingerId);
    }
}

void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleMouse(e); break;
    case SDL_MOUSEWHEEL: {
        // preciseY carries fractions of a notch; the whole-number y is used when it is zero.
        float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        frame_.Scroll(notches);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) break; // held keys stay held; repeats are not presses
        auto key = KeyOf(e.key.keysym.scancode);
        if (!key) break;
        if (e.type == SDL_KEYDOWN)
            frame_.PressKey(*key);
        else
            frame_.ReleaseKey(*key);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(e); break;
    // On Android these come from the event poll on this thread, and SDL blocks the app only in a later
    // poll, so the frame that follows still runs and can pause and save.
    case SDL_APP_WILLENTERBACKGROUND: frame_.EnterBackground(); break;
    case SDL_APP_DIDENTERFOREGROUND: frame_.EnterForeground(); break;
    default: break;
    }
}

} // namespace engine

// Window: the game's one SDL window and its renderer. Opening it starts SDL's video subsystem and
// destroying it stops that again. Screen::width/height follow the window's size; the events of
// each frame become one InputFrame queued for the frame loop. On Android the window is the whole
// screen. A "dummy" or "offscreen" SDL video driver counts as no display: nothing could be seen.
#pragma once

#include "engine/Screen.hpp"
#include "engine/platform/SdlInput.hpp"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Window {
public:
    struct Settings {
        int width = Screen::DefaultWidth;
        int height = Screen::DefaultHeight;
        std::string title = "Brindlemoor";
        bool touchFromMouse = false; // --touch: the mouse also acts as one finger
    };

    // The open window, or null with the reason (no display, or SDL refused).
    static std::unique_ptr<Window> Open(const Settings& settings, std::string& why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // Reads every pending event into the input frame queued for the next engine frame; false once
    // the player has closed the window.
    bool PumpEvents();
    // Shows what was drawn into renderer(), first applying QualitySettings::vSyncCount if changed.
    void Present();
    int refreshRate() const { return refreshHz_; }

private:
    Window() = default;
    void ApplyVSync();
    void Resized();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SdlInput input_;
    int appliedVSync_ = -1;
    int refreshHz_ = 60;
    bool closed_ = false;
};

} // namespace engine

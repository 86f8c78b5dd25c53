/*
 * Opens the SDL window with its renderer and runs the platform side of each frame. PumpEvents
 * starts an input frame, feeds it the pending events and queues it for the engine; Present then
 * shows what was drawn. Resized keeps the shared Screen size equal to the renderer's output, which
 * input positions depend on.
 */
#include "engine/platform/Window.hpp"

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/platform/Application.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "engine/ui/CanvasRenderer.hpp"

#include <SDL.h>
#include <string_view>

namespace engine {

std::unique_ptr<Window> Window::Open(const Settings& settings, std::string& why) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Without a display server SDL would probe each video driver and print their complaints.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "dummy" || driver == "offscreen") {
        // No Window exists yet whose destructor would stop the subsystem, so this early return
        // must do it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = "no display (SDL video driver '" + std::string(driver) + "')";
        return nullptr;
    }
    // From here on the destructor balances SDL_InitSubSystem, on failure as well as success. The
    // constructor is private, so make_unique cannot be used.
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_RESIZABLE;
#ifdef __ANDROID__
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#endif
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, flags);
    if (w->window_) {
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED);
        if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_) {
        why = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr; // the destructor closes what was opened
    }
    SDL_SetWindowMinimumSize(w->window_, 320, 240);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(w->window_), &mode) == 0 && mode.refresh_rate > 0)
        w->refreshHz_ = mode.refresh_rate;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0)
        Log::Info(std::string("Window: ") + std::to_string(settings.width) + "x" +
                  std::to_string(settings.height) + " on the '" + driver.data() + "' video driver, '" +
                  info.name + "' renderer");
    w->input_.touchFromMouse = settings.touchFromMouse;
    w->ApplyVSync();
    w->Resized();
    return w;
}

Window::~Window() {
    if (renderer_) {
        // Anything cached for this renderer has to go first, since destroying a renderer also
        // frees its textures.
        TextureLibrary::ForgetRenderer(renderer_);
        ui::ReleaseRendererResources(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Resized() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // An empty output size is ignored, so Screen keeps its last usable dimensions.
    if (w > 0 && h > 0) {
        Screen::width = w;
        Screen::height = h;
    }
}

void Window::ApplyVSync() {
    // SDL is only told on or off; a vSyncCount of 2 also becomes 1 here, and the longer budget
    // comes from FrameWaitSeconds.
    int wanted = QualitySettings::vSyncCount > 0 ? 1 : 0;
    if (wanted == appliedVSync_) return;
    SDL_RenderSetVSync(renderer_, wanted); // may be refused; frame pacing then keeps the rate
    // Recorded even if SDL refused, so the request is not repeated every frame. The initial -1
    // matches neither value, which makes the first call go through.
    appliedVSync_ = wanted;
}

bool Window::PumpEvents() {
    input_.BeginFrame(Input::NextFrameBase());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closed_ = true;
        // The size is updated before later events in the queue are handled, so their positions use
        // the new one.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized();
        input_.Handle(e);
    }
    Input::QueueFrame(input_.frame());
    return !closed_;
}

void Window::Present() {
    ApplyVSync();
    SDL_RenderPresent(renderer_);
}

} // namespace engine

// Interface test helpers: a fixture with a canvas on the 1366x768 test screen and an event system, items
// built in code, and an offscreen software renderer whose pixels tests can read.
#pragma once

#include "engine/Input.hpp"
#include "engine/Screen.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasRenderer.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Interface.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/EngineTest.hpp"
#include "support/UiScene.hpp"

#include <SDL.h>
#include <string>

namespace ui_test {

class UiTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = testing_support::MakeCanvas();
        testing_support::MakeEventSystem();
    }

    // A rectangle centred on the screen point `center` (canvas at 1366 wide: units are pixels).
    engine::ui::RectTransform* Item(const std::string& name, glm::vec2 center, glm::vec2 size,
                                    engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::CreateObject(name, &(parent ? parent : canvas)->transform());
        auto* rt = go->AddComponent<engine::ui::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.5f);
        rt->sizeDelta = size;
        rt->SetPosition(center);
        return rt;
    }
    engine::ui::Image* ImageItem(const std::string& name, glm::vec2 center, glm::vec2 size,
                                 engine::GameObject* parent = nullptr, glm::vec4 color = glm::vec4(1.0f)) {
        auto* img = Item(name, center, size, parent)->gameObject().AddComponent<engine::ui::Image>();
        img->color = color;
        return img;
    }

    static void QueueMouse(glm::vec2 at, bool press = false, bool release = false) {
        engine::InputFrame f = engine::Input::NextFrameBase();
        f.MoveMouse(at);
        if (press) f.PressMouse(0);
        if (release) f.ReleaseMouse(0);
        engine::Input::QueueFrame(f);
    }

    engine::GameObject* canvas = nullptr;
};

// A software renderer drawing into an RGBA surface, cleared to opaque black.
class Offscreen {
public:
    Offscreen(int w, int h) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    ~Offscreen() {
        engine::ui::ReleaseRendererResources(renderer_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    void Draw() {
        engine::ui::DrawCanvases(renderer_);
        SDL_RenderPresent(renderer_);
    }
    // The pixel at a screen point (origin bottom-left, y up, as the interface measures).
    SDL_Color At(int x, int y) const {
        const auto* row =
            static_cast<const Uint8*>(surface_->pixels) + (surface_->h - 1 - y) * surface_->pitch;
        const Uint8* p = row + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    }
    template <class Pred> int Count(Pred pred) const {
        int n = 0;
        for (int y = 0; y < surface_->h; ++y)
            for (int x = 0; x < surface_->w; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

} // namespace ui_test

#include "engine/render/OffscreenTarget.hpp"

#include "engine/render/SceneRenderer.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "engine/ui/CanvasRenderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <filesystem>

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

OffscreenTarget::~OffscreenTarget() {
    if (renderer_) {
        // Textures cached for this renderer die with it; a later renderer may reuse its address.
        TextureLibrary::ForgetRenderer(renderer_);
        ui::ReleaseRendererResources(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) SDL_FreeSurface(surface_);
}

glm::u8vec3 OffscreenTarget::Pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return glm::u8vec3(0);
    const auto* row =
        static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2]};
}

bool OffscreenTarget::SavePng(const std::string& path, std::string* why) const {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!surface_) return fail("no offscreen surface");
    // An opaque copy: blending leaves the surface's alpha a little below 255 in places.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return fail(SDL_GetError());
    const std::string tmp = path + ".tmp";
    int rc = IMG_SavePNG(rgb, tmp.c_str());
    SDL_FreeSurface(rgb);
    if (rc != 0) {
        std::string reason = IMG_GetError();
        std::remove(tmp.c_str());
        return fail(reason);
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        return fail(ec.message());
    }
    return true;
}

bool WriteScreenshot(const std::string& path, int width, int height, std::string* why) {
    OffscreenTarget target(width, height);
    if (!target.valid()) {
        if (why) *why = std::string("cannot create an offscreen renderer: ") + SDL_GetError();
        return false;
    }
    SceneRenderer::DrawFrame(target.renderer());
    SDL_RenderPresent(target.renderer());
    return target.SavePng(path, why);
}

} // namespace engine

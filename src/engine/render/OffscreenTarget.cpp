/*
 * Renders a frame into a surface in memory and turns it into a PNG file. The constructor pairs a
 * 32-bit surface with a software renderer; either step can fail, so callers check valid() before
 * drawing. WriteScreenshot shows the order: draw, present, then SavePng, which copies the surface
 * to RGB, encodes the copy into a string and hands the finished bytes to Files::WriteAtomic. A
 * failed encoding therefore ends before the target path is touched.
 */
#include "engine/render/OffscreenTarget.hpp"

#include "engine/io/Files.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "engine/ui/CanvasRenderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // Without a surface the renderer stays null too, so valid() covers both failures.
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer draws into the surface, so it has to go first.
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
    // Rows are stepped by pitch, not width * 4, because SDL may pad them. RGBA32 means R, G, B, A
    // in byte order on any endianness.
    const auto* row =
        static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2]};
}

namespace {

// SDL_image writes PNGs to a stream; this one collects the bytes in a string.
size_t AppendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(stream->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    return count;
}

std::optional<std::string> EncodePng(SDL_Surface* surface, std::string* why) {
    std::string bytes;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        if (why) *why = SDL_GetError();
        return std::nullopt;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    // The stream can only be written: -1 reports an unknown size and a refused seek, and reads
    // give nothing.
    stream->size = [](SDL_RWops*) -> Sint64 { return -1; };
    stream->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = AppendToString;
    stream->close = [](SDL_RWops* s) {
        SDL_FreeRW(s);
        return 0;
    };
    stream->hidden.unknown.data1 = &bytes;
    // The final 1 makes SDL_image close the stream, which frees it through the close callback
    // above, so it must not be freed again here.
    int rc = IMG_SavePNG_RW(surface, stream, 1);
    if (rc != 0) {
        if (why) *why = IMG_GetError();
        return std::nullopt;
    }
    return bytes;
}

} // namespace

bool OffscreenTarget::SavePng(const std::string& path, std::string* why) const {
    if (!surface_) {
        if (why) *why = "no offscreen surface";
        return false;
    }
    // An opaque copy: blending leaves the surface's alpha a little below 255 in places.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) {
        if (why) *why = SDL_GetError();
        return false;
    }
    // A folder that is not there is refused as any other target that cannot be written: making it
    // could scatter folders wherever a mistyped path points.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // With an error code, is_directory answers false instead of throwing. An empty folder means a
    // bare file name in the working directory and skips the test.
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        SDL_FreeSurface(rgb);
        if (why) *why = "its folder '" + folder.string() + "' does not exist";
        return false;
    }
    std::optional<std::string> png = EncodePng(rgb, why);
    SDL_FreeSurface(rgb);
    if (!png) return false;
    std::string reason;
    if (!Files::WriteAtomic(path, *png, &reason)) {
        if (why) *why = reason;
        return false;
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
    // SDL may still hold queued draw commands; presenting flushes them into the surface that
    // SavePng reads.
    SDL_RenderPresent(target.renderer());
    return target.SavePng(path, why);
}

} // namespace engine

// OffscreenTarget: an SDL software renderer drawing into a surface in memory, for screenshots and
// tests. It needs no display and no SDL video subsystem, so headless runs can render too.
#pragma once

#include <glm/glm.hpp>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool valid() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Pixel (x, y) counted from the top-left, as image files count; alpha is always 255.
    glm::u8vec3 Pixel(int x, int y) const;
    // Writes the pixels as a PNG through Files::WriteAtomic, so a reader never sees half a file.
    // False with the reason in `why`.
    bool SavePng(const std::string& path, std::string* why = nullptr) const;

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Draws the current frame offscreen at width x height and saves it as a PNG at `path`.
bool WriteScreenshot(const std::string& path, int width, int height, std::string* why = nullptr);

} // namespace engine

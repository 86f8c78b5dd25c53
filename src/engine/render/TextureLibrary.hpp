// TextureLibrary: every texture, sprite and icon of the game by name. They are painted in code
// (ProceduralArt.cpp), each the first time it is asked for, so the repository holds no binary art
// and start-up pays only for what is drawn; game code may register more. Pixels live here as plain RGBA
// images; the SDL textures made from them are cached per SDL_Renderer (one copy per blend mode) and dropped
// with ForgetRenderer.
//
// Built-in names: "white", "checker", "grid", "noise", "circle", "glow", "ring", "spark", "square",
// "frame", "arrow", "dash"; icons "icon_heart", "icon_coin", "icon_star", "icon_bolt", "icon_tower",
// "icon_play", "icon_pause", "icon_fast", "icon_plus", "icon_cross"; sprite frames "walker_0" to
// "walker_3". Shapes are white on transparent so that a colour tints them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Pixels in rows from the top, four bytes each in R, G, B, A order.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

namespace TextureLibrary {
constexpr int None = -1;

// The id of a texture by name; None for "" and, with one warning per name, for unknown names.
int Find(std::string_view name);
const Image* Get(int id);
const std::string& NameOf(int id);
std::vector<std::string> Names();
// Adds or replaces a texture; textures already made from the old pixels are rebuilt on next use.
int Register(const std::string& name, Image image);
// The same, with pixels painted by `paint` when the texture is first used.
int RegisterPainter(const std::string& name, std::function<Image()> paint);

// The SDL texture of `id` for `renderer` (null for None or when SDL refuses).
SDL_Texture* Texture(SDL_Renderer* renderer, int id, bool additive = false);
// Frees every texture made for `renderer`; call before destroying it.
void ForgetRenderer(SDL_Renderer* renderer);
} // namespace TextureLibrary

namespace ProceduralArt {
// Registers the painters of every built-in texture (TextureLibrary calls it once).
void RegisterAll();
} // namespace ProceduralArt

} // namespace engine

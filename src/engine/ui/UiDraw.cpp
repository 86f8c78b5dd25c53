/*
 * Draws one coloured or textured rectangle as two triangles, turning y-up screen coordinates into
 * SDL's y-down ones.
 */
#include "engine/ui/UiDraw.hpp"

#include "engine/Math.hpp"
#include "engine/Screen.hpp"

#include <SDL.h>
#include <algorithm>

namespace engine::ui::detail {

namespace {
Uint8 ToByte(float v) { return Math::ChannelToByte(v); }
} // namespace

void DrawQuad(SDL_Renderer* renderer, const Rect& r, glm::vec4 color, SDL_Texture* texture, const Rect& uv) {
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    auto h = static_cast<float>(Screen::height);
    // With a screen height of 600, a rectangle at y 100 and 50 high gets top 450 and bottom 500.
    float left = r.x, right = r.x + r.width, top = h - (r.y + r.height), bottom = h - r.y;
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    SDL_Vertex v[4] = {{{left, top}, c, {u0, v0}},
                       {{right, top}, c, {u1, v0}},
                       {{right, bottom}, c, {u1, v1}},
                       {{left, bottom}, c, {u0, v1}}};
    // Both triangles share the diagonal from the top left to the bottom right corner.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
}

} // namespace engine::ui::detail

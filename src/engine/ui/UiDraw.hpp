// Internal to the canvas renderer: drawing quads in screen pixels (origin bottom-left, y up) on an
// SDL renderer, whose y runs down.
#pragma once

#include "engine/ui/RectTransform.hpp"

#include <glm/glm.hpp>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::ui::detail {

// A rectangle of the screen, optionally textured with the part `uv` of a texture (v down).
void DrawQuad(SDL_Renderer* renderer, const Rect& screenRect, glm::vec4 color, SDL_Texture* texture = nullptr,
              const Rect& uv = Rect{0, 0, 1, 1});

} // namespace engine::ui::detail

// Internal to the canvas renderer: the sprite lookup that graphics use while drawing.
#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::ui::detail {

SDL_Texture* LookUpSprite(SDL_Renderer* renderer, const std::string& name);
void ResetSpritesForTests();

} // namespace engine::ui::detail

#include "engine/ui/CanvasRenderer.hpp"

namespace engine::ui {

namespace {
SpriteProvider spriteProvider;
}

void DrawCanvases(SDL_Renderer*) {}
void ReleaseRendererResources(SDL_Renderer*) {}
void SetSpriteProvider(SpriteProvider provider) {
    spriteProvider = std::move(provider);
}

} // namespace engine::ui

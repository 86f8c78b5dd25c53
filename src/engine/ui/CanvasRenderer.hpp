// Draws the interface canvases on top of the world: every active canvas, lowest sortingOrder first
// (ties in scene order), and inside a canvas every graphic in sibling order, with canvas-group alpha.
// The world renderer calls DrawCanvases last each frame, for windows and for offscreen screenshots.
#pragma once

#include <functional>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::ui {

// Layout follows Screen::width/height; when the renderer's output has another size, that size is
// used for the duration of the call, so an offscreen shot of any size shows the whole interface.
void DrawCanvases(SDL_Renderer* renderer);

// WARNING: text textures are cached per renderer. Call this before SDL_DestroyRenderer, or a later
// renderer created at the same address would be handed textures that died with the old one.
void ReleaseRendererResources(SDL_Renderer* renderer);

// Images name their texture ("sprite"); the world renderer owns the procedural textures and answers
// the name here (null: the image is drawn as a flat colour). The texture must outlive the draw call.
using SpriteProvider = std::function<SDL_Texture*(SDL_Renderer*, const std::string& name)>;
void SetSpriteProvider(SpriteProvider provider);

} // namespace engine::ui

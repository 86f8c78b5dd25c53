// SceneRenderer: draws a frame. The world as Camera::main() sees it — cleared to the camera's
// background colour, every enabled render component's polygons sorted far to near and drawn with
// SDL_RenderGeometry — and then the interface canvases on top. The same calls serve the window and
// offscreen targets, so a screenshot shows what the player sees.
#pragma once

#include "engine/render/DrawList.hpp"

struct SDL_Renderer;

namespace engine::SceneRenderer {

// The world seen by the main camera on a width x height target, sorted for drawing. False (and
// an empty list) when there is no main camera. Renderers whose bounds lie outside the view are
// skipped unless `cull` is false (which must draw the same).
bool CollectWorld(int width, int height, DrawList& out, bool cull = true);

// Draws the whole frame into `renderer` at its output size (does not present it).
void DrawFrame(SDL_Renderer* renderer);

// What the last DrawFrame did, for tests and the frame-time overlay of later tools.
struct FrameStats {
    int polygons = 0;
    int drawCalls = 0;
};
FrameStats LastFrameStats();

} // namespace engine::SceneRenderer

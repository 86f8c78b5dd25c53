/*
 * Builds and draws one frame. CollectWorld gathers the visible renderers' polygons through the
 * main camera's View and sorts them; DrawFrame clears the target, submits that list, records its
 * statistics and draws the canvases last so they cover the world.
 */
#include "engine/render/SceneRenderer.hpp"

#include "engine/Math.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderComponent.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "engine/ui/CanvasRenderer.hpp"

#include <SDL.h>
#include <algorithm>

namespace engine::SceneRenderer {

namespace {
FrameStats lastStats;
const glm::vec4 kNoCameraColor{0.06f, 0.07f, 0.09f, 1.0f};

Uint8 ToByte(float v) { return Math::ChannelToByte(v); }
} // namespace

bool CollectWorld(int width, int height, DrawList& out, bool cull) {
    // Cleared before the checks, so a false return leaves no polygons from an earlier frame.
    out.Clear();
    const Camera* camera = Camera::main();
    if (!camera || width <= 0 || height <= 0) return false;
    const View view(*camera, width, height);
    const Lighting lighting = Lighting::FromScene();
    const RenderContext ctx{view, lighting};
    // No Collect enables or disables renderers, so the list holds still while it is walked.
    const std::vector<RenderComponent*>& renderers = RenderComponent::all();
    Bounds bounds;
    for (const RenderComponent* r : renderers) {
        if (!r->isActiveAndEnabled()) continue;
        // A renderer is skipped only if it can give its bounds and they miss the view; one that
        // returns false from DrawBounds is collected regardless.
        if (cull && r->DrawBounds(bounds) && !view.MayShow(bounds)) continue;
        r->Collect(ctx, out);
    }
    out.Sort();
    return true;
}

void DrawFrame(SDL_Renderer* renderer) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const Camera* camera = Camera::main();
    glm::vec4 bg = camera ? camera->backgroundColor : kNoCameraColor;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    SDL_RenderClear(renderer);

    static DrawList list; // reused, so its buffers keep their capacity from frame to frame
    // The result can be ignored: without a camera the list is empty and just the background and
    // canvases appear.
    CollectWorld(width, height, list);
    lastStats.polygons = static_cast<int>(list.items().size());
    lastStats.drawCalls = list.Submit(renderer);

    // Lets the canvases find their sprites by name in the same texture cache the world uses.
    ui::SetSpriteProvider([](SDL_Renderer* r, const std::string& name) {
        return TextureLibrary::Texture(r, TextureLibrary::Find(name));
    });
    ui::DrawCanvases(renderer);
}

FrameStats LastFrameStats() { return lastStats; }

} // namespace engine::SceneRenderer

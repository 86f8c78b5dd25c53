// A strip through world points that always faces the camera: what lines and trails are drawn as.
// Texture u runs along the strip (as the caller says), v across it.
#pragma once

#include "engine/render/Material.hpp"
#include "engine/render/RenderComponent.hpp"

#include <span>

namespace engine {

enum class LineTextureMode { Stretch, Tile }; // u over 0..1 along the whole line, or 1 per world unit

void ReadValue(const Json& j, LineTextureMode& v, ReadContext& ctx); // "stretch" or "tile"
Json WriteValue(const LineTextureMode& v, JsonWriter&);

struct RibbonPoint {
    glm::vec3 position{0.0f};
    float width = 0;
    glm::vec4 color{1.0f};
    float u = 0;
};

// Fills each point's u from the distances along the points.
void SetRibbonU(std::span<RibbonPoint> points, LineTextureMode mode);
// One quad per segment, tinted by the material's colour and emission.
void AddRibbon(const RenderContext& ctx, DrawList& out, int sortingOrder, const Material& material,
               std::span<const RibbonPoint> points);

} // namespace engine

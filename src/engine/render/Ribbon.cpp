/*
 * Turns a line of world points into camera-facing quads. SetRibbonU first writes each point's u
 * from the distance travelled; AddRibbon then works out one sideways offset per point and submits
 * one quad per segment. Neighbouring quads share the offset at their common point, so the strip
 * has no gaps at bends. The JSON pair stores the texture mode as a word.
 */
#include "engine/render/Ribbon.hpp"

#include "engine/io/JsonLimits.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <algorithm>
#include <array>

namespace engine {

void ReadValue(const Json& j, LineTextureMode& v, ReadContext& ctx) {
    if (j == "stretch")
        v = LineTextureMode::Stretch;
    else if (j == "tile")
        v = LineTextureMode::Tile;
    else
        ctx.Fail("expected \"stretch\" or \"tile\", got " + JsonLimits::Preview(j));
}

Json WriteValue(const LineTextureMode& v, JsonWriter&) {
    return v == LineTextureMode::Tile ? "tile" : "stretch";
}

void SetRibbonU(std::span<RibbonPoint> points, LineTextureMode mode) {
    float along = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) along += glm::distance(points[i - 1].position, points[i].position);
        points[i].u = along;
    }
    // When all points coincide the length is 0 and u stays 0 instead of dividing by it. Otherwise
    // distances 0, 1, 4 become 0, 0.25, 1.
    if (mode == LineTextureMode::Stretch && along > 0)
        for (RibbonPoint& p : points) p.u /= along;
}

void AddRibbon(const RenderContext& ctx, DrawList& out, int sortingOrder, const Material& material,
               std::span<const RibbonPoint> points) {
    if (points.size() < 2) return;
    const DrawStyle style{TextureLibrary::Find(material.texture), material.additive, sortingOrder};
    // The glow's alpha is 0, so emission brightens a point without making it more opaque.
    const glm::vec4 tint = material.color, glow(glm::vec3(material.emissionColor), 0.0f);

    // Each point's half-width offset, across the line and across the view. At a bend the offset
    // follows the mitre (lengthened, up to twice, so the strip keeps its width round the corner).
    std::vector<glm::vec3> side(points.size(), glm::vec3(0.0f));
    glm::vec3 last(0.0f);
    auto across = [&](std::size_t a, std::size_t b, std::size_t at) {
        glm::vec3 c =
            glm::cross(points[b].position - points[a].position, ctx.view.TowardViewer(points[at].position));
        float len = glm::length(c);
        // Zero means no usable direction: the two points coincide, or the segment points straight
        // at the viewer.
        return len > 1e-6f ? c / len : glm::vec3(0.0f);
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        glm::vec3 in = i > 0 ? across(i - 1, i, i) : glm::vec3(0.0f);
        glm::vec3 out = i + 1 < points.size() ? across(i, i + 1, i) : glm::vec3(0.0f);
        glm::vec3 mitre = in + out;
        float len = glm::length(mitre);
        float stretch = 1.0f;
        if (len > 1e-6f) {
            mitre /= len;
            glm::vec3 one = glm::length(in) > 0 ? in : out;
            // The dot product is the cosine of half the turn. A 90 degree bend gives 0.707 and a
            // stretch of 1.41; the 0.5 floor caps sharper turns at 2.
            stretch = 1.0f / std::max(glm::dot(mitre, one), 0.5f);
            // Kept for later points without a direction of their own, such as duplicates; before
            // the first direction is found the offset is zero.
            last = mitre;
        }
        side[i] = last * (points[i].width * 0.5f * stretch);
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const RibbonPoint &a = points[i], &b = points[i + 1];
        glm::vec4 ca = a.color * tint + glow, cb = b.color * tint + glow;
        const std::array<WorldVertex, 4> quad = {{
            {a.position - side[i], material.MapUV({a.u, 1.0f}), ca},
            {b.position - side[i + 1], material.MapUV({b.u, 1.0f}), cb},
            {b.position + side[i + 1], material.MapUV({b.u, 0.0f}), cb},
            {a.position + side[i], material.MapUV({a.u, 0.0f}), ca},
        }};
        ctx.view.Submit(out, style, quad);
    }
}

} // namespace engine

// Cutting convex polygons: by a half-plane (Sutherland-Hodgman, for the near plane and the screen's
// edges) and along texture repeats. SDL_RenderGeometry only takes texture coordinates within 0..1
// and has no wrap mode, so a tiled or scrolled texture is drawn as one piece per repeat.
#pragma once

#include "engine/render/DrawList.hpp"

#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine {

// A polygon corner in world or camera space.
struct WorldVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

inline WorldVertex Lerp(const WorldVertex& a, const WorldVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            a.color + (b.color - a.color) * t};
}
inline DrawVertex Lerp(const DrawVertex& a, const DrawVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            a.color + (b.color - a.color) * t};
}

// Keeps the part of `poly` where distance(v) >= 0; `poly` may end up with fewer than 3 corners.
template <class V, class Distance> void ClipConvex(std::vector<V>& poly, Distance distance) {
    if (poly.empty()) return;
    // Most polygons lie wholly on one side: answer those without building a new list.
    bool anyIn = false, anyOut = false;
    for (const V& v : poly) (distance(v) >= 0 ? anyIn : anyOut) = true;
    if (!anyOut) return;
    if (!anyIn) {
        poly.clear();
        return;
    }
    std::vector<V> out;
    out.reserve(poly.size() + 2);
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const V& a = poly[i];
        const V& b = poly[(i + 1) % poly.size()];
        float da = distance(a), db = distance(b);
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) out.push_back(Lerp(a, b, da / (da - db)));
    }
    poly = std::move(out);
}

// Cuts `polygon` along the integer lines of u and v and appends the pieces to `pieces`, each with
// its coordinates moved by whole repeats into 0..1. A polygon spanning more than MaxRepeats
// repeats along an axis is not cut along that axis; its coordinates are clamped instead.
constexpr int MaxRepeats = 64;
void SplitAtTextureRepeats(std::span<const DrawVertex> polygon, std::vector<std::vector<DrawVertex>>& pieces);

} // namespace engine

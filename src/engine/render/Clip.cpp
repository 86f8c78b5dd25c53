#include "engine/render/Clip.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Lines closer than this to a polygon's extent do not cut it: such slivers are rounding noise.
constexpr float kEdge = 1e-4f;

// Cuts every polygon of `in` along the integer lines of coordinate `axis` (0 u, 1 v).
void CutAxis(std::vector<std::vector<DrawVertex>>& in, int axis) {
    std::vector<std::vector<DrawVertex>> out;
    for (auto& poly : in) {
        float lo = poly[0].uv[axis], hi = lo;
        for (const auto& v : poly) {
            lo = std::min(lo, v.uv[axis]);
            hi = std::max(hi, v.uv[axis]);
        }
        if (!(hi - lo <= MaxRepeats)) { // also NaN
            out.push_back(std::move(poly));
            continue;
        }
        // Whole repeats first: far from zero (a texture scrolled for hours) a float no longer holds
        // k + 1, and the cut lines below would never advance.
        const float base = std::floor(lo);
        for (auto& v : poly) v.uv[axis] -= base;
        lo -= base;
        hi -= base;
        std::vector<DrawVertex> rest = std::move(poly);
        for (float k = std::floor(lo + kEdge) + 1.0f; k < hi - kEdge; k += 1.0f) {
            std::vector<DrawVertex> below = rest;
            ClipConvex(below, [&](const DrawVertex& v) { return k - v.uv[axis]; });
            ClipConvex(rest, [&](const DrawVertex& v) { return v.uv[axis] - k; });
            if (below.size() >= 3) out.push_back(std::move(below));
        }
        if (rest.size() >= 3) out.push_back(std::move(rest));
    }
    in = std::move(out);
}

} // namespace

void SplitAtTextureRepeats(std::span<const DrawVertex> polygon,
                           std::vector<std::vector<DrawVertex>>& pieces) {
    if (polygon.size() < 3) return;
    std::vector<std::vector<DrawVertex>> work{std::vector<DrawVertex>(polygon.begin(), polygon.end())};
    CutAxis(work, 0);
    CutAxis(work, 1);
    for (auto& piece : work) {
        glm::vec2 centre(0.0f);
        for (const auto& v : piece) centre += v.uv;
        glm::vec2 shift = glm::floor(centre / static_cast<float>(piece.size()));
        for (auto& v : piece) v.uv = glm::clamp(v.uv - shift, 0.0f, 1.0f);
        pieces.push_back(std::move(piece));
    }
}

} // namespace engine

/*
 * Edits a list of points and, in Collect, turns it into a ribbon whose width and colour are
 * blended by distance travelled, not by point index. Lines with fewer than two points draw
 * nothing.
 */
#include "engine/render/LineRenderer.hpp"

#include <algorithm>

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    count = std::max(0, count);
    glm::vec3 fill = positions.empty() ? glm::vec3(0.0f) : positions.back();
    positions.resize(static_cast<std::size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::Collect(const RenderContext& ctx, DrawList& out) const {
    if (positions.size() < 2) return;
    const glm::mat4 m = useWorldSpace ? glm::mat4(1.0f) : DrawMatrix();
    std::vector<RibbonPoint> points;
    points.reserve(positions.size() + 1);
    for (const glm::vec3& p : positions) points.push_back({glm::vec3(m * glm::vec4(p, 1.0f)), 0, {}, 0});
    // The closing point must be added before the lengths are measured, so that the last segment
    // counts and the end values fall on the return to the start.
    if (loop) points.push_back(points.front());
    SetRibbonU(points, textureMode);
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += glm::distance(points[i - 1].position, points[i].position);
    float along = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) along += glm::distance(points[i - 1].position, points[i].position);
        // Segments of length 1 and 3 put the middle point at t = 0.25. When all points coincide
        // the total is 0, and the start values are used throughout.
        float t = total > 0 ? along / total : 0.0f;
        points[i].width = startWidth + (endWidth - startWidth) * t;
        points[i].color = startColor + (endColor - startColor) * t;
    }
    AddRibbon(ctx, out, sortingOrder, material, points);
}

} // namespace engine

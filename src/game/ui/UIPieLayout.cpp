/*
 * Computes button positions as offsets from the centre, with fixed places for one or two buttons
 * and an arc for more.
 */
#include "game/ui/UIPieLayout.hpp"

#include <cmath>
#include <numbers>

namespace Zelvorn {

namespace {

glm::vec2 Rotate(const glm::vec2& v, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

} // namespace

std::vector<glm::vec2> UIPieLayout::Positions(int count, const glm::vec2& center, float scale) {
    std::vector<glm::vec2> out;
    if (count <= 0) return out;
    if (count == 1) return {center + glm::vec2(0, kRadiusUnit * scale)};
    if (count == 2)
        return {center + glm::vec2(-kRadiusUnit * scale, 10 * scale),
                center + glm::vec2(kRadiusUnit * scale, 10 * scale)};
    const glm::vec2 arm(0, -0.35f * static_cast<float>(count) * kRadiusUnit);
    // Dividing by count - 1 puts a button at both ends of the arc. Three buttons get an arm of
    // 73.5 and angles 60, 180 and 300: lower right, top, lower left.
    const float step = (360 - kGapDegrees) / static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i)
        out.push_back(center + Rotate(arm, kGapDegrees / 2 + step * static_cast<float>(i)));
    return out;
}

} // namespace Zelvorn

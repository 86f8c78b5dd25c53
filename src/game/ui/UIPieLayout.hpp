// UIPieLayout: where the point-and-build buttons sit around a build point in pie-menu mode. One
// button goes above the point, two beside it; three or more spread over 240 degrees with the gap
// of 120 degrees downwards, at 0.35 x count x 70 canvas units from the point.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace Zelvorn {

struct UIPieLayout {
    static constexpr float kRadiusUnit = 70;
    static constexpr float kGapDegrees = 120;

    // `center` is the point's screen position already in canvas units; `scale` the interface's
    // scale factor.
    static std::vector<glm::vec2> Positions(int count, const glm::vec2& center, float scale);
};

} // namespace Zelvorn

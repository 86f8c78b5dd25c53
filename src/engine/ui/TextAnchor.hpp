// Where content sits inside a rectangle: text alignment and the child alignment of layout groups.
#pragma once

#include <glm/glm.hpp>

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// (0, 0.5 or 1) per axis, y up: UpperLeft is (0, 1), LowerRight is (1, 0).
inline glm::vec2 AnchorFraction(TextAnchor a) {
    int i = static_cast<int>(a);
    if (i < 0 || i > 8) i = 0;
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

} // namespace engine::ui

/*
 * Clamps colour times tint before applying the group alpha, so an alpha above 1 cannot cancel a
 * fade.
 */
#include "engine/ui/Graphic.hpp"

#include <algorithm>

namespace engine::ui {

glm::vec4 Graphic::DrawColor(float groupAlpha) const {
    glm::vec4 c = glm::clamp(color * tint, glm::vec4(0.0f), glm::vec4(1.0f));
    c.a *= std::clamp(groupAlpha, 0.0f, 1.0f);
    return c;
}

} // namespace engine::ui

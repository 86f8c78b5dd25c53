// Palette: the colours the field's read-outs use - range rings, hit-point and shield bars, and the
// mark of an invalid placement. The standard palette is the game's usual look; the colour-safe one
// (the player's setting) takes them from a set that stays apart under the common colour-vision
// deficiencies (sky blue, orange, vermillion, blue). Invalid placements are also told by text.
#pragma once

#include <glm/glm.hpp>

namespace Zelvorn {

struct Palette {
    glm::vec4 rangeRing;
    glm::vec4 invalidPlacement;
    glm::vec4 hpBar;
    glm::vec4 shieldBar;

    static const Palette& Standard();
    static const Palette& ColourSafe();
    // The one the player chose.
    static const Palette& Current();
};

} // namespace Zelvorn

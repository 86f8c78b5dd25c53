/*
 * Holds two fixed colour sets and picks one by the player's setting on each call. A reference kept
 * from Current does not follow a later change of that setting.
 */
#include "game/core/Palette.hpp"

#include "game/core/PlayerSettings.hpp"

namespace Zelvorn {

namespace {
constexpr glm::vec4 PaletteRgba(int r, int g, int b, int a = 255) {
    // Scales 0..255 channels to 0..1, so an alpha of 192 becomes about 0.753.
    return glm::vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                     static_cast<float>(a)) /
           255.0f;
}
} // namespace

const Palette& Palette::Standard() {
    static const Palette p{PaletteRgba(255, 255, 255, 192), PaletteRgba(255, 0, 0), PaletteRgba(232, 80, 91),
                           PaletteRgba(127, 216, 255)};
    return p;
}

const Palette& Palette::ColourSafe() {
    static const Palette p{PaletteRgba(86, 180, 233, 230), PaletteRgba(213, 94, 0), PaletteRgba(230, 159, 0),
                           PaletteRgba(0, 114, 178)};
    return p;
}

const Palette& Palette::Current() { return PlayerSettings::ColourSafe() ? ColourSafe() : Standard(); }

} // namespace Zelvorn

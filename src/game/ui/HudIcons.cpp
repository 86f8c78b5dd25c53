/*
 * Paints the game's small icons in code, from formulas instead of image files. A paint function
 * answers the colour of one point, and Render has PaintImage turn it into a picture. Gold, crystal
 * and lock have painters of their own; the other icons are rows of one table that pair a face
 * colour with an emblem, a yes-or-no test for a point, which Badge draws on a rounded square.
 * RegisterAll gives the texture library a painter for each name, and PaintIcon paints a table icon
 * directly.
 */
#include "game/ui/HudIcons.hpp"

#include "engine/Math.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/PaintedImage.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Zelvorn::HudIcons {

namespace {

constexpr int kSize = 64;
// The cost grows with the square of this: 4 per axis makes 16 points for one pixel.
constexpr int kSamples = 4; // per axis, for smooth edges

// A colour (alpha 0 outside) for a point of the square -1..1, y up.
using Paint = std::function<glm::vec4(float x, float y)>;

engine::Image Render(const Paint& paint) { return PaintImage(kSize, kSamples, paint); }

// Clamps t, so callers may pass shading sums that run below 0 or above 1. The result is fully
// opaque; a point outside a shape has to return alpha 0 itself.
glm::vec4 Mix(const glm::vec3& a, const glm::vec3& b, float t) {
    return glm::vec4(glm::mix(a, b, std::clamp(t, 0.0f, 1.0f)), 1.0f);
}

} // namespace

// A gold coin: a dark rim, a lit face shaded from the top left, and a stamped bar.
engine::Image PaintGold() {
    return Render([](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        // The tests run from the outside in, so each later one can take for granted that the point
        // lies within the earlier radius.
        if (r > 0.92f) return glm::vec4(0.0f);
        const glm::vec3 dark(0.62f, 0.40f, 0.05f), mid(0.96f, 0.74f, 0.16f), light(1.0f, 0.93f, 0.55f);
        // The rim brightens inwards: t is 0 at r = 0.92 and 0.6 at r = 0.76.
        if (r > 0.76f) return Mix(dark, mid, (0.92f - r) / 0.16f * 0.6f);
        const bool mark = std::abs(x) < 0.13f && std::abs(y) < 0.42f;
        if (mark) return Mix(dark, mid, 0.35f);
        // The light falls from the top left: at (-0.5, 0.5) t is 1.0 * 0.8 - 0.2 = 0.6, while at
        // (0.5, -0.5) it is -0.2, which Mix clamps to plain mid.
        return Mix(mid, light, (0.5f - x * 0.5f + y * 0.5f) * 0.8f - 0.2f);
    });
}

// A blue crystal: a cut gem, each facet a shade of its own.
engine::Image PaintCrystal() {
    return Render([](float x, float y) {
        // a kite: crown above y = 0.35, pavilion below down to the point at y = -0.9
        const float ax = std::abs(x);
        // The crown is 0.55 wide to each side at its top and 0.775 at y = 0.35, where the pavilion
        // starts at 0.78, so the two outlines meet almost flush. Change one and the other must
        // follow.
        const bool crown = y >= 0.35f && y <= 0.8f && ax <= 0.55f + (0.8f - y) * 0.5f && ax <= 0.78f;
        const bool pavilion = y < 0.35f && y >= -0.9f && ax <= 0.78f * (y + 0.9f) / 1.25f;
        if (!crown && !pavilion) return glm::vec4(0.0f);
        const glm::vec3 deep(0.10f, 0.30f, 0.70f), mid(0.25f, 0.60f, 0.95f), light(0.75f, 0.92f, 1.0f);
        if (crown) return Mix(mid, light, x < 0 ? 0.75f : 0.35f);
        // The middle facet narrows to the same point as the pavilion, keeping about a third of its
        // width (0.25 of 0.78) at each height.
        if (ax < 0.25f * (y + 0.9f) / 1.25f) return Mix(mid, light, 0.25f);
        return Mix(deep, mid, x < 0 ? 0.7f : 0.15f);
    });
}

// A padlock, white so that a colour tints it, with a dark outline to read on any face.
engine::Image PaintLock() {
    return Render([](float x, float y) {
        const glm::vec4 white(1.0f), edge(0.1f, 0.1f, 0.1f, 1.0f);
        // `grow` pushes the edges outwards; the outline is the same shape tested again with 0.1.
        auto body = [](float x, float y, float grow) {
            return std::abs(x) <= 0.62f + grow && y <= 0.12f + grow && y >= -0.85f - grow;
        };
        // The upper half of a ring centred on the body's top edge. Growing also shrinks the inner
        // radius, from 0.3 to 0.2, so the outline shows inside the arch too.
        auto shackle = [](float x, float y, float grow) {
            const float r = std::sqrt(x * x + (y - 0.12f) * (y - 0.12f));
            return y >= 0.12f && r <= 0.5f + grow && r >= 0.3f - grow;
        };
        const bool hole = std::sqrt(x * x + (y + 0.3f) * (y + 0.3f)) < 0.13f;
        // Has to come before the outline test: the grown shapes contain the plain ones and would
        // paint the whole lock dark.
        if ((body(x, y, 0) && !hole) || shackle(x, y, 0)) return white;
        if (body(x, y, 0.1f) || shackle(x, y, 0.1f) || hole) return edge;
        return glm::vec4(0.0f);
    });
}

namespace {

using Shape = std::function<bool(float x, float y)>;

// atan2(x, y), with x first, measures the angle from straight up, so one point is at the top. With
// 5 points, 72 degrees becomes 180 and the cosine's size is 1 again (the next point), while 36
// becomes 90 and gives 0 (the notch, at radius `inner`).
bool Star(float x, float y, int points, float outer, float inner) {
    const float r = std::sqrt(x * x + y * y);
    const float a = std::atan2(x, y) * static_cast<float>(points) / 2.0f;
    const float t = std::abs(std::cos(a)); // 1 on a point, 0 between two
    return r <= inner + (outer - inner) * t * t;
}

bool Snowflake(float x, float y) { return Star(x, y, 6, 0.8f, 0.25f); }

bool FivePointStar(float x, float y) { return Star(x, y, 5, 0.8f, 0.32f); }

bool Flame(float x, float y) {
    // Half the width at height y. The max keeps the root from a negative number above the tip at
    // 0.85; below -0.3 the last factor draws the base in, from 1 down to about 0.18 at y = -0.75.
    const float w =
        0.55f * std::sqrt(std::max(0.0f, (0.85f - y) / 1.6f)) * (y < -0.3f ? (y + 0.85f) / 0.55f : 1);
    return y >= -0.75f && y <= 0.85f && std::abs(x + 0.1f * std::sin(y * 4)) <= w;
}

// Two slanted bars of equal width, the lower one set 0.2 to the right. They overlap from y = 0 to
// 0.15, which joins them into one shape with a step on each side.
bool Bolt(float x, float y) {
    const bool upper = y >= 0 && y <= 0.85f && x >= -0.35f + y * 0.3f && x <= 0.15f + y * 0.3f;
    const bool lower = y < 0.15f && y >= -0.85f && x >= -0.15f + y * 0.3f && x <= 0.35f + y * 0.3f;
    return upper || lower;
}

bool Cross(float x, float y) {
    return (std::abs(x) <= 0.2f && std::abs(y) <= 0.7f) || (std::abs(y) <= 0.2f && std::abs(x) <= 0.7f);
}

bool Crack(float x, float y) {
    // A triangle wave between -0.25 and 0.25, mirrored about y = 0: 0.25 at y = 0, -0.25 at 0.4
    // and 0.25 again at 0.8.
    const float zig = std::abs(std::fmod(std::abs(y) * 2.5f, 2.0f) - 1.0f) * 0.5f - 0.25f;
    return std::abs(y) <= 0.8f && std::abs(x - zig) <= 0.13f;
}

bool Barrel(float x, float y) {
    return std::sqrt(x * x + (y + 0.3f) * (y + 0.3f)) <= 0.45f ||
           (std::abs(x) <= 0.16f && y >= -0.3f && y <= 0.75f);
}

bool Bowl(float x, float y) {
    const float r = std::sqrt(x * x + (y - 0.1f) * (y - 0.1f));
    // The ball's lowest point, -0.05 - 0.2 = -0.25, is also the bowl's inner wall (0.1 - 0.35), so
    // it rests on the bottom.
    return (y <= 0.1f && r <= 0.65f && r >= 0.35f) || std::sqrt(x * x + (y + 0.05f) * (y + 0.05f)) <= 0.2f;
}

bool Diamond(float x, float y) { return std::abs(x) * 1.3f + std::abs(y) <= 0.8f; }

bool Rings(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    return r <= 0.18f || (r >= 0.38f && r <= 0.5f) || (r >= 0.68f && r <= 0.8f);
}

bool Coin(float x, float y) {
    return std::sqrt(x * x + y * y) <= 0.6f && !(std::abs(x) < 0.1f && std::abs(y) < 0.35f);
}

bool Spikes(float x, float y) {
    // Folds x into cells 0.5 wide with 0 in the middle, so one triangle test draws the whole row;
    // the bases, 0.25 to each side, touch.
    const float fx = std::fmod(x + 1.0f, 0.5f) - 0.25f;
    return y >= -0.6f && y <= 0.6f && std::abs(fx) <= 0.25f * (0.6f - y) / 1.2f;
}

bool Mine(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    // The sine of four times the angle peaks in size eight times in a turn, giving eight studs
    // around the disc.
    return r <= 0.45f || (r <= 0.72f && std::abs(std::sin(std::atan2(y, x) * 4)) > 0.85f);
}

bool Bricks(float x, float y) {
    // Beyond cutting the wall's edge, this keeps the sums below from going negative, where fmod
    // would give negative remainders and break the pattern.
    if (std::abs(x) > 0.8f || std::abs(y) > 0.7f) return false;
    const float row = std::floor((y + 0.7f) / 0.35f);
    // Odd rows shift by 0.2, half a brick, so the upright joints do not line up from row to row.
    const float fx = std::fmod(x + 0.8f + (static_cast<int>(row) % 2) * 0.2f, 0.4f);
    const float fy = std::fmod(y + 0.7f, 0.35f);
    return fx > 0.06f && fy > 0.06f;
}

// a throwing arm on its frame
bool Catapult(float x, float y) {
    // A band around a line of slope 0.9; at x = 0.5 the line is at y = 0.505, close to the cup's
    // centre.
    const bool arm = std::abs((y + 0.35f) - (x + 0.45f) * 0.9f) <= 0.1f && x >= -0.5f && x <= 0.55f;
    const bool cup = std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.55f) * (y - 0.55f)) <= 0.2f;
    const bool base = y >= -0.75f && y <= -0.55f && std::abs(x) <= 0.7f;
    return arm || cup || base;
}

// two barrels side by side on one mount
bool TwinBarrel(float x, float y) {
    const bool mount = std::sqrt(x * x + (y + 0.4f) * (y + 0.4f)) <= 0.4f;
    // Taking the size of x folds both barrels onto one test: centres at 0.22 either side, with a
    // gap from -0.09 to 0.09.
    const bool barrels = std::abs(std::abs(x) - 0.22f) <= 0.13f && y >= -0.4f && y <= 0.75f;
    return mount || barrels;
}

// a cloud with a bolt below it
bool Storm(float x, float y) {
    auto disc = [x, y](float cx, float cy, float r) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    const bool cloud = disc(-0.3f, 0.35f, 0.3f) || disc(0.1f, 0.45f, 0.35f) || disc(0.45f, 0.3f, 0.25f);
    // The zigzag's centre runs from 0.15 at y = 0.1 to -0.15 at y = -0.2 and back by -0.5. The
    // upper limit of 0.1 also keeps fmod's argument from going negative.
    const bool bolt = y <= 0.1f && y >= -0.8f &&
                      std::abs(x - (std::abs(std::fmod(-y + 0.1f, 0.6f) - 0.3f) - 0.15f)) <= 0.1f;
    return cloud || bolt;
}

bool Wings(float x, float y) {
    const float ax = std::abs(x);
    // The wing thins outwards: 0.5 deep at the middle, 0.1 at the tips (ax = 0.8).
    return (ax <= 0.8f && y <= 0.35f - ax * 0.2f && y >= 0.35f - ax * 0.2f - 0.5f * (1.0f - ax)) ||
           std::sqrt(x * x + y * y) <= 0.2f;
}

bool Blob(float x, float y) { return y >= -0.5f && x * x + (y + 0.5f) * (y + 0.5f) * 0.8f <= 0.55f; }

bool Shield(float x, float y) {
    // Full width down to y = -0.15, then straight sides to a point at -0.75.
    return y <= 0.6f && y >= -0.75f && std::abs(x) <= 0.6f * std::min(1.0f, (y + 0.75f) / 0.6f);
}

bool Legs(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    // Adding a full turn makes the angle positive, as fmod keeps the sign of its input. 0.785 is
    // about an eighth of a turn, so eight legs appear, each in the middle of its eighth.
    return r <= 0.35f ||
           (r <= 0.8f && std::abs(std::fmod(std::atan2(y, x) + 6.2832f, 0.785f) - 0.39f) < 0.06f);
}

bool Horns(float x, float y) {
    // The horns lean outwards: their centre line is 0.42 from the middle at y = 0.1 and 0.615 at y
    // = 0.75.
    return std::sqrt(x * x + (y + 0.15f) * (y + 0.15f)) <= 0.45f ||
           (std::abs(std::abs(x) - 0.45f - (y - 0.2f) * 0.3f) <= 0.1f && y >= 0.1f && y <= 0.75f);
}

// A rounded badge of `face` with a white emblem.
engine::Image Badge(glm::vec3 face, Shape emblem) {
    return Render([face, emblem](float x, float y) {
        // How far the point lies past the inner square of 0.7. Limiting that distance to 0.25
        // gives straight sides at 0.95 and corners rounded with radius 0.25.
        const float qx = std::max(std::abs(x) - 0.7f, 0.0f), qy = std::max(std::abs(y) - 0.7f, 0.0f);
        if (std::sqrt(qx * qx + qy * qy) > 0.25f) return glm::vec4(0.0f);
        // Scaling the point up draws the emblem smaller: a shape that reaches 0.8 ends at 0.64 on
        // the badge, which leaves a margin.
        if (emblem(x * 1.25f, y * 1.25f)) return glm::vec4(1.0f, 0.98f, 0.92f, 1.0f);
        return Mix(face * 0.7f, face, 0.5f + y * 0.5f);
    });
}

struct BadgeIcon {
    const char* name;
    glm::vec3 face;
    Shape emblem;
};

// Built on the first call and shared from then on. A new row is enough for both PaintIcon and
// RegisterAll to know the icon; names should stay unique, since PaintIcon takes the first match.
const std::vector<BadgeIcon>& BadgeIcons() {
    static const std::vector<BadgeIcon> icons = {
        {"tower_cannon", {0.45f, 0.42f, 0.40f}, Barrel},
        {"tower_greatcannon", {0.30f, 0.28f, 0.27f}, TwinBarrel},
        {"tower_mortar", {0.50f, 0.38f, 0.25f}, Bowl},
        {"tower_catapult", {0.55f, 0.40f, 0.20f}, Catapult},
        {"tower_prism", {0.55f, 0.30f, 0.75f}, Diamond},
        {"tower_frost", {0.30f, 0.60f, 0.85f}, Snowflake},
        {"tower_tesla", {0.25f, 0.40f, 0.80f}, Bolt},
        {"tower_storm", {0.20f, 0.25f, 0.60f}, Storm},
        {"tower_pulse", {0.70f, 0.35f, 0.30f}, Rings},
        {"tower_beacon", {0.75f, 0.60f, 0.20f}, FivePointStar},
        {"tower_mint", {0.75f, 0.62f, 0.15f}, Coin},
        {"tower_spikes", {0.45f, 0.45f, 0.48f}, Spikes},
        {"tower_mine", {0.55f, 0.20f, 0.20f}, Mine},
        {"tower_wall", {0.55f, 0.50f, 0.45f}, Bricks},
        {"creep_grunt", {0.45f, 0.55f, 0.30f}, Horns},
        {"creep_troll", {0.35f, 0.45f, 0.25f}, Crack},
        {"creep_knight", {0.50f, 0.52f, 0.60f}, Shield},
        {"creep_warden", {0.30f, 0.55f, 0.70f}, Rings},
        {"creep_crossbow", {0.55f, 0.45f, 0.30f}, Cross},
        {"creep_shaman", {0.50f, 0.30f, 0.60f}, FivePointStar},
        {"creep_ember", {0.80f, 0.40f, 0.15f}, Flame},
        {"creep_bat", {0.35f, 0.25f, 0.40f}, Wings},
        {"creep_slime", {0.30f, 0.65f, 0.35f}, Blob},
        {"creep_slimelet", {0.45f, 0.75f, 0.45f}, Blob},
        {"creep_brood", {0.40f, 0.20f, 0.25f}, Legs},
        {"creep_spiderling", {0.55f, 0.30f, 0.35f}, Legs},
        {"creep_golem", {0.48f, 0.45f, 0.40f}, Bricks},
        {"ability_firestorm", {0.80f, 0.30f, 0.15f}, Flame},
        {"ability_thunder", {0.30f, 0.30f, 0.70f}, Bolt},
        {"ability_repair", {0.25f, 0.60f, 0.30f}, Cross},
        {"ability_frostnova", {0.30f, 0.65f, 0.90f}, Snowflake},
        {"ability_earthquake", {0.50f, 0.38f, 0.25f}, Crack},
        // perks: the colour tells the family (towers, economy, life, abilities), the emblem the kind
        {"perk_shells", {0.45f, 0.42f, 0.40f}, Barrel},
        {"perk_siege", {0.50f, 0.38f, 0.25f}, Bowl},
        {"perk_lightning", {0.25f, 0.40f, 0.80f}, Bolt},
        {"perk_pyro", {0.80f, 0.30f, 0.15f}, Flame},
        {"perk_frost", {0.30f, 0.60f, 0.85f}, Snowflake},
        {"perk_storm", {0.20f, 0.25f, 0.60f}, Bolt},
        {"perk_sights", {0.40f, 0.45f, 0.55f}, Rings},
        {"perk_veterans", {0.55f, 0.45f, 0.30f}, FivePointStar},
        {"perk_gold", {0.75f, 0.62f, 0.15f}, Coin},
        {"perk_thrift", {0.60f, 0.55f, 0.20f}, Coin},
        {"perk_tithe", {0.65f, 0.50f, 0.15f}, Coin},
        {"perk_prosperity", {0.75f, 0.62f, 0.15f}, FivePointStar},
        {"perk_bounty", {0.70f, 0.45f, 0.15f}, Spikes},
        {"perk_chest", {0.55f, 0.40f, 0.20f}, Bricks},
        {"perk_veins", {0.30f, 0.45f, 0.75f}, Diamond},
        {"perk_spoils", {0.65f, 0.50f, 0.20f}, Diamond},
        {"perk_medic", {0.70f, 0.25f, 0.30f}, Cross},
        {"perk_walls", {0.55f, 0.50f, 0.45f}, Bricks},
        {"perk_mending", {0.30f, 0.60f, 0.35f}, Cross},
        {"perk_wind", {0.35f, 0.60f, 0.60f}, Rings},
        {"perk_reservoir", {0.55f, 0.50f, 0.20f}, Bolt},
        {"perk_attune", {0.45f, 0.30f, 0.70f}, Snowflake},
        {"perk_point", {0.45f, 0.30f, 0.70f}, FivePointStar},
    };
    return icons;
}

} // namespace

engine::Image PaintIcon(const std::string& name) {
    for (const BadgeIcon& icon : BadgeIcons())
        if (icon.name == name) return Badge(icon.face, icon.emblem);
    // An unknown name gives a default-constructed image, and so do "rsc_gold", "rsc_crystal" and
    // "icon_lock", which are not in the table.
    return engine::Image();
}

void RegisterAll() {
    // Each painter holds its own copy of the face and emblem, so it does not lean on the loop
    // variable when it is called later.
    for (const BadgeIcon& icon : BadgeIcons())
        engine::TextureLibrary::RegisterPainter(
            icon.name, [face = icon.face, emblem = icon.emblem] { return Badge(face, emblem); });
    engine::TextureLibrary::RegisterPainter("rsc_gold", PaintGold);
    engine::TextureLibrary::RegisterPainter("rsc_crystal", PaintCrystal);
    engine::TextureLibrary::RegisterPainter("icon_lock", PaintLock);
}

} // namespace Zelvorn::HudIcons

static const Zelvorn::GameRegistration kHudIconsRegistration{Zelvorn::HudIcons::RegisterAll};

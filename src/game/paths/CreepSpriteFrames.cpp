#include "game/paths/CreepSpriteFrames.hpp"

#include "engine/Math.hpp"
#include "engine/render/TextureLibrary.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/PaintedImage.hpp"

#include <cmath>
#include <glm/glm.hpp>
#include <numbers>

namespace Zelvorn::CreepSpriteFrames {

namespace {

constexpr int kSize = 64;
constexpr int kSamples = 4; // per pixel side, for smooth edges
const char* const kDirNames[8] = {"E", "NE", "N", "NW", "W", "SW", "S", "SE"};

bool InEllipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radius) {
    const glm::vec2 d = (p - centre) / radius;
    return glm::dot(d, d) <= 1.0f;
}

// The colour of the imp at p (-1..1, y up) facing `face` (a screen direction), or alpha 0 outside.
// Seen from behind (facing up the screen) it shows its back stripe instead of its face.
glm::vec4 Imp(glm::vec2 p, glm::vec2 face, int frame) {
    const float phase = static_cast<float>(frame) * std::numbers::pi_v<float> * 0.5f;
    const float lift = 0.12f * std::sin(phase);
    const float bob = 0.04f * std::abs(std::sin(phase));
    const glm::vec4 skin{0.56f, 0.36f, 0.78f, 1}, dark{0.33f, 0.2f, 0.5f, 1}, belly{0.78f, 0.66f, 0.9f, 1};
    const glm::vec2 body{0.0f, 0.02f + bob};
    const glm::vec2 side{face.x * 0.3f, 0.0f}; // how far the face turns to the side

    // feet, swinging along the direction of travel
    for (int f = 0; f < 2; ++f) {
        const float s = f == 0 ? -1.0f : 1.0f;
        const glm::vec2 foot{s * 0.28f * (1 - 0.5f * std::abs(face.x)) + face.x * s * lift,
                             -0.66f + std::max(s * lift, 0.0f)};
        if (InEllipse(p, foot, {0.2f, 0.11f})) return dark;
    }
    // horns lean the way it faces
    for (int h = 0; h < 2; ++h) {
        const float s = h == 0 ? -1.0f : 1.0f;
        const glm::vec2 base = body + glm::vec2(s * 0.28f + side.x * 0.5f, 0.38f);
        const glm::vec2 q = p - base;
        if (q.y >= 0 && q.y <= 0.3f && std::abs(q.x - s * q.y * 0.4f) <= 0.09f * (1 - q.y / 0.3f))
            return dark;
    }
    if (!InEllipse(p, body, {0.58f, 0.52f})) return {};
    if (!InEllipse(p, body, {0.52f, 0.46f})) return dark; // rim

    const bool back = face.y > 0.5f;
    if (back) {
        const glm::vec2 q = p - body;
        return std::abs(q.x) < 0.07f && q.y < 0.35f ? dark : skin;
    }
    const glm::vec2 faceCentre = body + side + glm::vec2(0, 0.08f);
    for (int e = 0; e < 2; ++e) {
        const float s = e == 0 ? -1.0f : 1.0f;
        if (std::abs(face.x) > 0.9f && s != (face.x > 0 ? 1.0f : -1.0f)) continue; // the far eye is hidden
        const glm::vec2 eye = faceCentre + glm::vec2(s * 0.17f * (1 - 0.5f * std::abs(face.x)), 0.0f);
        if (InEllipse(p, eye + glm::vec2(face.x * 0.04f, -0.01f), {0.05f, 0.06f}))
            return {0.1f, 0.05f, 0.15f, 1};
        if (InEllipse(p, eye, {0.11f, 0.12f})) return {1, 1, 1, 1};
    }
    if (InEllipse(p, body + side * 0.6f + glm::vec2(0, -0.22f), {0.26f, 0.16f})) return belly;
    return skin;
}

engine::Image PaintImp(int dir, int frame) {
    const float angle = static_cast<float>(dir) * std::numbers::pi_v<float> / 4;
    const glm::vec2 face{std::cos(angle), std::sin(angle)};
    return PaintImage(kSize, kSamples, [&](float x, float y) { return Imp({x, y}, face, frame); });
}

} // namespace

std::string ImpFrame(int dir, int frame) {
    return std::string("imp_") + kDirNames[((dir % 8) + 8) % 8] + "_" + std::to_string(frame);
}

void RegisterAll() {
    for (int d = 0; d < 8; ++d)
        for (int f = 0; f < ImpFrameCount; ++f)
            engine::TextureLibrary::RegisterPainter(ImpFrame(d, f), [d, f] { return PaintImp(d, f); });
}

} // namespace Zelvorn::CreepSpriteFrames

static const Zelvorn::GameRegistration kCreepSpriteFramesRegistration{
    Zelvorn::CreepSpriteFrames::RegisterAll};

#include "game/ui/HudIcons.hpp"

#include "engine/Math.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Zelvorn::HudIcons {

namespace {

constexpr int kSize = 64;
constexpr int kSamples = 4; // per axis, for smooth edges

// A colour (alpha 0 outside) for a point of the square -1..1, y up.
using Paint = std::function<glm::vec4(float x, float y)>;

engine::Image Render(const Paint& paint) {
    engine::Image img(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float fx =
                        (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / kSize;
                    const float fy =
                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / kSize;
                    const glm::vec4 c = paint(fx * 2 - 1, 1 - fy * 2);
                    sum += glm::vec4(glm::vec3(c) * c.a, c.a);
                }
            sum /= static_cast<float>(kSamples * kSamples);
            const glm::vec3 rgb = sum.a > 0 ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
            std::uint8_t* px = img.At(x, y);
            for (int i = 0; i < 3; ++i) px[i] = engine::Math::ChannelToByte(rgb[i]);
            px[3] = engine::Math::ChannelToByte(sum.a);
        }
    return img;
}

glm::vec4 Mix(const glm::vec3& a, const glm::vec3& b, float t) {
    return glm::vec4(glm::mix(a, b, std::clamp(t, 0.0f, 1.0f)), 1.0f);
}

} // namespace

// A gold coin: a dark rim, a lit face shaded from the top left, and a stamped bar.
engine::Image PaintGold() {
    return Render([](float x, float y) {
        const float r = std::sqrt(x * x + y * y);
        if (r > 0.92f) return glm::vec4(0.0f);
        const glm::vec3 dark(0.62f, 0.40f, 0.05f), mid(0.96f, 0.74f, 0.16f), light(1.0f, 0.93f, 0.55f);
        if (r > 0.76f) return Mix(dark, mid, (0.92f - r) / 0.16f * 0.6f);
        const bool mark = std::abs(x) < 0.13f && std::abs(y) < 0.42f;
        if (mark) return Mix(dark, mid, 0.35f);
        return Mix(mid, light, (0.5f - x * 0.5f + y * 0.5f) * 0.8f - 0.2f);
    });
}

// A blue crystal: a cut gem, each facet a shade of its own.
engine::Image PaintCrystal() {
    return Render([](float x, float y) {
        // a kite: crown above y = 0.35, pavilion below down to the point at y = -0.9
        const float ax = std::abs(x);
        const bool crown = y >= 0.35f && y <= 0.8f && ax <= 0.55f + (0.8f - y) * 0.5f && ax <= 0.78f;
        const bool pavilion = y < 0.35f && y >= -0.9f && ax <= 0.78f * (y + 0.9f) / 1.25f;
        if (!crown && !pavilion) return glm::vec4(0.0f);
        const glm::vec3 deep(0.10f, 0.30f, 0.70f), mid(0.25f, 0.60f, 0.95f), light(0.75f, 0.92f, 1.0f);
        if (crown) return Mix(mid, light, x < 0 ? 0.75f : 0.35f);
        if (ax < 0.25f * (y + 0.9f) / 1.25f) return Mix(mid, light, 0.25f);
        return Mix(deep, mid, x < 0 ? 0.7f : 0.15f);
    });
}

// A padlock, white so that a colour tints it, with a dark outline to read on any face.
engine::Image PaintLock() {
    return Render([](float x, float y) {
        const glm::vec4 white(1.0f), edge(0.1f, 0.1f, 0.1f, 1.0f);
        auto body = [](float x, float y, float grow) {
            return std::abs(x) <= 0.62f + grow && y <= 0.12f + grow && y >= -0.85f - grow;
        };
        auto shackle = [](float x, float y, float grow) {
            const float r = std::sqrt(x * x + (y - 0.12f) * (y - 0.12f));
            return y >= 0.12f && r <= 0.5f + grow && r >= 0.3f - grow;
        };
        const bool hole = std::sqrt(x * x + (y + 0.3f) * (y + 0.3f)) < 0.13f;
        if ((body(x, y, 0) && !hole) || shackle(x, y, 0)) return white;
        if (body(x, y, 0.1f) || shackle(x, y, 0.1f) || hole) return edge;
        return glm::vec4(0.0f);
    });
}

void RegisterAll() {
    engine::TextureLibrary::RegisterPainter("rsc_gold", PaintGold);
    engine::TextureLibrary::RegisterPainter("rsc_crystal", PaintCrystal);
    engine::TextureLibrary::RegisterPainter("icon_lock", PaintLock);
}

} // namespace Zelvorn::HudIcons

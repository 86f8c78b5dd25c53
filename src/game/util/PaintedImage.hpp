// PaintedImage: a square image of procedural art. Each pixel is the coverage-weighted mean of
// samples x samples points inside it, so the edges of painted shapes come out smooth.
#pragma once

#include "engine/Math.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <cstdint>
#include <glm/glm.hpp>

namespace Zelvorn {

// `paint(x, y)` gives the colour at a point of the square -1..1 (y up), alpha 0 outside every shape.
template <class Paint> engine::Image PaintImage(int size, int samples, const Paint& paint) {
    engine::Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            glm::vec4 sum(0.0f); // colour premultiplied by coverage
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const float fx =
                        (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / samples) / size;
                    const float fy =
                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / samples) / size;
                    const glm::vec4 c = paint(fx * 2 - 1, 1 - fy * 2);
                    sum += glm::vec4(glm::vec3(c) * c.a, c.a);
                }
            sum /= static_cast<float>(samples * samples);
            const glm::vec3 rgb = sum.a > 0 ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
            std::uint8_t* px = img.At(x, y);
            for (int i = 0; i < 3; ++i) px[i] = engine::Math::ChannelToByte(rgb[i]);
            px[3] = engine::Math::ChannelToByte(sum.a);
        }
    return img;
}

} // namespace Zelvorn

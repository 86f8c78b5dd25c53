// Material: how a surface looks. A colour, an optional texture from the TextureLibrary placed by an
// offset and a scale (tiling, and scrolling when a script moves the offset each frame), and an
// emission colour added after lighting, so emissive parts glow even in shade. Each renderer owns
// its material by value: changing one renderer's material never changes another's.
#pragma once

#include <glm/glm.hpp>
#include <string>

namespace engine {

struct Material {
    glm::vec4 color{1.0f};
    std::string texture; // a TextureLibrary name; "" draws flat colour
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};
    glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f}; // rgb added after lighting; alpha unused
    bool additive = false;                           // adds light to what is behind instead of covering it

    template <class Ar> void Fields(Ar& ar) {
        ar("color", color);
        ar("texture", texture);
        ar("textureOffset", textureOffset);
        ar("textureScale", textureScale);
        ar("emissionColor", emissionColor);
        ar("additive", additive);
    }

    // The texture coordinate that `uv` of a shape samples.
    glm::vec2 MapUV(glm::vec2 uv) const { return uv * textureScale + textureOffset; }
};

} // namespace engine

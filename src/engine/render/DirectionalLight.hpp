// DirectionalLight: the scene's sun. It shines along its object's forward axis; mesh faces are shaded
// flatly by how squarely they face it, on top of an ambient colour. The first enabled light on an
// active object counts; a scene without one gets a soft default light from above and behind the
// viewer's left shoulder.
#pragma once

#include "engine/core/GameObject.hpp"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class DirectionalLight final : public Component {
    ENGINE_COMPONENT(DirectionalLight)
public:
    glm::vec4 color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 0.75f;
    glm::vec4 ambientColor{0.42f, 0.45f, 0.52f, 1.0f};

    template <class Ar> void Fields(Ar& ar) {
        ar("color", color);
        ar("intensity", intensity);
        ar("ambientColor", ambientColor);
    }

    static DirectionalLight* main();

    void OnEnable() override;
    void OnDisable() override;
    ~DirectionalLight() override;
};

// The light of one frame, as the renderer uses it.
struct Lighting {
    glm::vec3 towardLight{0.0f, 1.0f, 0.0f}; // unit vector from a surface toward the light
    glm::vec3 light{0.75f};
    glm::vec3 ambient{0.42f, 0.45f, 0.52f};

    static Lighting FromScene();
    // The factor a face's colour is multiplied by.
    glm::vec3 Shade(const glm::vec3& normal) const;
};

} // namespace engine

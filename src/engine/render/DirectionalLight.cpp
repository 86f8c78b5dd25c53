/*
 * Registers enabled lights in a list of unowned pointers and turns the first active one into the
 * Lighting values that Shade applies to a face normal.
 */
#include "engine/render/DirectionalLight.hpp"

#include "engine/Math.hpp"

#include <algorithm>

namespace engine {

namespace {
std::vector<DirectionalLight*> lights;
}

void DirectionalLight::OnEnable() {
    if (std::find(lights.begin(), lights.end(), this) == lights.end()) lights.push_back(this);
}
void DirectionalLight::OnDisable() { std::erase(lights, this); }
DirectionalLight::~DirectionalLight() { std::erase(lights, this); }

DirectionalLight* DirectionalLight::main() {
    for (DirectionalLight* l : lights)
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

Lighting Lighting::FromScene() {
    Lighting out;
    if (const DirectionalLight* l = DirectionalLight::main()) {
        out.towardLight = -l->transform().forward();
        out.light = glm::vec3(l->color) * l->intensity;
        out.ambient = glm::vec3(l->ambientColor);
    } else {
        // Only the direction is set here; light and ambient keep the defaults of Lighting.
        out.towardLight = -(Math::Euler(50.0f, 30.0f, 0.0f) * glm::vec3(0, 0, 1));
    }
    out.towardLight = glm::normalize(out.towardLight);
    return out;
}

glm::vec3 Lighting::Shade(const glm::vec3& normal) const {
    // The clamp leaves faces turned away with the ambient part alone; a negative dot product would
    // darken them below it.
    return ambient + light * std::max(0.0f, glm::dot(normal, towardLight));
}

} // namespace engine

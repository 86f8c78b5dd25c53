// SpriteRenderer: draws a sprite of the TextureLibrary by name on a rectangle of `size` world units
// (times the object's scale) around `pivot`. Flat in the object's x-y plane, or, as a billboard,
// turned to face the camera (upright along the camera's up). Sprites are not lit. An empty name
// draws nothing, which is how an animation shows "no frame".
#pragma once

#include "engine/render/RenderComponent.hpp"

#include <string>

namespace engine {

class SpriteRenderer final : public RenderComponent {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    std::string sprite;
    glm::vec4 color{1.0f};
    bool flipX = false;
    bool flipY = false;
    bool billboard = false;
    glm::vec2 size{1.0f};
    glm::vec2 pivot{0.5f}; // 0..1 of the rectangle; (0.5, 0) stands the sprite on its object
    bool additive = false;
    bool castShadow = false;

    template <class Ar> void Fields(Ar& ar) {
        RenderComponent::Fields(ar);
        ar("sprite", sprite);
        ar("color", color);
        ar("flipX", flipX);
        ar("flipY", flipY);
        ar("billboard", billboard);
        ar("size", size);
        ar("pivot", pivot);
        ar("additive", additive);
        ar("castShadow", castShadow);
    }

    void SetSprite(const std::string& name) { sprite = name; }

    void Collect(const RenderContext& ctx, DrawList& out) const override;
    bool DrawBounds(Bounds& out) const override;
};

// A camera-facing rectangle centred on `centre`, turned by `radians` about the view axis.
void AddBillboard(const RenderContext& ctx, DrawList& out, const DrawStyle& style, const glm::vec3& centre,
                  glm::vec2 halfSize, float radians, const glm::vec4& color);

} // namespace engine

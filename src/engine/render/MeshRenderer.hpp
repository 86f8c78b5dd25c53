// MeshRenderer: draws one of the built-in shapes (see Mesh.hpp) with its object's transform and a
// material, flat-shaded by the scene's directional light. Closed shapes hide their back faces; a
// quad or plane shows both sides. `castShadow` drops a soft round shadow under the shape's lowest
// point: it suits the base part of a model, not every part of it.
#pragma once

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderComponent.hpp"

namespace engine {

// Shapes are written by name in scene files ("shape": "cylinder").
void ReadValue(const Json& j, MeshShape& v, ReadContext& ctx);
Json WriteValue(const MeshShape& v, JsonWriter&);

class MeshRenderer final : public RenderComponent {
    ENGINE_COMPONENT(MeshRenderer)
public:
    MeshShape shape = MeshShape::Box;
    Material material;
    bool castShadow = false;

    template <class Ar> void Fields(Ar& ar) {
        RenderComponent::Fields(ar);
        ar("shape", shape);
        ar("material", material);
        ar("castShadow", castShadow);
    }

    void Collect(const RenderContext& ctx, DrawList& out) const override;
    bool DrawBounds(Bounds& out) const override;
};

// A soft dark disc lying flat at `centre`, drawn after the grounds and before anything standing on
// them (sortingOrder `order`, farthest depth).
void AddBlobShadow(const RenderContext& ctx, DrawList& out, int order, const glm::vec3& centre,
                   glm::vec2 radii);

} // namespace engine

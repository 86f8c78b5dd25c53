// LineRenderer: a polyline of `positions` (world space, or the object's local space when
// useWorldSpace is false) drawn as a camera-facing strip whose width and colour go from the start
// values to the end values along its length. The texture scrolls when a script moves
// material.textureOffset; `loop` joins the last point back to the first.
#pragma once

#include "engine/render/Ribbon.hpp"

#include <vector>

namespace engine {

class LineRenderer final : public RenderComponent {
    ENGINE_COMPONENT(LineRenderer)
public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    LineTextureMode textureMode = LineTextureMode::Stretch;
    Material material;

    template <class Ar> void Fields(Ar& ar) {
        RenderComponent::Fields(ar);
        ar("positions", positions);
        ar("useWorldSpace", useWorldSpace);
        ar("loop", loop);
        ar("startWidth", startWidth);
        ar("endWidth", endWidth);
        ar("startColor", startColor);
        ar("endColor", endColor);
        ar("textureMode", textureMode);
        ar("material", material);
    }

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with copies of the last point (or the origin) or drops points from the end.
    void SetPositionCount(int count);
    void SetPosition(int index, const glm::vec3& position); // ignored out of range
    glm::vec3 GetPosition(int index) const;                 // the origin out of range
    void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }

    void Collect(const RenderContext& ctx, DrawList& out) const override;
};

} // namespace engine

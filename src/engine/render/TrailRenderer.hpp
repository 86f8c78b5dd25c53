// TrailRenderer: the path its object has moved along in the last `time` seconds of game time, drawn
// as a camera-facing strip from the object (start width and colour) to the oldest point (end width
// and colour). A point is recorded in LateUpdate whenever the object is at least minVertexDistance
// from the last point recorded, so a trail at rest fades away; Clear() forgets them all and records
// afresh from where the object is, e.g. when a pooled object is reused elsewhere.
#pragma once

#include "engine/render/Ribbon.hpp"

#include <deque>
#include <optional>

namespace engine {

class TrailRenderer final : public RenderComponent {
    ENGINE_COMPONENT(TrailRenderer)
public:
    float time = 1.0f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    Material material;

    template <class Ar> void Fields(Ar& ar) {
        RenderComponent::Fields(ar);
        ar("time", time);
        ar("startWidth", startWidth);
        ar("endWidth", endWidth);
        ar("startColor", startColor);
        ar("endColor", endColor);
        ar("minVertexDistance", minVertexDistance);
        ar("emitting", emitting);
        ar("textureMode", textureMode);
        ar("material", material);
    }

    void Clear() {
        points_.clear();
        lastRecorded_.reset();
    }
    // Recorded points, oldest first.
    int positionCount() const { return static_cast<int>(points_.size()); }
    glm::vec3 GetPosition(int index) const;

    void LateUpdate() override;
    void Collect(const RenderContext& ctx, DrawList& out) const override;

private:
    struct Point {
        glm::vec3 position;
        float time;
    };
    std::deque<Point> points_;
    std::optional<glm::vec3> lastRecorded_; // outlives expired points: a trail at rest stays empty
};

} // namespace engine

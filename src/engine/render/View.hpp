// View: one camera's projection onto a render target of width x height pixels. It turns convex world
// polygons into draw-list polygons: cut at the near and far planes and the target's edges, projected
// (x right, y down in SDL pixels), and cut along texture repeats when textured. The aspect is the
// target's, so a screenshot of any size shows what the camera frames.
#pragma once

#include "engine/render/Clip.hpp"
#include "engine/render/DrawList.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>

namespace engine {

class Camera;
struct Bounds;

class View {
public:
    struct Lens {
        bool orthographic = false;
        float fieldOfView = 60.0f;     // vertical, degrees
        float orthographicSize = 5.0f; // half the view height in world units
        float nearClipPlane = 0.3f;
        float farClipPlane = 1000.0f;
    };

    View(const Camera& camera, int width, int height);
    View(const glm::vec3& eye, const glm::quat& rotation, const Lens& lens, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const glm::vec3& eye() const { return eye_; }
    glm::vec3 forward() const { return rotation_ * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation_ * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation_ * glm::vec3(0, 1, 0); }

    glm::vec3 ToCamera(const glm::vec3& world) const;
    // The SDL pixel of a camera-space point in front of the camera.
    glm::vec2 ToPixel(const glm::vec3& cameraPoint) const;
    glm::vec2 WorldToPixel(const glm::vec3& world) const { return ToPixel(ToCamera(world)); }
    // Unit vector from a world point toward the viewer (against forward when orthographic).
    glm::vec3 TowardViewer(const glm::vec3& world) const;
    // True when a surface through `point` with outward `normal` shows its front to the viewer.
    bool Faces(const glm::vec3& point, const glm::vec3& normal) const;

    // False when nothing inside the world box can show: it lies wholly beyond the near or far plane
    // or outside a side of the view.
    bool MayShow(const Bounds& box) const;

    // Adds the visible part of a convex world polygon to `out`; false when none of it is visible.
    bool Submit(DrawList& out, const DrawStyle& style, std::span<const WorldVertex> polygon) const;

private:
    glm::vec3 eye_;
    glm::quat rotation_;
    glm::quat inverseRotation_;
    Lens lens_;
    int width_;
    int height_;
    float tanHalfFov_;
    float aspect_;
};

} // namespace engine

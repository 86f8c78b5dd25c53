// Camera: projects between the world and the screen (pixels, origin bottom-left, y up). Camera
// space is left-handed like the world: x right, y up, z forward along the transform's forward; the
// transform's scale is ignored. The aspect comes from Screen. Camera::main() is the first camera
// enabled on an active object tagged "MainCamera", in the order cameras were enabled.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/physics/Physics.hpp"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    // projection
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units
    // drawing
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0; // cameras draw from low to high depth

    template <class Ar> void Fields(Ar& ar) {
        ar("fieldOfView", fieldOfView);
        ar("nearClipPlane", nearClipPlane);
        ar("farClipPlane", farClipPlane);
        ar("orthographic", orthographic);
        ar("orthographicSize", orthographicSize);
        ar("backgroundColor", backgroundColor);
        ar("depth", depth);
    }

    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    static void ResetForTests(); // forgets every registered camera

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // Screen points are (x, y) in pixels plus, where it matters, z = distance along the forward axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const; // (0,0) bottom-left, (1,1) top-right
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // A ray from the near plane through the point (toward it from the eye, or straight ahead when
    // orthographic); z of the point is ignored.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

    // For the renderer: world to camera space, and camera space to clip space with depth 0..1.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    // Half the view's width and height at distance z along forward.
    glm::vec2 HalfExtentAt(float z) const;
};

} // namespace engine

/*
 * Keeps a list of enabled cameras and converts points between world, viewport and screen space,
 * using a camera's transform and the current Screen size. Screen conversions pass through viewport
 * space in both directions, and both world conversions take the view's size from HalfExtentAt,
 * which keeps them inverses of each other away from the eye plane. The list holds pointers it does
 * not own: OnEnable adds them, and OnDisable and the destructor remove them.
 */
#include "engine/render/Camera.hpp"

#include "engine/Math.hpp"
#include "engine/Screen.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
std::vector<Camera*> cameras;
} // namespace

// ---- registry -------------------------------------------------------------------------------

void Camera::OnEnable() {
    // The search prevents duplicates, so a repeated OnEnable leaves the camera's place in the
    // order, and with it the choice made by main(), unchanged.
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}
void Camera::OnDisable() { std::erase(cameras, this); }
Camera::~Camera() { std::erase(cameras, this); } // a scene torn down without OnDisable

Camera* Camera::main() {
    for (Camera* c : cameras)
        if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return cameras; }
void Camera::ResetForTests() { cameras.clear(); }

// ---- projection -----------------------------------------------------------------------------

float Camera::aspect() const { return Screen::aspect(); }
int Camera::pixelWidth() const { return Screen::width; }
int Camera::pixelHeight() const { return Screen::height; }

glm::vec2 Camera::HalfExtentAt(float z) const {
    // With a 60 degree view and z = 10 this is 10 * tan(30 degrees), about 5.77. A perspective z
    // below 0 gives negative extents.
    float halfHeight = orthographic ? orthographicSize : z * std::tan(fieldOfView * 0.5f * Math::Deg2Rad);
    return {halfHeight * aspect(), halfHeight};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    glm::vec2 half = HalfExtentAt(local.z);
    // A point in the eye plane of a perspective camera has no image; keep it finite.
    if (half.y == 0) half = glm::vec2(1e-6f * aspect(), 1e-6f);
    // With half.y = 5, local.y = 2.5 gives 0.5 + 0.5 * 0.5 = 0.75. A point behind a perspective
    // eye comes out mirrored, because its half extents are negative, so callers must look at the
    // returned z to tell it from a visible one.
    return {0.5f + 0.5f * local.x / half.x, 0.5f + 0.5f * local.y / half.y, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    glm::vec2 half = HalfExtentAt(viewport.z);
    glm::vec3 local((viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, viewport.z);
    return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    glm::vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // In perspective the near plane must lie in front of the eye: at distance 0 onNear would be
    // the eye itself and the direction would have no length.
    glm::vec3 dir = orthographic ? transform().forward() : onNear - transform().position();
    return Ray(onNear, dir);
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The right-hand factor applies first: the world is moved so that the eye is at the origin,
    // then turned. Swapping them would rotate about the world origin instead.
    return glm::mat4_cast(glm::inverse(transform().rotation())) *
           glm::translate(glm::mat4(1.0f), -transform().position());
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_ZO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_ZO(fieldOfView * Math::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

} // namespace engine

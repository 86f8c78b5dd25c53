/*
 * Maps world space to the pixels of one camera and feeds polygons to the draw list. Submit moves a
 * polygon into camera space, clips it by depth, projects it, clips it to the screen and splits it
 * where its texture repeats. MayShow is the cheap early test that lets whole objects skip that
 * work.
 */
#include "engine/render/View.hpp"

#include "engine/Math.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"

#include <cmath>

namespace engine {

namespace {
View::Lens LensOf(const Camera& c) {
    View::Lens l;
    l.orthographic = c.orthographic;
    l.fieldOfView = c.fieldOfView;
    l.orthographicSize = c.orthographicSize;
    l.nearClipPlane = c.nearClipPlane;
    l.farClipPlane = c.farClipPlane;
    return l;
}
} // namespace

View::View(const Camera& camera, int width, int height)
    : View(camera.transform().position(), camera.transform().rotation(), LensOf(camera), width, height) {}

View::View(const glm::vec3& eye, const glm::quat& rotation, const Lens& lens, int width, int height)
    : eye_(eye), rotation_(glm::normalize(rotation)), inverseRotation_(glm::inverse(rotation_)), lens_(lens),
      width_(width), height_(height), tanHalfFov_(std::tan(lens.fieldOfView * 0.5f * Math::Deg2Rad)),
      aspect_(height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f) {}

// In the result x is right, y is up and z is the distance in front of the eye.
glm::vec3 View::ToCamera(const glm::vec3& world) const { return inverseRotation_ * (world - eye_); }

glm::vec2 View::ToPixel(const glm::vec3& p) const {
    // Half the visible height in world units, which grows with depth in perspective. That makes z
    // a divisor, so points must be clipped to the near plane first.
    float halfHeight = lens_.orthographic ? lens_.orthographicSize : p.z * tanHalfFov_;
    float nx = p.x / (halfHeight * aspect_), ny = p.y / halfHeight;
    // Pixel y runs downwards, hence the minus: on an 800 x 600 target the view's centre lands on
    // (400, 300) and its top edge on y = 0.
    return {(nx * 0.5f + 0.5f) * static_cast<float>(width_),
            (0.5f - ny * 0.5f) * static_cast<float>(height_)};
}

glm::vec3 View::TowardViewer(const glm::vec3& world) const {
    if (lens_.orthographic) return -forward();
    glm::vec3 d = eye_ - world;
    float len = glm::length(d);
    // A point at the eye has no direction of its own and takes the orthographic answer.
    return len > 1e-6f ? d / len : -forward();
}

bool View::Faces(const glm::vec3& point, const glm::vec3& normal) const {
    return glm::dot(normal, TowardViewer(point)) > 0.0f;
}

// False means surely outside; true may also be given for a box just out of sight, which costs time
// but loses nothing.
bool View::MayShow(const Bounds& box) const {
    // The sphere around the box, a little larger against rounding, tested against each plane.
    const float r = glm::length(box.extents) * 1.001f + 1e-4f;
    // Endless or undefined extents cannot be tested, so the box counts as visible.
    if (!std::isfinite(r)) return true;
    const glm::vec3 p = ToCamera(box.center);
    if (p.z + r < lens_.nearClipPlane || p.z - r > lens_.farClipPlane) return false;
    if (lens_.orthographic) {
        const float halfHeight = lens_.orthographicSize, halfWidth = halfHeight * aspect_;
        return std::abs(p.x) - r <= halfWidth && std::abs(p.y) - r <= halfHeight;
    }
    // Distances to the side planes through the eye; their outward normals are (±1, 0, -tx) and
    // (0, ±1, -ty) before normalising.
    const float ty = tanHalfFov_, tx = tanHalfFov_ * aspect_;
    const float nx = std::sqrt(1 + tx * tx), ny = std::sqrt(1 + ty * ty);
    // With a 90 degree field of view and a square target, x = 3 at z = 1 lies (3 - 1) / 1.41 =
    // 1.41 outside the side plane: a radius of 1 is rejected, 2 is kept.
    return (std::abs(p.x) - tx * p.z) / nx <= r && (std::abs(p.y) - ty * p.z) / ny <= r;
}

bool View::Submit(DrawList& out, const DrawStyle& style, std::span<const WorldVertex> polygon) const {
    if (polygon.size() < 3) return false;
    // Scratch lists reused from call to call: this runs for every polygon of every frame.
    static thread_local std::vector<WorldVertex> cam;
    static thread_local std::vector<DrawVertex> screen;
    static thread_local std::vector<std::vector<DrawVertex>> pieces;
    cam.clear();
    float depth = 0;
    for (const WorldVertex& v : polygon) {
        cam.push_back({ToCamera(v.position), v.uv, v.color});
        depth += cam.back().position.z;
    }
    // Averaged over the corners before clipping, so the sort depth does not jump as the polygon
    // crosses a screen edge, and all its pieces share it.
    depth /= static_cast<float>(polygon.size());
    ClipConvex(cam, [&](const WorldVertex& v) { return v.position.z - lens_.nearClipPlane; });
    ClipConvex(cam, [&](const WorldVertex& v) { return lens_.farClipPlane - v.position.z; });
    if (cam.size() < 3) return false;

    screen.clear();
    for (const WorldVertex& v : cam) screen.push_back({ToPixel(v.position), v.uv, v.color});
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Each function is the distance inside one screen edge, in pixels. Trimming before the split
    // keeps a large tiled ground from being cut into repeats that lie off screen.
    ClipConvex(screen, [](const DrawVertex& v) { return v.position.x; });
    ClipConvex(screen, [w](const DrawVertex& v) { return w - v.position.x; });
    ClipConvex(screen, [](const DrawVertex& v) { return v.position.y; });
    ClipConvex(screen, [h](const DrawVertex& v) { return h - v.position.y; });
    if (screen.size() < 3) return false;

    // Without a texture there are no repeats to split at, so the polygon goes in whole.
    if (style.texture < 0) {
        out.Add(style, depth, screen);
        return true;
    }
    pieces.clear();
    SplitAtTextureRepeats(screen, pieces);
    for (const auto& piece : pieces) out.Add(style, depth, piece);
    return true;
}

} // namespace engine

// Physics queries (no simulation): rays, line casts and sphere overlaps against the colliders of
// active objects, filtered by layer masks (bit `1 << layer`). As in the engine this game's logic
// was written for, a ray that starts inside a collider does not hit it; Raycast, Linecast and
// CheckSphere skip the "Ignore Raycast" layer unless the mask names it, OverlapSphere does not.
// Queries go through a broad phase: a uniform grid over x and z (the ground plane) whose cells hold
// the colliders' cached world bounds. It is brought up to date by the first query after anything moved,
// changed shape, or was enabled or disabled, and answers exactly what testing every collider would.
#pragma once

#include <glm/glm.hpp>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class Transform;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length (zero for a zero direction)

    Ray() = default;
    Ray(const glm::vec3& origin, const glm::vec3& direction);
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0; // from the ray origin
    Collider* collider = nullptr;
    Transform* transform = nullptr;
};

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f}; // half the size

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    bool Contains(const glm::vec3& p) const;
    bool Intersects(const Bounds& other) const;
};

// The game's named layers: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5,
// "PlatformHeightOffset" 22, "NoBuild" 25, "Obstacle" 26, "Creep" 27, "Tower" 28, "Platform" 29,
// "Path" 30, "Terrain" 31.
struct LayerMask {
    static int NameToLayer(std::string_view name);                     // -1 for an unknown name
    static std::string LayerToName(int layer);                         // "" for an unnamed or invalid layer
    static int GetMask(std::initializer_list<std::string_view> names); // unknown names are skipped
};

struct Physics {
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

    // The nearest hit within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
    // Every hit, nearest first (equal distances keep the order the colliders were enabled in).
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
    // The first hit on the segment from start to end; nothing beyond end counts.
    static bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                         int layerMask = DefaultRaycastLayers);
    static bool Linecast(const glm::vec3& start, const glm::vec3& end, int layerMask = DefaultRaycastLayers);
    // Colliders touching or inside the sphere, in the order they were enabled.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                int layerMask = AllLayers);
    // The same into `out` (cleared first), so that a caller asking every step can keep one buffer.
    static void OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                              int layerMask = AllLayers);
    static bool CheckSphere(const glm::vec3& center, float radius, int layerMask = DefaultRaycastLayers);

    static bool InMask(int layer, int layerMask);
    // The colliders queries see: enabled colliders on active objects, in the order they were enabled.
    static const std::vector<Collider*>& colliders();
    // The grid's cell edge in world units; 0 (the default) picks it from the colliders' sizes at
    // each rebuild.
    static void SetCellSize(float size);
    static float cellSize();     // the edge in use, after the latest rebuild
    static void ResetForTests(); // forgets every registered collider
};

namespace detail {
// Called by Collider's enable and disable hooks.
void RegisterCollider(Collider& c);
void UnregisterCollider(Collider& c);
// Called when a collider's shape settings change.
void ColliderShapeChanged(Collider& c);
} // namespace detail

} // namespace engine

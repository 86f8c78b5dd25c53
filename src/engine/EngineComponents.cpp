/*
 * Adds the camera and the sphere and box colliders to the component registry in one call.
 */
#include "engine/ComponentRegistry.hpp"

#include "engine/Camera.hpp"
#include "engine/Collider.hpp"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<BoxCollider>();
}

} // namespace engine

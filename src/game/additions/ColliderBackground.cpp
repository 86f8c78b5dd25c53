/*
 * Hides the object's mesh and destroys the whole object a frame later, so the collider outlives
 * Start by one frame.
 */
#include "game/additions/ColliderBackground.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/util/GameRegistration.hpp"

namespace Zelvorn {

void ColliderBackground::Start() {
    // An object without a mesh renderer is accepted and is removed in the same way.
    if (auto* mesh = gameObject().GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
    StartRoutine(RemoveAfterAFrame());
}

engine::Routine ColliderBackground::RemoveAfterAFrame() {
    co_await engine::NextFrame{};
    engine::Destroy(&gameObject());
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kColliderBackgroundRegistration{
    engine::ComponentRegistry::Register<Zelvorn::ColliderBackground>};

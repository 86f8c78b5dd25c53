// VisualObject: an object template spawned through the object pool at a place, handed back to the
// pool after `duration` seconds when autoDestroy is set (never otherwise). Used for every visual
// effect of building, selling, destruction and hits.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Zelvorn {

struct VisualObject {
    engine::Ref<engine::GameObject> obj; // none: spawning does nothing
    bool autoDestroy = true;
    float duration = 1.5f;

    // The pool's instance at the pose, or none without a template.
    engine::GameObject* Spawn(const glm::vec3& pos) const { return Spawn(pos, glm::quat(1, 0, 0, 0)); }
    engine::GameObject* Spawn(const glm::vec3& pos, const glm::quat& rot) const;
    VisualObject Clone() const { return *this; }

    template <class Ar> void Fields(Ar& ar) {
        ar("obj", obj);
        ar("autoDestroy", autoDestroy);
        ar("duration", duration);
    }
};

} // namespace Zelvorn

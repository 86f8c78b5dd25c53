// VisualObject: a visual effect template spawned at a place through the object pool, returned to
// the pool after `duration` seconds when `autoDestroy` is set. Kept here until selection and
// indicators bring their own; abilities are its only users so far.
#pragma once

#include "engine/Math.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace Zelvorn {

struct VisualObject {
    engine::Ref<engine::GameObject> obj; // template; none spawns nothing
    bool autoDestroy = true;
    float duration = 1.5f;

    // The pooled instance at `pos`, or none without a template.
    engine::GameObject* Spawn(const glm::vec3& pos, const glm::quat& rot = glm::quat(1, 0, 0, 0)) const;
    VisualObject Clone() const { return *this; }

    template <class Ar> void Fields(Ar& ar) {
        ar("obj", obj);
        ar("autoDestroy", autoDestroy);
        ar("duration", duration);
    }
};

} // namespace Zelvorn

/*
 * Spawns an effect template through the object pool, with `duration` as its lifetime or -1 when
 * autoDestroy is off.
 */
#include "game/abilities/VisualObject.hpp"

#include "game/util/ObjectPoolManager.hpp"

namespace Zelvorn {

engine::GameObject* VisualObject::Spawn(const glm::vec3& pos, const glm::quat& rot) const {
    engine::GameObject* tmpl = obj.get();
    if (!tmpl) return nullptr;
    return ObjectPoolManager::Spawn(tmpl, pos, rot, autoDestroy ? duration : -1.0f);
}

} // namespace Zelvorn

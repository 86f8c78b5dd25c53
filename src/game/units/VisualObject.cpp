#include "game/units/VisualObject.hpp"

#include "game/util/ObjectPoolManager.hpp"

#include <algorithm>

namespace Zelvorn {

engine::GameObject* VisualObject::Spawn(const glm::vec3& pos, const glm::quat& rot) const {
    engine::GameObject* prefab = obj.get();
    if (!prefab) return nullptr;
    // a duration of 0 or less would never hand the copy back, so it returns at once
    return ObjectPoolManager::Spawn(prefab, pos, rot, autoDestroy ? std::max(duration, 1e-6f) : -1);
}

} // namespace Zelvorn

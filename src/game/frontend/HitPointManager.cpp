#include "game/frontend/HitPointManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace Zelvorn {

void HitPointManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
}

// The next scene's manager must not find this one in its place.
void HitPointManager::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

float HitPointManager::GetMultiplier() { return instance ? instance->HitPointMultiplier : 1.0f; }

} // namespace Zelvorn

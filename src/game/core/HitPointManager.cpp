/*
 * Takes the run's difficulty multiplier once, when the level's manager wakes, and hands it out
 * through a static getter. A later change of GameSettings::DifficultyMultiplier does not reach a
 * manager that is already awake.
 */
#include "game/core/HitPointManager.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/core/GameSettings.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

namespace Zelvorn {

void HitPointManager::Awake() {
    if (!ClaimInstance(instance, *this, IfTaken::DestroyObject)) return;
    HitPointMultiplier = GameSettings::DifficultyMultiplier;
}

// The next scene's manager must not find this one in its place.
void HitPointManager::OnDestroy() { ReleaseInstance(instance, *this); }

// The fallback 1 is neutral for a multiplier, so callers need not check for a manager.
float HitPointManager::GetMultiplier() { return instance ? instance->HitPointMultiplier : 1.0f; }

} // namespace Zelvorn

static const Zelvorn::GameRegistration kHitPointManagerRegistration{
    engine::ComponentRegistry::Register<Zelvorn::HitPointManager>};
static const Zelvorn::StaticReset kHitPointManagerReset{Zelvorn::HitPointManager::ResetForTests};

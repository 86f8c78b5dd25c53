/*
 * Gives permanent effects to towers that appear on marked spots. The spots share the static list
 * allBuffSpot, joined in Awake and left in OnDestroy, and each listens to the new-tower event.
 * FirstSpotAt picks one spot for a position, so overlapping spots do not add up.
 */
#include "game/additions/TowerBuffSpot.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/units/Effect_DB.hpp"
#include "game/units/Unit.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Zelvorn {

void TowerBuffSpot::Awake() {
    allBuffSpot.emplace_back(this);
    Zelvorn::onNewTowerE.Add(this, &TowerBuffSpot::OnNewTower);
}

void TowerBuffSpot::OnDestroy() {
    Zelvorn::onNewTowerE.Remove(this, &TowerBuffSpot::OnNewTower);
    std::erase_if(allBuffSpot, [this](const engine::Ref<TowerBuffSpot>& r) { return !r || r.get() == this; });
}

// Every spot hears of the new tower; the first started one that matches it gives the buffs.
void TowerBuffSpot::OnNewTower(UnitTower* tower) {
    // Without the comparison with this, each listening spot would apply the same buffs again.
    if (tower && FirstSpotAt(tower->GetPos()) == this) ApplyBuffs(*tower);
}

const TowerBuffSpot* TowerBuffSpot::FirstSpotAt(const glm::vec3& position) {
    // A grid size of 2 gives a reach of 0.5: a tower 0.4 away on both axes matches, one exactly
    // 0.5 away does not.
    const float reach = 0.25f * TowerManager::GetGridSize();
    for (const engine::Ref<TowerBuffSpot>& ref : allBuffSpot) {
        const TowerBuffSpot* spot = ref.get();
        if (!spot) continue; // gone with its object
        const glm::vec3 p = spot->transform().position();
        if (std::abs(p.x - position.x) < reach && std::abs(p.z - position.z) < reach) return spot;
    }
    return nullptr;
}

std::vector<int> TowerBuffSpot::GetBuffPIDList(const glm::vec3& position) {
    const TowerBuffSpot* spot = FirstSpotAt(position);
    return spot ? spot->buffEffectPIDList : std::vector<int>{};
}

void TowerBuffSpot::ApplyBuffs(Unit& tower) {
    for (int id : GetBuffPIDList(tower.GetPos())) {
        const Effect* item = Effect_DB::GetPrefab(id);
        if (!item) {
            engine::Log::Warning("TowerBuffSpot: no effect with id " + std::to_string(id) + " for tower '" +
                                 tower.gameObject().name + "'");
            // An unknown id is skipped and the remaining effects are still applied.
            continue;
        }
        // Works on a copy, so the endless duration does not end up in the database entry.
        Effect buff = *item;
        buff.duration = std::numeric_limits<float>::infinity();
        tower.ApplyEffect(buff);
    }
}

void TowerBuffSpot::ClearList() { allBuffSpot.clear(); }

} // namespace Zelvorn

static const Zelvorn::GameRegistration kTowerBuffSpotRegistration{
    engine::ComponentRegistry::Register<Zelvorn::TowerBuffSpot>};
static const Zelvorn::StaticReset kTowerBuffSpotReset{Zelvorn::TowerBuffSpot::ResetForTests};

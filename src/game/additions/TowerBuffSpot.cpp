#include "game/additions/TowerBuffSpot.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "game/building/TowerManager.hpp"
#include "game/units/Effect_DB.hpp"
#include "game/units/Unit.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"

#include <cmath>
#include <limits>
#include <string>

namespace Zelvorn {

void TowerBuffSpot::Awake() { allBuffSpot.emplace_back(this); }

std::vector<int> TowerBuffSpot::GetBuffPIDList(const glm::vec3& position) {
    const float reach = 0.25f * TowerManager::GetGridSize();
    for (const engine::Ref<TowerBuffSpot>& ref : allBuffSpot) {
        const TowerBuffSpot* spot = ref.get();
        if (!spot) continue; // gone with its object
        const glm::vec3 p = spot->transform().position();
        if (std::abs(p.x - position.x) < reach && std::abs(p.z - position.z) < reach)
            return spot->buffEffectPIDList;
    }
    return {};
}

void TowerBuffSpot::ApplyBuffs(Unit& tower) {
    for (int id : GetBuffPIDList(tower.GetPos())) {
        const Effect* item = Effect_DB::GetPrefab(id);
        if (!item) {
            engine::Log::Warning("TowerBuffSpot: no effect with id " + std::to_string(id) + " for tower '" +
                                 tower.gameObject().name + "'");
            continue;
        }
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

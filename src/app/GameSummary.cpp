#include "app/Summary.hpp"

#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/units/UnitTower.hpp"
#include "game/waves/SpawnManager.hpp"

namespace app {

using Zelvorn::GameControl;
using Zelvorn::SpawnManager;
using Zelvorn::TowerManager;

void LevelWatch::Observe() {
    if (!GameControl::instance) return; // no level here, or it has ended: the last reading stands
    if (GameControl::IsGameOver())
        result_ = GameControl::HasPlayerWon() ? "won" : "lost";
    else
        result_ = "running";
    life_ = std::to_string(GameControl::GetLife());
    // cleared/total; an endless level has no total
    if (SpawnManager::instance)
        waves_ = std::to_string(SpawnManager::GetClearedWaveCount()) + "/" +
                 (SpawnManager::IsEndlessMode() ? "-" : std::to_string(SpawnManager::GetTotalWaveCount()));
    // live towers: standing, built or in construction, not yet sold or destroyed
    if (const auto* towers = TowerManager::GetActiveTowerList()) {
        int live = 0;
        for (const auto& t : *towers)
            if (t && !t->IsDestroyed()) ++live;
        towers_ = std::to_string(live);
    }
}

void LevelWatch::Fill(Summary& summary) const {
    summary.result = result_;
    summary.life = life_;
    summary.waves = waves_;
    summary.towers = towers_;
}

} // namespace app

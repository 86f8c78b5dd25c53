#include "app/Summary.hpp"

#include "game/core/GameControl.hpp"
#include "game/waves/SpawnManager.hpp"

namespace app {

using Zelvorn::GameControl;
using Zelvorn::SpawnManager;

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
}

void LevelWatch::Fill(Summary& summary) const {
    summary.result = result_;
    summary.life = life_;
    summary.waves = waves_;
}

} // namespace app

#include "app/Summary.hpp"

#include "game/core/GameControl.hpp"

namespace app {

using Zelvorn::GameControl;

void LevelWatch::Observe() {
    if (!GameControl::instance) return; // no level here, or it has ended: the last reading stands
    if (GameControl::IsGameOver())
        result_ = GameControl::HasPlayerWon() ? "won" : "lost";
    else
        result_ = "running";
    life_ = std::to_string(GameControl::GetLife());
}

void LevelWatch::Fill(Summary& summary) const {
    summary.result = result_;
    summary.life = life_;
}

} // namespace app

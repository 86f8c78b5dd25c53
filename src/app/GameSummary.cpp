#include "app/Summary.hpp"

#include "app/StateHash.hpp"
#include "engine/core/World.hpp"

#include "game/abilities/AbilityManager.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/RscManager.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/ui/LevelStatistics.hpp"
#include "game/units/UnitTower.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>

namespace app {

namespace {

// "905/14": one amount per resource type, at least `types` of them (a missing one as 0).
std::string SummaryAmounts(const std::vector<int>& amounts, std::size_t types = 0) {
    types = std::max(types, amounts.size());
    std::string text;
    for (std::size_t i = 0; i < types; ++i)
        text += (i ? "/" : "") + std::to_string(i < amounts.size() ? amounts[i] : 0);
    return text.empty() ? "-" : text;
}

} // namespace

using Zelvorn::AbilityManager;
using Zelvorn::GameControl;
using Zelvorn::PerkManager;
using Zelvorn::SpawnManager;
using Zelvorn::TowerManager;

void LevelWatch::Observe() {
    // the setting the level runs with, read while it runs (a menu may change it afterwards)
    if (difficulty_ == "-" || GameControl::instance)
        difficulty_ = std::to_string(Zelvorn::GameSettings::Difficulty);
    if (!GameControl::instance) return; // no level here, or it has ended: the last reading stands
    scene_ = engine::SceneManager::GetActiveScene().name();
    if (GameControl::IsGameOver())
        result_ = GameControl::HasPlayerWon() ? "won" : "lost";
    else
        result_ = "running";
    life_ = std::to_string(GameControl::GetLife());
    if (const Zelvorn::LevelStatistics* statistics = Zelvorn::LevelStatistics::instance.get()) {
        const Zelvorn::LevelStatistics::Figures& figures = statistics->Running();
        lifeLost_ = std::to_string(figures.lifeLost);
        earned_ = SummaryAmounts(figures.rscEarned, std::size_t(Zelvorn::RscManager::GetResourceCount()));
    }
    unspent_ = SummaryAmounts(Zelvorn::RscManager::GetResourceList());
    // cleared/total; an endless level has no total
    if (SpawnManager::instance) bonus_ = std::to_string(SpawnManager::GetEarlyCallBonusTotal());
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
    // perks bought in this level (carried-over ones count, as they are bought again at the start)
    if (PerkManager::IsEnabled()) perks_ = std::to_string(PerkManager::GetPurchasedPerkCount());
    // ability activations: every use counts, whichever ability it was
    if (const auto* abilities = AbilityManager::GetAbilityList()) {
        int used = 0;
        for (const auto& a : *abilities) used += a.useCount;
        abilities_ = std::to_string(used);
    }
}

// At the end of the step the level ended in, when the step's work is done: a level that ends in
// the middle of a step and one resumed as won from the file written at its end stand alike there.
void LevelWatch::LevelEnded(bool) {
    engine::Engine::AtStepEnd([this] { endState_ = GameStateHashText(); });
}

void LevelWatch::Fill(Summary& summary) const {
    summary.state = endState_.empty() ? GameStateHashText() : endState_;
    if (!scene_.empty()) summary.scene = scene_;
    summary.result = result_;
    summary.difficulty = difficulty_;
    summary.life = life_;
    summary.waves = waves_;
    summary.towers = towers_;
    summary.perks = perks_;
    summary.abilities = abilities_;
    summary.bonus = bonus_;
    summary.lifeLost = lifeLost_;
    summary.earned = earned_;
    summary.unspent = unspent_;
}

} // namespace app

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

// A number, or "-" when nothing provided it.
std::string SummaryNumber(const std::optional<int>& n) { return n ? std::to_string(*n) : "-"; }

} // namespace

using Zelvorn::AbilityManager;
using Zelvorn::GameControl;
using Zelvorn::PerkManager;
using Zelvorn::SpawnManager;
using Zelvorn::TowerManager;

void LevelWatch::Observe() {
    // the setting the level runs with, read while it runs (a menu may change it afterwards)
    if (!difficulty_ || GameControl::instance) difficulty_ = Zelvorn::GameSettings::Difficulty;
    if (!GameControl::instance) return; // no level here, or it has ended: the last reading stands
    const std::string& scene = engine::SceneManager::GetActiveScene().name();
    if (scene_ != scene) scene_ = scene;
    if (GameControl::IsGameOver())
        result_ = GameControl::HasPlayerWon() ? Result::Won : Result::Lost;
    else
        result_ = Result::Running;
    life_ = GameControl::GetLife();
    if (const Zelvorn::LevelStatistics* statistics = Zelvorn::LevelStatistics::instance.get()) {
        const Zelvorn::LevelStatistics::Figures& figures = statistics->Running();
        lifeLost_ = figures.lifeLost;
        earned_ = figures.rscEarned;
        earnedTypes_ = std::size_t(Zelvorn::RscManager::GetResourceCount());
    }
    unspent_ = Zelvorn::RscManager::GetResourceList();
    if (SpawnManager::instance) {
        bonus_ = SpawnManager::GetEarlyCallBonusTotal();
        clearedWaves_ = SpawnManager::GetClearedWaveCount();
        totalWaves_ =
            SpawnManager::IsEndlessMode() ? std::nullopt : std::optional(SpawnManager::GetTotalWaveCount());
    }
    // live towers: standing, built or in construction, not yet sold or destroyed
    if (const auto* towers = TowerManager::GetActiveTowerList()) {
        int live = 0;
        for (const auto& t : *towers)
            if (t && !t->IsDestroyed()) ++live;
        towers_ = live;
    }
    // perks bought in this level (carried-over ones count, as they are bought again at the start)
    if (PerkManager::IsEnabled()) perks_ = PerkManager::GetPurchasedPerkCount();
    // ability activations: every use counts, whichever ability it was
    if (const auto* abilities = AbilityManager::GetAbilityList()) {
        int used = 0;
        for (const auto& a : *abilities) used += a.useCount;
        abilities_ = used;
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
    static constexpr const char* kResultNames[] = {"-", "running", "won", "lost"};
    summary.result = kResultNames[static_cast<int>(result_)];
    summary.difficulty = SummaryNumber(difficulty_);
    summary.life = SummaryNumber(life_);
    if (clearedWaves_) summary.waves = std::to_string(*clearedWaves_) + "/" + SummaryNumber(totalWaves_);
    summary.towers = SummaryNumber(towers_);
    summary.perks = SummaryNumber(perks_);
    summary.abilities = SummaryNumber(abilities_);
    summary.bonus = SummaryNumber(bonus_);
    summary.lifeLost = SummaryNumber(lifeLost_);
    if (earned_) summary.earned = SummaryAmounts(*earned_, earnedTypes_);
    if (unspent_) summary.unspent = SummaryAmounts(*unspent_);
}

} // namespace app

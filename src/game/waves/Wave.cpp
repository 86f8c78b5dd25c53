#include "game/waves/Wave.hpp"

#include "game/abilities/AbilityManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/waves/SpawnManager.hpp"

namespace Zelvorn {

// The wave save file joins these rewards as the save-file manager comes to exist. Without a perk
// manager the perk steps change nothing; without an ability manager its gain is skipped.
void Wave::Cleared() {
    cleared = true;
    GameControl::GainLife(PerkManager::GetLifeGainOnWaveCleared(lifeGainOnCleared));
    std::vector<float> gain = rscGainOnCleared;
    RscManager::ApplyMultiplier(gain, SpawnManager::GetRscGainOnClearedMultiplier());
    RscManager::GainRsc(gain, RscManager::_GainType::WaveCleared);
    PerkManager::GainRsc(perkRscGainOnCleared);
    AbilityManager::GainRsc(PerkManager::GetAbRscGainOnWaveCleared(abilityRscGainOnCleared));
    PerkManager::WaveCleared(waveIdx + 1);
}

} // namespace Zelvorn

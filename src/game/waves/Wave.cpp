#include "game/waves/Wave.hpp"

#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/perks/PerkManager.hpp"

namespace Zelvorn {

// The ability resource and the wave save file join these rewards as the ability and save-file
// managers come to exist. Without a perk manager the perk steps change nothing.
void Wave::Cleared() {
    cleared = true;
    GameControl::GainLife(PerkManager::GetLifeGainOnWaveCleared(lifeGainOnCleared));
    std::vector<float> gain = rscGainOnCleared;
    RscManager::GainRsc(gain, RscManager::_GainType::WaveCleared);
    PerkManager::GainRsc(perkRscGainOnCleared);
    PerkManager::WaveCleared(waveIdx + 1);
}

} // namespace Zelvorn

#include "game/waves/Wave.hpp"

#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"

namespace Zelvorn {

// Perk points, the ability resource, perk unlocks by wave and the wave save file join these rewards
// as the perk, ability and save-file managers come to exist.
void Wave::Cleared() {
    cleared = true;
    GameControl::GainLife(lifeGainOnCleared);
    std::vector<float> gain = rscGainOnCleared;
    RscManager::GainRsc(gain, RscManager::_GainType::WaveCleared);
}

} // namespace Zelvorn

#include "game/core/GameStatics.hpp"

#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"

namespace Zelvorn {

void ResetGameStatics() {
    Zelvorn::ResetForTests();
    GameControl::ResetStatics();
    RscManager::ResetStatics();
}

} // namespace Zelvorn

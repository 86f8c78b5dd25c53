#include "game/GameComponents.hpp"

#include "engine/ComponentRegistry.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"

namespace Zelvorn {

void RegisterGameComponents() {
    engine::ComponentRegistry::Register<GameControl>();
    engine::ComponentRegistry::Register<RscManager>();
}

} // namespace Zelvorn

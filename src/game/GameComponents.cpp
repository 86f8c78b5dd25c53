#include "game/GameComponents.hpp"

#include "engine/ComponentRegistry.hpp"

namespace Zelvorn {

void RegisterGameComponents() {}

} // namespace Zelvorn

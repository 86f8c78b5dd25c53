#include "engine/ComponentRegistry.hpp"

namespace engine {

void RegisterEngineComponents() {}

} // namespace engine

/*
 * Adds the app's three component types to the engine's component registry, with one Register call
 * for each type.
 */
#include "app/AppComponents.hpp"

#include "app/Autoplay.hpp"
#include "app/SandboxDemo.hpp"
#include "app/WeakPlayer.hpp"
#include "engine/core/ComponentRegistry.hpp"

namespace app {

void RegisterAppComponents() {
    engine::ComponentRegistry::Register<SandboxDemo>();
    engine::ComponentRegistry::Register<Autoplay>();
    engine::ComponentRegistry::Register<WeakPlayer>();
}

} // namespace app

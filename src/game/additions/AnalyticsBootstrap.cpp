/*
 * Initialises the analytics client from a component's Start, and registers that component type
 * through a static object at program start-up.
 */
#include "game/additions/AnalyticsBootstrap.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/io/Analytics.hpp"
#include "game/util/GameRegistration.hpp"

namespace Zelvorn {

void AnalyticsBootstrap::Start() { engine::Analytics::Initialize(); }

} // namespace Zelvorn

static const Zelvorn::GameRegistration kAnalyticsBootstrapRegistration{
    engine::ComponentRegistry::Register<Zelvorn::AnalyticsBootstrap>};

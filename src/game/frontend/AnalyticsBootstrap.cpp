/*
 * Hands over to the engine's static analytics initialiser from Start and keeps no state of its
 * own.
 */
#include "game/frontend/AnalyticsBootstrap.hpp"

#include "engine/io/Analytics.hpp"

namespace Zelvorn {

void AnalyticsBootstrap::Start() { engine::Analytics::Initialize(); }

} // namespace Zelvorn

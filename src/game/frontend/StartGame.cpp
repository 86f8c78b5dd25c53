/*
 * At start-up swaps vertical sync for a fixed target frame rate.
 */
#include "game/frontend/StartGame.hpp"

#include "engine/platform/Application.hpp"

namespace Zelvorn {

void StartGame::Start() {
    engine::QualitySettings::vSyncCount = 0;
    engine::Application::targetFrameRate = kTargetFrameRate;
}

} // namespace Zelvorn

/*
 * Applies frame pacing through engine-wide statics rather than through state of the component, so
 * one instance in a scene is enough.
 */
#include "game/menu/StartGame.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/platform/Application.hpp"
#include "game/util/GameRegistration.hpp"

namespace Zelvorn {

void StartGame::Start() {
    engine::QualitySettings::vSyncCount = 0;
    engine::Application::targetFrameRate = kTargetFrameRate;
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kStartGameRegistration{
    engine::ComponentRegistry::Register<Zelvorn::StartGame>};

/*
 * Returns engine-wide static state to its start by calling the reset of one subsystem after
 * another. A subsystem that gains static state has to be reset from here too, or its values leak
 * from one run into the next.
 */
#include "engine/runtime/EngineStatics.hpp"

#include "engine/Input.hpp"
#include "engine/Random.hpp"
#include "engine/Screen.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Analytics.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/Prefs.hpp"
#include "engine/io/Resources.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/Application.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Interface.hpp"

namespace engine {

void ResetAllForTests() {
    // The world first: destroying its scenes unregisters colliders, cameras and sources from the
    // holders reset below.
    Engine::ResetForTests();
    Resources::ResetForTests();
    Time::ResetForTests();
    Input::ResetForTests();
    Physics::ResetForTests();
    Camera::ResetForTests();
    Screen::ResetForTests();
    Random::ResetForTests();
    Files::ResetForTests();
    Prefs::ResetForTests();
    Analytics::ResetForTests();
    Application::ResetForTests();
    // This also drops the sprite provider, so a later run that draws named sprites has to set it
    // again.
    ui::ResetForTests();
    Audio::ResetForTests();
}

} // namespace engine

/*
 * On start, adds a listener to the Button on the same object that asks the application to quit;
 * without a Button it logs a warning and does nothing else.
 */
#include "game/menu/MenuQuit.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Application.hpp"
#include "engine/ui/Button.hpp"
#include "game/util/GameRegistration.hpp"

namespace Zelvorn {

void MenuQuit::Start() {
    auto* button = gameObject().GetComponent<engine::ui::Button>();
    if (!button) {
        engine::Log::Warning("MenuQuit: " + gameObject().name + " has no Button; nothing quits the game");
        return;
    }
    // The listener captures nothing, so it does not depend on this component staying alive.
    button->onClick.AddListener([] { engine::Application::Quit(); });
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kMenuQuitRegistration{
    engine::ComponentRegistry::Register<Zelvorn::MenuQuit>};

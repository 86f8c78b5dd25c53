// The interface objects tests build their items under. EngineTest already resets the interface
// state and the screen (the default 1366x768, so canvas units are pixels); a test adds only these.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"

#include <string>

namespace testing_support {

// A root canvas object: a Canvas and its RectTransform.
inline engine::GameObject* MakeCanvas(const std::string& name = "Canvas") {
    engine::GameObject* canvas = engine::CreateObject(name);
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::RectTransform>();
    return canvas;
}

// The event system that routes the pointer to the interface.
inline engine::ui::EventSystem* MakeEventSystem() {
    return engine::CreateObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
}

} // namespace testing_support

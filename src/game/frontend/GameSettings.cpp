#include "game/frontend/GameSettings.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace Zelvorn {

void GameSettings::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void GameSettings::Update() {
    difficultyMultiplierForInspector = DifficultyMultiplier;
    difficultyForInspector = Difficulty;
}

void GameSettings::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

bool GameSettings::ChoiceForName(std::string_view name, Choice& out) {
    if (name == "Easy")
        out = {1, 0.7f};
    else if (name == "Medium")
        out = {2, 0.85f};
    else if (name == "Hard")
        out = {3, 1.0f};
    else {
        out = {};
        return false;
    }
    return true;
}

} // namespace Zelvorn

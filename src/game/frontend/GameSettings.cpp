/*
 * Keeps the difficulty in statics, readable without an instance. The component copies them into
 * its display fields each frame, in that direction only, so editing the copies changes nothing.
 */
#include "game/frontend/GameSettings.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/util/SceneInstance.hpp"

namespace Zelvorn {

void GameSettings::Awake() {
    // A duplicate returns here, so only the instance that holds the slot is carried across scenes.
    if (!ClaimInstance(instance, *this, IfTaken::DestroyObject)) return;
    engine::DontDestroyOnLoad(gameObject());
}

void GameSettings::Update() {
    difficultyMultiplierForInspector = DifficultyMultiplier;
    difficultyForInspector = Difficulty;
}

void GameSettings::OnDestroy() { ReleaseInstance(instance, *this); }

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

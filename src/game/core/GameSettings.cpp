/*
 * Keeps one settings object alive across scene loads and translates a difficulty name into its
 * number and multiplier. ChoiceForName fills the caller's Choice and leaves the statics untouched,
 * so the caller has to store the result itself.
 */
#include "game/core/GameSettings.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

namespace Zelvorn {

void GameSettings::Awake() {
    // A refused claim must return here, or the duplicate would be marked to survive scene loads
    // too.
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
        // Clears what out held before: the resulting difficulty 0 fails IsValidDifficulty.
        out = {};
        return false;
    }
    return true;
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kGameSettingsRegistration{
    engine::ComponentRegistry::Register<Zelvorn::GameSettings>};
static const Zelvorn::StaticReset kGameSettingsReset{Zelvorn::GameSettings::ResetForTests};

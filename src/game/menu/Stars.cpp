/*
 * Works out from the save files how many stars each level has earned and shows them in the menu.
 * UpdateStars walks the rows, child i being level i + 1, and switches a row's three sprites by the
 * answer of GetStarsForLevel. A difficulty's number is also its star count, so finishing on 3
 * gives three stars.
 */
#include "game/menu/Stars.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/core/GameSettings.hpp"
#include "game/saves/TowerSaveManager.hpp"
#include "game/util/GameRegistration.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace Zelvorn {

bool Stars::IsDifficultyCompleted(int levelNumber, int waveNumber, int difficulty) {
    const int previous = GameSettings::Difficulty;
    // GetAvailableWaveSaves reads the global difficulty, so it is swapped in for the call and put
    // back right after.
    GameSettings::Difficulty = difficulty;
    const std::vector<int> waves = TowerSaveManager::GetAvailableWaveSaves(levelNumber);
    GameSettings::Difficulty = previous;
    return std::find(waves.begin(), waves.end(), waveNumber) != waves.end();
}

int Stars::GetStarsForLevel(int levelNumber) {
    int total = 0;
    // Takes the wave total from the hardest difficulty that has a usable one. With a total of 30,
    // a readable wave_31.json on difficulty 2 and none on 3 gives two stars.
    for (int d = 3; d >= 1 && total == 0; --d)
        total = TowerSaveManager::GetTotalWavesForLevel(levelNumber, d);
    if (total == 0) total = kDefaultWaveTotal;
    // The file after the last wave is written only once every wave is cleared with life left.
    for (int d = 3; d >= 1; --d)
        if (IsDifficultyCompleted(levelNumber, total + 1, d)) return d;
    return 0;
}

void Stars::Start() {
    towerSaveManager = engine::FindObjectOfType<TowerSaveManager>(true);
    UpdateStars();
}

void Stars::UpdateStars() {
    if (!towerSaveManager) {
        engine::Log::Error("Stars: TowerSaveManager not found in the scene! The star system will not work.");
        return;
    }
    for (int i = 0; i < transform().childCount(); ++i) {
        const std::string level = std::to_string(i + 1);
        engine::Transform* row = transform().GetChild(i);
        std::array<engine::Transform*, 3> star{row->Find("star 1"), row->Find("star 2"), row->Find("star 3")};
        // A row without all three stars is skipped and the rows after it are still updated.
        if (!star[0] || !star[1] || !star[2]) {
            engine::Log::Warning("Stars not found for level " + level +
                                 ". Make sure they are named 'star 1', 'star 2', and 'star 3'.");
            continue;
        }
        std::array<engine::SpriteRenderer*, 3> sprite{};
        for (int s = 0; s < 3; ++s) sprite[s] = star[s]->gameObject().GetComponent<engine::SpriteRenderer>();
        if (!sprite[0] || !sprite[1] || !sprite[2]) {
            engine::Log::Warning("Sprite renderers not found for stars in level " + level + ".");
            continue;
        }
        const int earned = GetStarsForLevel(i + 1);
        // With 2 earned, s of 0 and 1 are shown and s of 2 is hidden.
        for (int s = 0; s < 3; ++s) sprite[s]->SetEnabled(earned >= s + 1);
    }
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kStarsRegistration{
    engine::ComponentRegistry::Register<Zelvorn::Stars>};

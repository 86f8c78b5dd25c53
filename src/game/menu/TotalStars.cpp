/*
 * Adds up the stars of the menu levels and writes the sum into the text on its own object. Awake
 * fetches that text, Start looks up the two scene objects, and UpdateTotalStars checks all three
 * before it counts. The ratings come from Stars, and the sum is kept nowhere but in the text.
 */
#include "game/menu/TotalStars.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/MenuLevels.hpp"
#include "game/menu/Stars.hpp"
#include "game/saves/TowerSaveManager.hpp"
#include "game/util/GameRegistration.hpp"

#include <string>

namespace Zelvorn {

bool TotalStars::IsDifficultyCompleted(int levelNumber, int waveNumber, int difficulty) {
    return Stars::IsDifficultyCompleted(levelNumber, waveNumber, difficulty);
}

// The text is taken in the start-up hook so that the star locks can read it from any first frame.
void TotalStars::Awake() { textMesh = GetComponent<engine::ui::Text>(); }

void TotalStars::Start() {
    towerSaveManager = engine::FindObjectOfType<TowerSaveManager>(true);
    menuLevels = engine::FindObjectOfType<MenuLevels>(true);
    UpdateTotalStars();
}

void TotalStars::UpdateTotalStars() {
    if (!textMesh) {
        engine::Log::Error("TotalStars: no text component on '" + gameObject().name + "' to show the total.");
        return;
    }
    if (!towerSaveManager) {
        engine::Log::Error(
            "TotalStars: TowerSaveManager not found in the scene! The star system will not work.");
        return;
    }
    if (!menuLevels) {
        engine::Log::Error("TotalStars: MenuLevels script not found! Cannot determine the number of levels.");
        return;
    }
    int sum = 0;
    // Levels count from 1, so the bound is inclusive: three children ask for levels 1, 2 and 3,
    // and ratings of 3, 1 and 0 show "4". A menu without children shows "0".
    for (int level = 1; level <= menuLevels->transform().childCount(); ++level)
        sum += Stars::GetStarsForLevel(level);
    textMesh->text = std::to_string(sum);
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kTotalStarsRegistration{
    engine::ComponentRegistry::Register<Zelvorn::TotalStars>};

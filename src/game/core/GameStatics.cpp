/*
 * Puts the static state of the game's classes back to its start values by calling each class's own
 * ResetForTests in turn. The work is done inside those classes: GameControl forgets its instance
 * and highest level, for example, and RscManager its instance, carried amounts and resource types.
 * Such statics belong to the process and not to a scene, so loading another scene does not clear
 * them by itself. The includes are needed because each call names its class directly.
 */
#include "game/core/GameStatics.hpp"

#include "game/abilities/AbilityManager.hpp"
#include "game/building/SelectControl.hpp"
#include "game/building/TowerManager.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/camera_audio/CameraControl.hpp"
#include "game/core/Ability_DB.hpp"
#include "game/core/Creep_DB.hpp"
#include "game/core/DamageTable_DB.hpp"
#include "game/core/Effect_DB.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/Perk_DB.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Rsc_DB.hpp"
#include "game/core/Tower_DB.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/frontend/Difficulty.hpp"
#include "game/frontend/GameSettings.hpp"
#include "game/frontend/HitPointManager.hpp"
#include "game/frontend/TowerBuffSpot.hpp"
#include "game/frontend/TowerSaveManager.hpp"
#include "game/frontend/UILoadScreen.hpp"
#include "game/paths/AStar.hpp"
#include "game/paths/CreepSpriteAnimation.hpp"
#include "game/paths/Path.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIAbilityButton.hpp"
#include "game/ui/UIBuildButton.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UIGameOverScreen.hpp"
#include "game/ui/UIMessage.hpp"
#include "game/ui/UIOverlayText.hpp"
#include "game/ui/UIPauseScreen.hpp"
#include "game/ui/UIPerkScreen.hpp"
#include "game/ui/UIScreen.hpp"
#include "game/ui/UITooltip.hpp"
#include "game/ui/UITowerSelect.hpp"
#include "game/units/DamageTable.hpp"
#include "game/units/Unit.hpp"
#include "game/units/UnitGrid.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "game/waves/SpawnManager.hpp"

namespace Zelvorn {

void ResetAllForTests() {
    Zelvorn::ResetForTests();
    // GameControl::Awake only ever raises highestLevelID, through std::max. Without this call a
    // test that ran level 5 would leave 5 as the highest level for a later test that starts level
    // 2.
    GameControl::ResetForTests();
    RscManager::ResetForTests();
    // Databases such as Effect_DB, Perk_DB and DamageTable_DB take replacement content through
    // SetForTests, so the databases belong in this list as well as the managers.
    Tower_DB::ResetForTests();
    Creep_DB::ResetForTests();
    Ability_DB::ResetForTests();
    Perk_DB::ResetForTests();
    Effect_DB::ResetForTests();
    DamageTable_DB::ResetForTests();
    Rsc_DB::ResetForTests();
    DamageTable::ResetForTests();
    ObjectPoolManager::ResetForTests();
    GameSettings::ResetForTests();
    Difficulty::ResetForTests();
    HitPointManager::ResetForTests();
    TowerBuffSpot::ResetForTests();
    UILoadScreen::ResetForTests();
    TowerSaveManager::ResetForTests();
    SpawnManager::ResetForTests();
    TowerManager::ResetForTests();
    SelectControl::ResetForTests();
    Path::ResetForTests();
    AStar::ResetForTests();
    Unit::ResetForTests();
    AbilityManager::ResetForTests();
    PerkManager::ResetForTests();
    CreepSpriteAnimation::ResetForTests();
    UnitGrid::ResetForTests();
    UIControl::ResetForTests();
    UI::ResetForTests();
    UIScreen::ResetForTests();
    UIPauseScreen::ResetForTests();
    UIGameOverScreen::ResetForTests();
    UIPerkScreen::ResetForTests();
    UITowerSelect::ResetForTests();
    UIMessage::ResetForTests();
    UIOverlayText::ResetForTests();
    UITooltip::ResetForTests();
    UIBuildButton::ResetForTests();
    UIAbilityButton::ResetForTests();
    CameraControl::ResetForTests();
    AudioManager::ResetForTests();
}

} // namespace Zelvorn

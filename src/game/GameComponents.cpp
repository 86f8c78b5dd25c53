/*
 * Hands the game's component types to engine::ComponentRegistry, one Register call per type, and
 * then calls the RegisterAll functions of CreepSpriteFrames and HudIcons. The long include list
 * follows from this, since a type must be declared before it can be a template argument. The
 * header exposes just the one function, so callers need none of the component headers.
 */
#include "game/GameComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/building/RangeIndicator.hpp"
#include "game/building/SelectControl.hpp"
#include "game/building/TowerManager.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/camera_audio/CameraControl.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/frontend/AnalyticsBootstrap.hpp"
#include "game/frontend/AnalyticsProgression.hpp"
#include "game/frontend/ArrowTutorialUI.hpp"
#include "game/frontend/ColliderBackground.hpp"
#include "game/frontend/Difficulty.hpp"
#include "game/frontend/GameSettings.hpp"
#include "game/frontend/HitPointManager.hpp"
#include "game/frontend/MenuLevelScene.hpp"
#include "game/frontend/MenuLevels.hpp"
#include "game/frontend/Stars.hpp"
#include "game/frontend/StartGame.hpp"
#include "game/frontend/Subwave.hpp"
#include "game/frontend/TotalStars.hpp"
#include "game/frontend/TowerBuffSpot.hpp"
#include "game/frontend/TowerSaveManager.hpp"
#include "game/frontend/UILoadScreen.hpp"
#include "game/frontend/UnlockStarsNeeded.hpp"
#include "game/frontend/WorldLabel.hpp"
#include "game/paths/AStar.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/paths/CreepSpriteAnimation.hpp"
#include "game/paths/CreepSpriteFrames.hpp"
#include "game/paths/Path.hpp"
#include "game/paths/PathIndicator.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/ui/HudIcons.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIAbilityButton.hpp"
#include "game/ui/UIBuildButton.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UIDnDStatusOverlay.hpp"
#include "game/ui/UIGameOverScreen.hpp"
#include "game/ui/UIHUD.hpp"
#include "game/ui/UIHUDButton.hpp"
#include "game/ui/UIItemCallback.hpp"
#include "game/ui/UIMessage.hpp"
#include "game/ui/UIOverlayConstruct.hpp"
#include "game/ui/UIOverlayHP.hpp"
#include "game/ui/UIOverlayText.hpp"
#include "game/ui/UIPauseScreen.hpp"
#include "game/ui/UIPerkScreen.hpp"
#include "game/ui/UITooltip.hpp"
#include "game/ui/UITowerSelect.hpp"
#include "game/units/ShootObject.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "game/util/OscillateMove.hpp"
#include "game/util/OscillateRotate.hpp"
#include "game/util/RotateYAxis.hpp"
#include "game/util/UI_AnimateScale.hpp"
#include "game/util/UI_Flashing.hpp"
#include "game/waves/SpawnManager.hpp"

namespace Zelvorn {

void RegisterGameComponents() {
    // The type is passed purely as a template argument and no object is handed over. A new
    // component therefore needs two additions in this file, its include above and its line here.
    // The list is an ordinary function body, so it does not rely on the order in which static
    // initialisers of different source files run, but it does have to be called before scene or
    // template files that name these types are loaded.
    engine::ComponentRegistry::Register<GameControl>();
    engine::ComponentRegistry::Register<RscManager>();
    engine::ComponentRegistry::Register<ObjectPoolManager>();
    engine::ComponentRegistry::Register<UnitTower>();
    engine::ComponentRegistry::Register<UnitCreep>();
    engine::ComponentRegistry::Register<GameSettings>();
    engine::ComponentRegistry::Register<HitPointManager>();
    engine::ComponentRegistry::Register<MenuLevels>();
    engine::ComponentRegistry::Register<MenuLevelScene>();
    engine::ComponentRegistry::Register<Difficulty>();
    engine::ComponentRegistry::Register<StartGame>();
    engine::ComponentRegistry::Register<Stars>();
    engine::ComponentRegistry::Register<TotalStars>();
    engine::ComponentRegistry::Register<TowerSaveManager>();
    engine::ComponentRegistry::Register<UnlockStarsNeeded>();
    // Files refer to components by name, so look through the scenes and templates that use a type
    // before removing its line or renaming the class.
    engine::ComponentRegistry::Register<WorldLabel>();
    engine::ComponentRegistry::Register<Subwave>();
    engine::ComponentRegistry::Register<ArrowTutorialUI>();
    engine::ComponentRegistry::Register<TowerBuffSpot>();
    engine::ComponentRegistry::Register<AnalyticsProgression>();
    engine::ComponentRegistry::Register<AnalyticsBootstrap>();
    engine::ComponentRegistry::Register<ColliderBackground>();
    engine::ComponentRegistry::Register<UILoadScreen>();
    engine::ComponentRegistry::Register<SpawnManager>();
    engine::ComponentRegistry::Register<Path>();
    engine::ComponentRegistry::Register<BuildPlatform>();
    engine::ComponentRegistry::Register<AStar>();
    engine::ComponentRegistry::Register<ShootObject>();
    engine::ComponentRegistry::Register<TowerManager>();
    engine::ComponentRegistry::Register<SelectControl>();
    engine::ComponentRegistry::Register<RangeIndicator>();
    // No include above carries this type's name; its declaration arrives through one of the other
    // headers. Keep that in mind when trimming the include list.
    engine::ComponentRegistry::Register<SelectIndicator>();
    engine::ComponentRegistry::Register<AbilityManager>();
    engine::ComponentRegistry::Register<PerkManager>();
    engine::ComponentRegistry::Register<PathIndicator>();
    // The animation is a component and is registered like the others, while the similarly named
    // CreepSpriteFrames goes through its own RegisterAll below.
    engine::ComponentRegistry::Register<CreepSpriteAnimation>();
    engine::ComponentRegistry::Register<OscillateMove>();
    engine::ComponentRegistry::Register<OscillateRotate>();
    engine::ComponentRegistry::Register<RotateYAxis>();
    engine::ComponentRegistry::Register<UI_AnimateScale>();
    engine::ComponentRegistry::Register<UI_Flashing>();
    engine::ComponentRegistry::Register<UIControl>();
    engine::ComponentRegistry::Register<UI>();
    engine::ComponentRegistry::Register<UIPauseScreen>();
    engine::ComponentRegistry::Register<UIGameOverScreen>();
    engine::ComponentRegistry::Register<UIPerkScreen>();
    engine::ComponentRegistry::Register<UITowerSelect>();
    engine::ComponentRegistry::Register<UIItemCallback>();
    engine::ComponentRegistry::Register<UIHUD>();
    engine::ComponentRegistry::Register<UIHUDButton>();
    engine::ComponentRegistry::Register<UIMessage>();
    engine::ComponentRegistry::Register<UIOverlayHP>();
    engine::ComponentRegistry::Register<UIOverlayConstruct>();
    engine::ComponentRegistry::Register<UIOverlayText>();
    engine::ComponentRegistry::Register<UITooltip>();
    engine::ComponentRegistry::Register<UIBuildButton>();
    engine::ComponentRegistry::Register<UIAbilityButton>();
    engine::ComponentRegistry::Register<UIDnDStatusOverlay>();
    engine::ComponentRegistry::Register<CameraControl>();
    engine::ComponentRegistry::Register<AudioManager>();
    // These two classes are not passed to Register here; their static RegisterAll functions take
    // no arguments and decide themselves what to register. Their headers are included for these
    // two calls alone.
    CreepSpriteFrames::RegisterAll();
    HudIcons::RegisterAll();
}

} // namespace Zelvorn

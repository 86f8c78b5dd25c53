/*
 * Routes the primary pointer on the playing field. A press selects a tower or build point through
 * OnCursorDown, while a release off the UI uses up a waiting ability. An ability choice waits
 * either inside AbilityManager or in the static pendingAbilityIdx, depending on the target mode,
 * and Update looks at both. The panels are reached through the callbacks in `panels`, which also
 * receive the game events subscribed to in OnEnable. Only the control that claimed `instance` in
 * Awake handles input.
 */
#include "game/ui/UIControl.hpp"

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/building/SelectControl.hpp"
#include "game/building/SelectInfo.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/ui/UI.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

#include <cstdlib>

namespace Zelvorn {

namespace {
// The primary pointer is the mouse, or the first touch while any is down: a touch going down or up
// counts as the primary button.
bool HasTouchPhase(engine::TouchPhase phase) {
    // GetTouch(0) is reached only when a touch exists.
    if (engine::Input::touchCount() == 0) return false;
    const engine::TouchPhase p = engine::Input::GetTouch(0).phase;
    // A canceled touch counts as a release too. Without this, SelectAbilityAfterRelease would go
    // on waiting after such a touch until some later release.
    return p == phase || (phase == engine::TouchPhase::Ended && p == engine::TouchPhase::Canceled);
}
bool PrimaryDown() {
    return engine::Input::GetMouseButtonDown(0) || HasTouchPhase(engine::TouchPhase::Began);
}
bool PrimaryUp() { return engine::Input::GetMouseButtonUp(0) || HasTouchPhase(engine::TouchPhase::Ended); }
glm::vec3 PointerPosition() {
    if (engine::Input::touchCount() > 0) return glm::vec3(engine::Input::GetTouch(0).position, 0.0f);
    return engine::Input::mousePosition();
}
} // namespace

void UIControl::Awake() {
    // A control that does not get the instance leaves here, before it can wipe the shared pending
    // selection of the one that did.
    if (!ClaimInstance(instance, *this, IfTaken::Warn)) return;
    // A selection left pending by a previous level may name an ability this one lacks.
    pendingAbilityIdx = -1;
    // On a touch screen (--touch) the buttons act as for fingers whatever the scene says.
    if (engine::Input::touchSupported) touchMode = true;
}

void UIControl::Start() {
    if (Live() != this || !isGameScene) return;
    if (TowerManager::UseFreeFormMode() && buildMode == _BuildMode::PointNBuild) {
        engine::Log::Warning("PointNBuild mode is not supported when using FreeFormMode in TowerManager, "
                             "changed to DragNDrop instead");
        buildMode = _BuildMode::DragNDrop;
    }
}

// Each Add has a matching Remove in OnDisable with the same object and method. Keep the two lists
// equal, or a disabled control goes on receiving events.
void UIControl::OnEnable() {
    Zelvorn::onNewBuildableE.Add(this, &UIControl::OnNewBuildable);
    Zelvorn::onNewAbilityE.Add(this, &UIControl::OnNewAbility);
    Zelvorn::onGameOverE.Add(this, &UIControl::OnGameOver);
    Zelvorn::onReplaceBuildableE.Add(this, &UIControl::OnReplaceBuildable);
}

void UIControl::OnDisable() {
    Zelvorn::onNewBuildableE.Remove(this, &UIControl::OnNewBuildable);
    Zelvorn::onNewAbilityE.Remove(this, &UIControl::OnNewAbility);
    Zelvorn::onGameOverE.Remove(this, &UIControl::OnGameOver);
    Zelvorn::onReplaceBuildableE.Remove(this, &UIControl::OnReplaceBuildable);
}

void UIControl::OnDestroy() { ReleaseInstance(instance, *this); }

// These members are static and outlive the component, so a fresh start must clear them by hand.
// Assigning an empty Panels unplugs every callback at once.
void UIControl::ResetForTests() {
    instance.Reset();
    pendingAbilityIdx = -1;
    panels = Panels{};
}

UIControl* UIControl::Live() { return instance.get(); }

// For options that have no sensible fallback: it logs and ends the program when there is no
// control. Callers that may run without one must test `instance` first, as
// UIDnDStatusOverlay::Start does.
UIControl& UIControl::Required() {
    UIControl* c = Live();
    if (!c) {
        engine::Log::Error("UIControl query without a UIControl in the scene");
        std::abort();
    }
    return *c;
}

// ---- queries ----

bool UIControl::IsGameScene() { return Live() && Live()->isGameScene; }
bool UIControl::InTouchMode() { return Live() && Live()->touchMode; }
float UIControl::GetScaleReferenceWidth() {
    return Live() ? Live()->scaleReferenceWidth : kDefaultReferenceWidth;
}
bool UIControl::UsePointNBuildMode() { return Required().buildMode == _BuildMode::PointNBuild; }
bool UIControl::UseDragNDropMode() { return Required().buildMode == _BuildMode::DragNDrop; }
bool UIControl::DisableCameraDragOnDragNDrop() { return Required().disableCameraDragOnDragNDrop; }
bool UIControl::UsePieMenuForBuild() { return Required().usePieMenuForBuild; }
bool UIControl::UseDragNDropTgtMode() { return Required().targetMode == _TargetMode::DragNDrop; }
bool UIControl::UseSelectNDeployTgtMode() { return Required().targetMode == _TargetMode::SelectNDeploy; }
bool UIControl::AlwaysShowHPOverlay() { return Required().alwaysShowHPOverlay; }
bool UIControl::ShowTextOverlay() { return Required().showTextOverlay; }
// Covers both ways an ability can wait: selected in AbilityManager, or held here as a pending
// index of 0 or more.
bool UIControl::InTargetSelectionMode() {
    return AbilityManager::InTargetSelectionMode() || pendingAbilityIdx >= 0;
}

// ---- abilities ----

void UIControl::SelectAbility(int idx) {
    // This query aborts without a control, so Live() below cannot be null. In drag mode the index
    // goes straight to AbilityManager, and Update later passes -1 instead of an index.
    if (UseDragNDropTgtMode()) {
        AbilityManager::SelectAbility(idx);
        return;
    }
    Live()->StartRoutine(Live()->SelectAbilityAfterRelease(idx));
}

// Waits for the release that ends the tap on the ability button, then one frame more, so that
// release is not taken as the target tap.
engine::Routine UIControl::SelectAbilityAfterRelease(int idx) {
    while (!PrimaryUp()) co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // From here InTargetSelectionMode answers true, and the next release off the UI takes the
    // index.
    pendingAbilityIdx = idx;
}

// Drops the choice in whichever place it waits, so callers need not know the target mode.
void UIControl::ClearSelectedAbility() {
    pendingAbilityIdx = -1;
    if (AbilityManager::InTargetSelectionMode()) AbilityManager::ClearSelect();
}

// ---- per frame ----

void UIControl::Update() {
    // Without the first test, a second control in the scene would act on the same press again.
    if (Live() != this || !isGameScene) return;
    // During a tower drag this control only supplies the offset. Presses, releases and the right
    // button are all ignored here, so none of them changes the selection in mid-drag.
    if (TowerManager::InDragNDropPhase()) {
        TowerManager::SetDragNDropOffset(glm::vec3(dragNDropOffset, 0.0f));
        return;
    }
    const int pointerID = engine::Input::touchCount() > 0 ? 0 : -1;
    const glm::vec3 pointer = PointerPosition();

    // While an ability waits for its target the press is ignored, since the release will place the
    // ability and the selection should not change before that.
    if (PrimaryDown() && !UI::IsCursorOnUI(pointerID) && !InTargetSelectionMode()) OnCursorDown(pointer);

    // What lies under the lift point decides, not where the press began: a finger dragged from an
    // ability button onto the field places the ability where it lifts.
    if (PrimaryUp() && !UI::IsUIAt(pointer)) {
        if (AbilityManager::InTargetSelectionMode()) {
            OnCursorDownAbilityTargetMode(pointer, -1);
        } else if (pendingAbilityIdx >= 0) {
            const int idx = pendingAbilityIdx;
            // Cleared before the attempt, so one release uses up the choice even on a bad target.
            // With index 2 pending, idx becomes 2, the field becomes -1, and an invalid target
            // means the player has to select again.
            pendingAbilityIdx = -1;
            OnCursorDownAbilityTargetMode(pointer, idx);
        } else {
            ClearAbilityButtons();
        }
    }

    // Cancels everything at once, wherever the pointer is, as there is no UI test here. The node
    // and the build buttons belong to PointNBuild and are left alone in the other mode.
    if (engine::Input::GetMouseButtonDown(1)) {
        ClearAbilityButtons();
        ClearSelectedAbility();
        if (buildMode == _BuildMode::PointNBuild) {
            SelectControl::ClearNode();
            HideBuildButtons();
        }
        SelectControl::ClearUnit();
        HideTowerPanel();
    }

    // Runs last, so it sees whether the press or cancel above opened or closed the build buttons.
    if (buildMode == _BuildMode::PointNBuild) HoverBuildPoint(pointer);
}

void UIControl::HoverBuildPoint(const glm::vec3& pointer) {
    // While the build buttons are open the selected node must stay the one they were opened for,
    // so hovering changes nothing. An unplugged slot counts as closed.
    if (panels.buildButtonsActive && panels.buildButtonsActive()) return;
    std::shared_ptr<SelectInfo> info = TowerManager::GetSelectInfo(pointer, -1, 1);
    if (info && info->platform)
        SelectControl::SelectNode(info->platform.get(), info->nodeID);
    else
        SelectControl::ClearNode();
}

// Tries a tower first, then a free build point, then treats the press as empty ground. In
// PointNBuild mode each outcome closes what the others open, so the tower panel and the build
// buttons do not stay open together.
void UIControl::OnCursorDown(const glm::vec3& pointer) {
    std::shared_ptr<SelectInfo> info = TowerManager::GetSelectInfo(pointer, -1, 1);
    const bool pointNBuild = buildMode == _BuildMode::PointNBuild;
    const bool valid = info && info->HasValidPoint();

    // `valid` also proves that info is not null, so the tower is asked for only then.
    if (UnitTower* tower = valid ? info->GetTower() : nullptr) {
        SelectControl::SelectUnit(tower);
        if (panels.showTowerPanel) panels.showTowerPanel(*tower);
        if (pointNBuild) {
            SelectControl::ClearNode();
            HideBuildButtons();
        }
        return;
    }
    // An empty buildable list counts as empty ground, which avoids opening a menu with nothing in
    // it.
    if (valid && pointNBuild && info->AvailableForBuild() && !info->GetBuildableList().empty()) {
        if (panels.showBuildButtons) panels.showBuildButtons(*info);
        SelectControl::SelectNode(info->platform.get(), info->nodeID);
        SelectControl::ClearUnit();
        HideTowerPanel();
        return;
    }
    if (pointNBuild) {
        SelectControl::ClearNode();
        HideBuildButtons();
    }
    SelectControl::ClearUnit();
    HideTowerPanel();
}

// Receives -1 when AbilityManager holds the selection, or the index that Update took from
// pendingAbilityIdx. The same value goes to both calls, so the target is checked for the ability
// that is then activated.
void UIControl::OnCursorDownAbilityTargetMode(const glm::vec3& pointer, int idx) {
    const TargetingInfo target = AbilityManager::OnCursorDown(pointer, idx);
    if (target.valid)
        AbilityManager::ActivateAbility(idx, target.pos);
    else
        engine::Log::Info("target not valid");
}

void UIControl::HideBuildButtons() {
    // Calling an empty std::function throws, hence the test before each slot is used.
    if (panels.hideBuildButtons) panels.hideBuildButtons();
}
void UIControl::HideTowerPanel() {
    if (panels.hideTowerPanel) panels.hideTowerPanel();
}
void UIControl::ClearAbilityButtons() {
    if (panels.clearAbilityButtons) panels.clearAbilityButtons();
}

// ---- events ----

void UIControl::OnNewBuildable(UnitTower& tower) {
    // Events are passed on at once and not stored: one that arrives while the slot is empty is
    // lost to a panel that plugs in later.
    if (panels.newBuildable) panels.newBuildable(tower);
}
void UIControl::OnNewAbility(Ability& ability) {
    if (panels.newAbility) panels.newAbility(ability);
}
void UIControl::OnGameOver(bool playerWon) {
    if (panels.showGameOver) panels.showGameOver(playerWon);
}
void UIControl::OnReplaceBuildable(int idx, UnitTower& tower) {
    if (panels.replaceBuildable) panels.replaceBuildable(idx, tower);
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIControlRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIControl>};
static const Zelvorn::StaticReset kUIControlReset{Zelvorn::UIControl::ResetForTests};

/*
 * Keeps the one selected unit with its drawn range, and places the highlight on a build node.
 * Awake claims the shared instance, Start scales the highlight to the grid, and both are cleared
 * one frame later. The static operations reach the indicators through that instance and skip the
 * drawing when it or the indicator is absent.
 */
#include "game/building/SelectControl.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "game/building/RangeIndicator.hpp"
#include "game/building/TowerManager.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/paths/NodeTD.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

namespace Zelvorn {

void SelectControl::Awake() {
    if (!ClaimInstance(instance, *this, IfTaken::Warn)) return;
    if (engine::GameObject* n = nIndicator.get()) nIndicatorT = &n->transform();
}

// The next scene's manager must not find this one in its place.
void SelectControl::OnDestroy() { ReleaseInstance(instance, *this); }

void SelectControl::Start() {
    if (instance.get() != this) return; // a second one stays inert
    if (engine::Transform* t = nIndicatorT.get()) t->SetLocalScale(glm::vec3(TowerManager::GetGridSize()));
    StartRoutine(FirstFrame());
}

// A level starts with nothing selected.
engine::Routine SelectControl::FirstFrame() {
    // A selection made before the next frame is wiped as well, not just one left from an earlier
    // level.
    co_await engine::NextFrame{};
    ClearAll();
    firstFrameComplete = true;
}

void SelectControl::SelectUnit(Unit* unit) {
    // Stored before the indicator check, so GetSelectedUnit answers even when there is nothing to
    // draw with.
    selectedUnit = unit;
    SelectControl* sc = instance.get();
    RangeIndicator* ri = sc ? sc->rIndicator.get() : nullptr;
    if (!ri) return;
    UnitTower* tower = unit ? unit->GetTower() : nullptr;
    // Only these four kinds of tower show a range; for a null unit or any other, Hide removes the
    // ring left by the previous selection.
    if (tower && (tower->isTurret || tower->isAOE || tower->isSupport || tower->isMine))
        ri->Show(unit);
    else
        ri->Hide();
}

// Selecting the same unit again runs Show on its present state, or hides the ring when nothing is
// selected.
void SelectControl::RefreshUnit() { SelectUnit(selectedUnit.get()); }

void SelectControl::ClearUnit() {
    selectedUnit.Reset();
    SelectControl* sc = instance.get();
    if (RangeIndicator* ri = sc ? sc->rIndicator.get() : nullptr) ri->Hide();
}

void SelectControl::SelectNode(BuildPlatform* platform, int nodeID) {
    SelectControl* sc = instance.get();
    engine::GameObject* n = sc ? sc->nIndicator.get() : nullptr;
    const NodeTD* node = platform ? platform->GetNode(nodeID) : nullptr;
    if (!n || !node) return;
    n->transform().SetPosition(node->GetPos());
    n->transform().SetRotation(platform->GetRot());
    n->SetActive(true);
}

void SelectControl::ClearNode() {
    SelectControl* sc = instance.get();
    if (engine::GameObject* n = sc ? sc->nIndicator.get() : nullptr) n->SetActive(false);
}

void SelectControl::ClearAll() {
    ClearUnit();
    ClearNode();
}

void SelectControl::ResetForTests() {
    selectedUnit.Reset();
    instance.Reset();
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kSelectControlRegistration{
    engine::ComponentRegistry::Register<Zelvorn::SelectControl>};
static const Zelvorn::StaticReset kSelectControlReset{Zelvorn::SelectControl::ResetForTests};

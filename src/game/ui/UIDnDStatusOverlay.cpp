/*
 * Turns the state of a tower drag into visuals each frame. Without a drag they are put away, and
 * with a tower in hand the stripes and paths appear while the label and range colour tell whether
 * the spot is valid. Start and CollectStripes gather the scene objects once, so indicators or
 * stripes created later are not controlled.
 */
#include "game/ui/UIDnDStatusOverlay.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/Palette.hpp"
#include "game/ui/UIControl.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/waves/SpawnManager.hpp"

namespace Zelvorn {

void UIDnDStatusOverlay::Start() {
    // The instance test must come first, because UseDragNDropMode aborts when there is no control.
    if (!UIControl::instance || !UIControl::UseDragNDropMode() || !dndLabel) {
        gameObject().SetActive(false);
        return;
    }
    dndLabelObj = &dndLabel->gameObject();
    dndLabelRectT = dndLabel->gameObject().GetComponent<engine::ui::RectTransform>();
    for (engine::GameObject* o : engine::FindGameObjectsWithTag("PathIndicatorTag"))
        if (auto* line = o->GetComponent<engine::LineRenderer>()) pathIndicators.emplace_back(line);
    if (engine::GameObject* range = engine::FindObject("RangeIndicator")) {
        rangeIndicator = range->GetComponent<engine::LineRenderer>();
        // Saved before Update can recolour the material, as RestoreEmission needs the original
        // value.
        if (rangeIndicator) defaultEmissionColor = rangeIndicator->material.emissionColor;
    }
    StartRoutine(CollectStripes());
}

// The stripes belong to platforms that make them in their own first frame.
engine::Routine UIDnDStatusOverlay::CollectStripes() {
    co_await engine::NextFrame{};
    for (engine::GameObject* o : engine::FindGameObjectsWithTag("GizmosStripesTag"))
        if (auto* sprite = o->GetComponent<engine::SpriteRenderer>()) gizmosSprites.emplace_back(sprite);
}

void UIDnDStatusOverlay::SetPathIndicators(bool shown) {
    for (const auto& line : pathIndicators)
        if (line) line->SetEnabled(shown);
}

void UIDnDStatusOverlay::SetStripes(bool shown) {
    for (const auto& sprite : gizmosSprites)
        if (sprite) sprite->SetEnabled(shown);
}

void UIDnDStatusOverlay::RestoreEmission() {
    if (rangeIndicator) rangeIndicator->material.emissionColor = defaultEmissionColor;
}

void UIDnDStatusOverlay::Update() {
    if (!dndLabel) return;
    if (!TowerManager::InDragNDropPhase()) {
        // An index below 0 leaves the paths as they are, so those shown by a drag stay visible
        // afterwards. From index 0 on they are hidden.
        if (SpawnManager::GetCurrentWaveIndex() >= 0) SetPathIndicators(false);
        if (dndLabelObj && dndLabelObj->activeSelf()) dndLabelObj->SetActive(false);
        RestoreEmission();
        SetStripes(false);
        return;
    }
    UnitTower* tower = TowerManager::GetDragNDropTower();
    if (!tower) { // the short pause after a drop
        // Only the text and the range colour are reset here. Stripes and paths keep their state
        // until the drag phase ends.
        dndLabel->text.clear();
        RestoreEmission();
        return;
    }
    SetStripes(true);
    SetPathIndicators(true);
    if (engine::Camera* cam = engine::Camera::main(); cam && dndLabelRectT) {
        const engine::ui::Canvas* canvas = engine::ui::Canvas::RootCanvasOf(gameObject());
        // Scales the rise with the interface: a factor of 1.5 lifts the label 50 * 1.5 = 75
        // pixels, and without a canvas it is 50.
        const float unit = canvas ? canvas->scaleFactor() : 1.0f;
        const glm::vec3 screen = cam->WorldToScreenPoint(tower->transform().position());
        dndLabelRectT->SetPosition(glm::vec2(screen) + glm::vec2(0, kLabelRise * unit));
    }
    if (!TowerManager::DnDHasValidPos()) {
        // The label object is switched on here but not off again on a valid spot. There the text
        // is just emptied, and the object goes inactive once the drag phase is over.
        dndLabelObj->SetActive(true);
        dndLabel->text = kInvalidText; // the words tell it, not the colour alone
        dndLabel->color = Palette::Current().invalidPlacement;
        if (rangeIndicator) rangeIndicator->material.emissionColor = Palette::Current().invalidPlacement;
    } else {
        dndLabel->text.clear();
        RestoreEmission();
    }
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIDnDStatusOverlayRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIDnDStatusOverlay>};

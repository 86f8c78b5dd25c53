/*
 * Lends pooled bars to units announced by onNewUnitE and refreshes the taken ones each frame. An
 * item is taken while its unit reference is set; SetUnit changes that reference together with the
 * object's active flag, and the item's Update passes it null when the unit is dead, gone or
 * inactive. A taken bar with nothing to tell is hidden by alpha alone, so it goes on following its
 * unit.
 */
#include "game/ui/UIOverlayHP.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "game/core/Palette.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/ui/OverlayItems.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UIOverlayText.hpp"
#include "game/units/Unit.hpp"
#include "game/util/GameRegistration.hpp"

namespace Zelvorn {

namespace {
// The colour of a bar belongs to the image on the slider's fill rectangle. The result is null when
// the slider, the rectangle or the image is missing, and PaintHPBarFill accepts that.
engine::ui::Image* HPBarFillImage(const engine::ui::Slider* slider) {
    engine::ui::RectTransform* fill = slider ? slider->fillRect.get() : nullptr;
    return fill ? fill->gameObject().GetComponent<engine::ui::Image>() : nullptr;
}

void PaintHPBarFill(engine::ui::Image* fill, const glm::vec4& color) {
    if (fill) fill->color = color;
}
} // namespace

UIHPOverlayItem::UIHPOverlayItem(engine::GameObject* obj) : thisObj(obj) {
    rectT = obj->GetComponent<engine::ui::RectTransform>();
    canvasG = obj->GetComponent<engine::ui::CanvasGroup>();
    if (!canvasG) canvasG = obj->AddComponent<engine::ui::CanvasGroup>();
    slider = obj->GetComponent<engine::ui::Slider>();
    if (!slider) slider = obj->GetComponentInChildren<engine::ui::Slider>(true);
    const auto& children = obj->transform().children();
    // The shield slider is found by position: it must sit on the third child, so the order of the
    // item's children matters. With fewer than three, sliderSH stays null and the shield is not
    // drawn.
    if (children.size() > 2) sliderSH = children[2]->gameObject().GetComponent<engine::ui::Slider>();
    fill = HPBarFillImage(slider.get());
    fillSH = HPBarFillImage(sliderSH.get());
}

void UIHPOverlayItem::SetUnit(Unit* u) {
    unit = u;
    thisObj->SetActive(u != nullptr && engine::ui::Canvas::Drawn());
}

void UIHPOverlayItem::Update(bool alwaysShow) {
    Unit* u = unit.get();
    // Tested before the drawing check, so bars are released even when nothing is drawn. A unit
    // that is deactivated and later comes back needs another onNewUnitE to get a bar.
    if (!u || u->GetHP() <= 0 || !u->gameObject().activeInHierarchy()) {
        SetUnit(nullptr);
        return;
    }
    if (!engine::ui::Canvas::Drawn()) return;
    if (rectT) PlaceAtWorldPos(*rectT, u->GetPos() + glm::vec3(0, UIOverlayHP::kHeightOffset, 0));
    const float hpRatio = u->GetHPRatio();
    const float shRatio = u->GetSHRatio();
    const Palette& palette = Palette::Current(); // the player may switch it while units stand
    PaintHPBarFill(fill.get(), palette.hpBar);
    PaintHPBarFill(fillSH.get(), palette.shieldBar);
    if (slider) slider->SetValue(hpRatio);
    if (sliderSH) sliderSH->SetValue(shRatio);
    // A shield ratio of 0 or of 1 leaves the verdict to the hit points. Hit points 1 with shield 0
    // is untouched; hit points 1 with shield 0.5, or hit points 0.9 with any shield, shows the
    // bar.
    const bool untouched = hpRatio >= 1 && (shRatio <= 0 || shRatio >= 1);
    canvasG->alpha = alwaysShow || !untouched ? 1.0f : 0.0f;
}

void UIOverlayHP::Awake() {
    if (!rootOverlayItem) {
        engine::Log::Warning("UIOverlayHP: no overlay item, hit-point bars are not shown");
        return;
    }
    PrepareItems(overlayItemList, *rootOverlayItem, kPreparedItems, [](int) { return std::string(); });
}

void UIOverlayHP::OnEnable() { Zelvorn::onNewUnitE.Add(this, &UIOverlayHP::OnNewUnit); }

void UIOverlayHP::OnDisable() { Zelvorn::onNewUnitE.Remove(this, &UIOverlayHP::OnNewUnit); }

void UIOverlayHP::OnNewUnit(Unit& unit) {
    if (!rootOverlayItem) return;
    UIHPOverlayItem& free = FreeOrNewItem(overlayItemList, *rootOverlayItem,
                                          [](const UIHPOverlayItem& item) { return !item.unit; });
    free.SetUnit(&unit);
    // Run at once so that a reused bar takes the new unit's place, values and alpha without
    // waiting for the next frame's Update.
    free.Update(UIControl::instance && UIControl::AlwaysShowHPOverlay());
}

void UIOverlayHP::Update() {
    const bool alwaysShow = UIControl::instance && UIControl::AlwaysShowHPOverlay();
    for (UIHPOverlayItem& item : overlayItemList)
        if (item.unit) item.Update(alwaysShow);
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIOverlayHPRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIOverlayHP>};

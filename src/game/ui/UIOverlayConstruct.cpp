/*
 * Keeps a pool of progress bars and lends one to a tower when onTowerConstructingE is raised. The
 * item's tower reference marks it as taken: OnTowerConstructing sets it, and the item's own Update
 * clears it once the tower is gone or no longer in construction. The per-frame Update passes over
 * free items.
 */
#include "game/ui/UIOverlayConstruct.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/ui/OverlayItems.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIOverlayText.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/GameRegistration.hpp"

namespace Zelvorn {

UIConstructOverlayItem::UIConstructOverlayItem(engine::GameObject* obj) : thisObj(obj) {
    rectT = obj->GetComponent<engine::ui::RectTransform>();
    slider = obj->GetComponent<engine::ui::Slider>();
    if (!slider) slider = obj->GetComponentInChildren<engine::ui::Slider>(true);
}

void UIConstructOverlayItem::Update() {
    UnitTower* t = tower.get();
    // Comes before the drawing test, so a bar returns to the pool even while the canvases are not
    // drawn.
    if (!t || !t->InConstruction()) {
        tower.Reset();
        thisObj->SetActive(false);
        return;
    }
    if (!engine::ui::Canvas::Drawn()) return; // a bar that is not drawn need not follow its tower
    if (slider) slider->SetValue(t->GetConstructionStatus());
    // The offset is in screen pixels and is added before the conversion to canvas units.
    if (rectT) PlaceAtWorldPos(*rectT, t->GetPos(), {0, -UIOverlayConstruct::kPixelsBelow});
}

void UIOverlayConstruct::Awake() {
    if (!rootOverlayItem) {
        engine::Log::Warning("UIOverlayConstruct: no overlay item, construction bars are not shown");
        return;
    }
    PrepareItems(overlayItemList, *rootOverlayItem, kPreparedItems, [](int) { return std::string(); });
}

void UIOverlayConstruct::OnEnable() {
    Zelvorn::onTowerConstructingE.Add(this, &UIOverlayConstruct::OnTowerConstructing);
}

void UIOverlayConstruct::OnDisable() {
    Zelvorn::onTowerConstructingE.Remove(this, &UIOverlayConstruct::OnTowerConstructing);
}

void UIOverlayConstruct::OnTowerConstructing(UnitTower& tower) {
    if (!rootOverlayItem) return;
    UIConstructOverlayItem& free = FreeOrNewItem(
        overlayItemList, *rootOverlayItem, [](const UIConstructOverlayItem& item) { return !item.tower; });
    // Set before Update, which releases an item that has no tower. The tower must already report
    // InConstruction when the event is raised, or this first Update gives the bar back at once.
    free.tower = &tower;
    free.thisObj->SetActive(engine::ui::Canvas::Drawn()); // an undrawn bar stays hidden
    free.Update();
}

void UIOverlayConstruct::Update() {
    for (UIConstructOverlayItem& item : overlayItemList)
        if (item.tower) item.Update();
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIOverlayConstructRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIOverlayConstruct>};

/*
 * Fills the perk items, the description panel and the price from the perk manager, and passes
 * purchases back to it. Start prepares the cost items, binds each perk item to a perk by index,
 * either matched by prefabID or generated in list order, and selects the first. From then on
 * OnItem redraws the panel for the selected item, while UpdateList redraws the bought and locked
 * marks of the whole list. In a level the screen starts hidden and freezes time while open;
 * elsewhere it is visible from Start and takes no freeze.
 */
#include "game/ui/UIPerkScreen.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/RscManager.hpp"
#include "game/perks/Perk.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/perks/Perk_DB.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIControl.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

#include <algorithm>
#include <string>

namespace Zelvorn {

namespace {

// Searches direct children only and returns the first with that name, or null.
engine::GameObject* Child(const engine::GameObject& obj, std::string_view name) {
    const engine::Transform& t = obj.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (t.GetChild(i)->gameObject().name == name) return &t.GetChild(i)->gameObject();
    return nullptr;
}
void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
// A cost item shows its currency's icon ("Image") and the amount ("Text").
void SetCostIcon(engine::GameObject* item, const std::string& icon) {
    if (engine::ui::Image* img = item ? ChildComponent<engine::ui::Image>(*item, "Image") : nullptr)
        img->sprite = icon;
}
// The amount, dimmed while the player holds less than it.
void SetCostLabel(engine::GameObject* item, const std::string& text, bool affordable) {
    constexpr float kDimmedAlpha = 0.4f;
    if (engine::ui::Text* lb = item ? ChildComponent<engine::ui::Text>(*item, "Text") : nullptr) {
        lb->text = text;
        lb->color.a = affordable ? 1.0f : kDimmedAlpha;
    }
}
} // namespace

// The connector lines must still be direct children of the item when this runs. SetupCustomItems
// moves them out afterwards, so a second call with connectors would no longer find them and would
// clear both references.
void UIPerkScreen::UIPerkItem::Init(bool withConnectors) {
    UIButton::Init();
    engine::GameObject* root = rootObj.get();
    if (!root || !withConnectors) return;
    connectorB = Child(*root, "ConnectorBase");
    connector = Child(*root, "Connector");
}

void UIPerkScreen::Awake() {
    UIScreen::Awake();
    SetInstance();
}

void UIPerkScreen::SetInstance() { ClaimInstance(instance, *this, IfTaken::Replace); }

void UIPerkScreen::OnDestroy() {
    UIScreen::OnDestroy();
    ReleaseInstance(instance, *this);
}

void UIPerkScreen::Start() {
    std::vector<Perk>* perks = PerkManager::GetPerkList();
    // With no perk list the screen switches itself off before any button is wired.
    if (!perks) {
        gameObject().SetActive(false);
        return;
    }
    SetupCostItems();
    if (customLayout)
        SetupCustomItems();
    else
        SetupGeneratedItems(*perks);

    buttonPurchase = Wire(buttonPurchaseObj.get(), "purchase", [this] { OnPurchaseButton(); });
    const bool inLevel = UIControl::IsGameScene();
    if (inLevel) {
        buttonClose = Wire(buttonCloseObj.get(), "close", [] { Hide(); });
        gameObject().SetActive(false);
    } else {
        // Awake left the alpha at 0, and no fade runs on this path, so the panel is made opaque
        // directly.
        canvasGroup->alpha = 1;
        gameObject().SetActive(true);
        // In a level _Show refreshes the marks on opening; here nothing calls _Show from Start, so
        // a routine does it one frame later.
        StartRoutine(RefreshNextFrame());
    }
    if (perks->empty() || itemList.empty()) {
        engine::Log::Warning("UIPerkScreen: no perk to show on " + gameObject().name);
        return;
    }
    OnItem(0);
}

engine::Routine UIPerkScreen::RefreshNextFrame() {
    co_await engine::NextFrame{};
    UpdateList();
}

void UIPerkScreen::SetupCostItems() {
    // The first cost item is the template for the others. Without it the list is emptied, so
    // OnItem finds no label to fill and only the price is missing from the panel.
    if (costItemList.empty() || !costItemList[0]) {
        engine::Log::Warning("UIPerkScreen: no cost item");
        costItemList.clear();
        return;
    }
    // With a single currency only the first item is used.
    if (!PerkManager::UseRscManagerForCost()) {
        SetCostIcon(costItemList[0].get(), Perk_DB::GetRscIcon());
        return;
    }
    const int count = RscManager::GetResourceCount();
    // One item per resource, cloning the first where the scene has too few: with 3 resources and 1
    // item, the passes for 1 and 2 each add a clone. The list grows in step with i, so
    // costItemList[i] exists when its icon is set.
    for (int i = 0; i < count; ++i) {
        if (i >= static_cast<int>(costItemList.size()))
            costItemList.emplace_back(UI::Clone(*costItemList[0], costItemList[0]->name));
        SetCostIcon(costItemList[i].get(), RscManager::GetRscIcon(i));
    }
}

void UIPerkScreen::SetupCustomItems() {
    for (int i = 0; i < static_cast<int>(itemList.size()); ++i) {
        UIPerkItem& item = itemList[i];
        item.Init(true);
        if (!item.rootObj) continue;
        // The click keeps the position in itemList, which OnItem expects, not the perk's index;
        // the two can differ in a hand-made layout.
        item.OnClick([this, i] { OnItem(i); });
        std::vector<Perk>& perks = *PerkManager::GetPerkList();
        item.linkedPerkIdx = -1;
        // The search runs to the end of the list, so if two perks share a prefabID the later one
        // is linked.
        for (int p = 0; p < static_cast<int>(perks.size()); ++p)
            if (perks[p].prefabID == item.linkedPerkPID) item.linkedPerkIdx = p;
        if (item.linkedPerkIdx < 0) {
            engine::Log::Warning("UIPerkScreen: no perk matches item " + item.rootObj->name + " (prefabID " +
                                 std::to_string(item.linkedPerkPID) + ")");
            // An unmatched item is hidden but keeps its place in itemList, since the other items'
            // click actions hold positions in that list.
            item.rootObj->SetActive(false);
            continue;
        }
        if (item.image) item.image->sprite = perks[item.linkedPerkIdx].icon;
        // Connector lines sit behind every item, so they move out to the item's parent, drawn first.
        engine::Transform* parent = item.rootObj->transform().parent();
        // Each line goes to sibling index 0 in turn, so connectorB, moved last, ends up behind
        // connector.
        for (engine::GameObject* line : {item.connector.get(), item.connectorB.get()}) {
            if (!line) continue;
            line->transform().SetParent(parent);
            line->transform().SetSiblingIndex(0);
        }
    }
}

void UIPerkScreen::SetupGeneratedItems(std::vector<Perk>& perks) {
    if (itemList.empty() || !itemList[0].rootObj) {
        engine::Log::Warning("UIPerkScreen: no perk item on " + gameObject().name);
        itemList.clear();
        return;
    }
    // The first item's object is needed even when a prefab is set, because it shows perk 0 itself;
    // the prefab only serves as the source of the clones.
    engine::GameObject* templ = perkItemPrefab ? perkItemPrefab.get() : itemList[0].rootObj.get();
    // Further items from the scene are dropped from the list, so that item i always stands for
    // perk i.
    itemList.resize(1);
    for (int i = 0; i < static_cast<int>(perks.size()); ++i) {
        if (i > 0) {
            engine::GameObject* copy = UI::Clone(*templ, "Item" + std::to_string(i), GridOffset(*templ, i));
            itemList.emplace_back(copy);
        }
        // This reference is taken after emplace_back, which may move the whole vector. For the
        // same reason the click action captures the index and not the item.
        UIPerkItem& item = itemList[i];
        item.Init(false);
        item.OnClick([this, i] { OnItem(i); });
        item.linkedPerkIdx = i;
        item.SetImage(perks[i].icon);
        item.SetLabel(perks[i].name);
        item.rootObj->SetActive(true);
    }
    if (perks.empty()) itemList[0].rootObj->SetActive(false); // nothing to show on the template
}

// Generated items fill rows from the template's place, as many to a row as the template's parent is
// wide; a layout group on the parent places them itself.
glm::vec3 UIPerkScreen::GridOffset(const engine::GameObject& templ, int i) {
    constexpr float kGap = 6;
    const auto* rect = templ.GetComponent<engine::ui::RectTransform>();
    const engine::Transform* parent = templ.transform().parent();
    const auto* area = parent ? parent->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect || !area) return glm::vec3(0.0f);
    const glm::vec2 step = rect->size() + glm::vec2(kGap);
    if (!(step.x > 0) || !(step.y > 0)) return glm::vec3(0.0f);
    // A row of n items has only n - 1 gaps, so one gap is added to the width before dividing.
    // Items 100 wide in an area of 418 give (418 + 6) / 106 = 4 per row; with a height of 100 too,
    // item 5 lands in column 1, row 1, at offset (106, -106). The minimum of 1 keeps the modulo
    // and division below from dividing by zero.
    const int perRow = std::max(1, static_cast<int>((area->size().x + kGap) / step.x));
    return {static_cast<float>(i % perRow) * step.x, -static_cast<float>(i / perRow) * step.y, 0};
}

// Goes from the selected item to its linked perk; null when nothing valid is selected.
Perk* UIPerkScreen::SelectedPerk() const {
    if (selectedIdx < 0 || selectedIdx >= static_cast<int>(itemList.size())) return nullptr;
    return PerkManager::GetPerkFromList(itemList[selectedIdx].linkedPerkIdx);
}

void UIPerkScreen::ShowPurchaseButton(bool show) { buttonPurchase.SetActive(show); }

void UIPerkScreen::OnItem(int idx) {
    if (idx < 0 || idx >= static_cast<int>(itemList.size())) return;
    selectedIdx = idx;
    // the marker frames the item: centred on it, placed like the item within the same parent
    const engine::ui::RectTransform* item = itemList[idx].rectT.get();
    if (engine::ui::RectTransform* mark = selectHighlightT.get(); mark && item) {
        mark->anchorMin = item->anchorMin;
        mark->anchorMax = item->anchorMax;
        // Both rectangles are compared by their centres, so their pivots and sizes may differ. An
        // item at (20, 20) with pivot (0, 0) and size 100 x 100 has its centre at (70, 70); a
        // marker of 120 x 120 with pivot (0, 0) is then placed at (10, 10).
        const glm::vec2 centre = item->anchoredPosition + (glm::vec2(0.5f) - item->pivot) * item->size();
        mark->anchoredPosition = centre - (glm::vec2(0.5f) - mark->pivot) * mark->size();
        mark->transform().SetAsLastSibling(); // above items made after it
    }

    Perk* perk = SelectedPerk();
    // Without a perk the marker has already moved, but the texts, price and button keep their
    // previous state.
    if (!perk) return;
    if (lbPerkName) lbPerkName->text = perk->name;
    if (lbPerkDesp) lbPerkDesp->text = perk->desp;
    if (lbPerkUnavailable) lbPerkUnavailable->text = perk->GetDespUnavailable();

    if (PerkManager::UseRscManagerForCost()) {
        const std::vector<float> price = perk->GetPurchaseCostRsc();
        const std::vector<int>& held = RscManager::GetResourceList();
        // Price, holdings and cost items are matched by resource index. A resource missing from
        // the holdings counts as not affordable, unless its price is zero or less.
        for (std::size_t i = 0; i < price.size() && i < costItemList.size(); ++i) {
            const bool enough = i < held.size() && static_cast<float>(held[i]) >= price[i];
            SetCostLabel(costItemList[i].get(), UI::AmountText(price[i]), enough || price[i] <= 0);
        }
    } else if (!costItemList.empty()) {
        const int cost = perk->GetPurchaseCost();
        SetCostLabel(costItemList[0].get(), UI::AmountText(cost), PerkManager::GetRsc() >= cost);
    }
    // The affordable checks above only dim the labels; the button itself follows availability and
    // ownership.
    const bool available = perk->IsAvailable();
    ShowPurchaseButton(available && !perk->IsPurchased());
}

// An item shows the highlight when bought, the lock when neither bought nor available, and neither
// mark when it can still be had. Only connector follows the purchase; connectorB is left as it is.
void UIPerkScreen::UpdateList() {
    for (UIPerkItem& item : itemList) {
        Perk* perk = PerkManager::GetPerkFromList(item.linkedPerkIdx);
        if (!perk) continue;
        const bool bought = perk->IsPurchased();
        SetActive(item.highlight.get(), bought);
        SetActive(item.image2.get(), !bought && !perk->IsAvailable());
        if (engine::GameObject* line = item.connector.get()) line->SetActive(bought);
    }
    if (lbPerkCount)
        lbPerkCount->text = "Purchased Perk: " + std::to_string(PerkManager::GetPurchasedPerkCount());
}

void UIPerkScreen::OnPurchaseButton() {
    if (selectedIdx < 0 || selectedIdx >= static_cast<int>(itemList.size())) return;
    // A refused purchase leaves the display untouched. After a successful one the whole list is
    // refreshed, not just the bought item, and the button goes because the selected perk is now
    // owned.
    if (!PerkManager::PurchasePerk(itemList[selectedIdx].linkedPerkIdx)) return;
    UpdateList();
    ShowPurchaseButton(false);
}

void UIPerkScreen::_Show(float) {
    cachedTimeScale = GetGameSpeed(); // the speed the shared freeze gives back
    Freeze(*this);
    UpdateList();
    // points or perks may have come since the selection was shown: its price and buy button follow
    if (selectedIdx >= 0) OnItem(selectedIdx);
    UIScreen::_Show(false, kFade);
}

void UIPerkScreen::_Hide(float) {
    // Time resumes before the fade out, provided no other screen holds the freeze.
    Unfreeze(*this);
    UIScreen::_Hide(false, kFade);
}

void UIPerkScreen::Show() {
    if (UIPerkScreen* s = instance.get())
        s->_Show(kFade);
    else
        WarnNoScreen("UIPerkScreen");
}

void UIPerkScreen::Hide() {
    if (UIPerkScreen* s = instance.get()) s->_Hide(kFade);
}

// Also false when the scene has no perk screen.
bool UIPerkScreen::UseCustomLayout() { return instance && instance->customLayout; }

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIPerkScreenRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIPerkScreen>};
static const Zelvorn::StaticReset kUIPerkScreenReset{Zelvorn::UIPerkScreen::ResetForTests};

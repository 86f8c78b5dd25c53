/*
 * Fills, places and sizes one floating box that describes a tower or an ability. The show calls go
 * through Ready, which finds the instance and makes sure Setup has run; they then write the
 * labels, fill the cost items, choose minHeight and finish in Open, which places the box and makes
 * it opaque. The height is settled afterwards, in Update, from the heights of the two label
 * rectangles. Visibility is carried by the CanvasGroup's alpha, which Hide clears and IsShowing
 * reads. With no instance the calls do nothing.
 */
#include "game/ui/UITooltip.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/core/RscManager.hpp"
#include "game/ui/TowerNumbers.hpp"
#include "game/ui/UI.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

namespace Zelvorn {

void UITooltip::Awake() { ClaimInstance(instance, *this, IfTaken::Replace); }

void UITooltip::Start() { Setup(); }

void UITooltip::Setup() {
    // Setup can be reached through Ready before Start runs. A second pass would clone the resource
    // items again and put alpha back to 0, hiding a tooltip that was shown before its first frame.
    if (started_) return;
    started_ = true;
    if (rscObj) {
        // Item 0 is the scene object itself and the clones follow it, so an index into rscItemList
        // is also the resource index. With three resources and an object named "Rsc" the list is
        // Rsc, Rsc1, Rsc2.
        rscItemList.emplace_back(rscObj.get());
        for (int i = 1; i < RscManager::GetResourceCount(); ++i)
            rscItemList.push_back(UIObject::Clone(*rscObj, rscObj->name + std::to_string(i)));
        for (std::size_t i = 0; i < rscItemList.size(); ++i)
            rscItemList[i].SetImage(RscManager::GetRscIcon(static_cast<int>(i)));
    } else {
        engine::Log::Warning("UITooltip: no resource item, costs are not shown");
    }
    if (labelName) rectName = labelName->gameObject().GetComponent<engine::ui::RectTransform>();
    if (labelDesp) rectDesp = labelDesp->gameObject().GetComponent<engine::ui::RectTransform>();
    auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>();
    if (!group) group = gameObject().AddComponent<engine::ui::CanvasGroup>();
    group->alpha = 0;
    // The box takes no input, so it does not come between the pointer and the button whose hover
    // opened it.
    group->interactable = false;
    group->blocksRaycasts = false;
}

void UITooltip::OnDestroy() { ReleaseInstance(instance, *this); }

void UITooltip::ResetForTests() { instance.Reset(); }

UITooltip* UITooltip::Ready() {
    UITooltip* t = instance.get();
    if (t) t->Setup(); // a tooltip asked for before its first frame
    return t;
}

void UITooltip::SetAmounts(const std::vector<float>& amounts) {
    for (std::size_t i = 0; i < rscItemList.size(); ++i) {
        // Activation and icon are set again on each call, because an ability paid from the pool
        // hides the items after the first and gives the first one another icon.
        rscItemList[i].SetActive(true);
        rscItemList[i].SetImage(RscManager::GetRscIcon(static_cast<int>(i)));
        // a shorter cost list means nothing of that resource
        rscItemList[i].SetLabel(UI::AmountText(i < amounts.size() ? amounts[i] : 0.0f));
    }
}

void UITooltip::Open(const glm::vec3& pos, int pivotCorner, const glm::vec3& offset) {
    // An interface item is placed by its rectangle (screen pixels), not by its transform.
    if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) {
        // The clamp comes last because it needs the pivot and position in place. The height may
        // still be that of the previous content, which is why Update clamps again.
        UI::SetPivot(pivotCorner, *rect);
        rect->SetPosition(glm::vec2(pos + offset));
        UI::KeepOnScreen(*rect);
    }
    if (auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>()) group->alpha = 1;
    gameObject().SetActive(true);
}

void UITooltip::Show(const UnitTower& tower, const glm::vec3& pos, int pivotCorner, const glm::vec3& offset) {
    UITooltip* t = Ready();
    if (!t) return;
    if (t->labelName) t->labelName->text = tower.unitName;
    if (t->labelDesp) {
        const std::string numbers = TowerNumbers::StatsText(tower);
        // The line break goes in only when both parts have text, so a tower without a description
        // starts with its numbers and not with a blank line.
        t->labelDesp->text =
            numbers.empty() || tower.desp.empty() ? tower.desp + numbers : tower.desp + "\n" + numbers;
        t->labelDesp->gameObject().SetActive(true);
    }
    t->SetAmounts(tower.GetCost(-1));
    t->minHeight = kDefaultMinHeight;
    t->Open(pos, pivotCorner, offset);
}

void UITooltip::Show(const UnitTower& tower) {
    UITooltip* t = Ready();
    if (!t) return;
    auto* rect = t->gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    // Moves the box to its own spot, then reads back the resulting position and hands it to the
    // positioned overload with the same pivot corner and no offset.
    UI::SetPivot(0, *rect);
    rect->anchoredPosition = {10, 10};
    Show(tower, glm::vec3(rect->position(), 0.0f), 0, glm::vec3(0.0f));
}

void UITooltip::Show(const Ability& ability, const glm::vec3& pos, int pivotCorner, const glm::vec3& offset) {
    UITooltip* t = Ready();
    if (!t) return;
    if (t->labelName) t->labelName->text = ability.name;
    if (t->labelDesp) {
        t->labelDesp->text = ability.desp;
        t->labelDesp->gameObject().SetActive(true);
    }
    if (AbilityManager::UseRscManagerForCost()) {
        t->SetAmounts(ability.GetCostRsc());
    } else {
        for (std::size_t i = 0; i < t->rscItemList.size(); ++i) t->rscItemList[i].SetActive(i == 0);
        if (!t->rscItemList.empty()) {
            t->rscItemList[0].SetImage(kAbilityRscIcon);
            t->rscItemList[0].SetLabel(UI::AmountText(ability.GetCost()));
        }
    }
    t->minHeight = kDefaultMinHeight;
    t->Open(pos, pivotCorner, offset);
}

bool UITooltip::IsShowing() {
    // Reads the instance directly and not through Ready, so a query does not trigger Setup.
    UITooltip* t = instance.get();
    if (!t) return false;
    auto* group = t->gameObject().GetComponent<engine::ui::CanvasGroup>();
    return group && group->alpha > 0 && t->gameObject().activeInHierarchy();
}

void UITooltip::ShowSell(const UnitTower& tower, const glm::vec3& pos, int pivotCorner,
                         const glm::vec3& offset) {
    UITooltip* t = Ready();
    if (!t) return;
    if (t->labelName) t->labelName->text = "Sell " + tower.unitName;
    if (t->labelDesp) t->labelDesp->gameObject().SetActive(false);
    t->SetAmounts(tower.GetSellValue());
    // Update applies minHeight only when it is above 0, so -1 removes the floor and lets this box
    // be shorter than 120.
    t->minHeight = -1;
    t->Open(pos, pivotCorner, offset);
}

void UITooltip::ShowUpgrade(const UnitTower& tower, int upgradeIdx, const glm::vec3& pos, int pivotCorner,
                            const glm::vec3& offset) {
    UITooltip* t = Ready();
    if (!t) return;
    const UnitTower* next = tower.GetUpgradeTower(upgradeIdx);
    if (t->labelName) t->labelName->text = next ? "Upgrade to " + next->unitName : "Upgrade";
    if (t->labelDesp) {
        // what the upgrade changes, in place of a description
        t->labelDesp->text = TowerNumbers::UpgradeText(tower, upgradeIdx);
        t->labelDesp->gameObject().SetActive(!t->labelDesp->text.empty());
    }
    t->SetAmounts(tower.GetUpgradeCost(upgradeIdx));
    t->minHeight = -1;
    t->Open(pos, pivotCorner, offset);
}

void UITooltip::Hide() {
    if (UITooltip* t = instance.get())
        if (auto* group = t->gameObject().GetComponent<engine::ui::CanvasGroup>()) group->alpha = 0;
}

void UITooltip::Update() {
    auto* rect = engine::ui::UiKind::Find<engine::ui::RectTransform>(gameObject());
    if (!rect) return;
    const float nameH = rectName ? rectName->sizeDelta.y : 0;
    const float despH = rectDesp ? rectDesp->sizeDelta.y : 0;
    // Label heights of 30 and 20 give 30 + 43 + 20 = 93, raised to 120 under the default floor and
    // left at 93 when minHeight is -1. A missing label rectangle counts as 0.
    float height = nameH + kLabelGap + despH;
    if (minHeight > 0 && height < minHeight) height = minHeight;
    rect->sizeDelta.y = height;
    UI::KeepOnScreen(*rect);
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUITooltipRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UITooltip>};
static const Zelvorn::StaticReset kUITooltipReset{Zelvorn::UITooltip::ResetForTests};

/*
 * Drives the panel for one selected tower: it shows the tower's data and turns button presses into
 * upgrades, a sale or targeting changes. UIControl reaches it through two hooks set in Awake; Show
 * stores the tower in sTower and fills the panel, and Hide clears both the tower and the `showing`
 * flag. Handlers fetch the tower through LiveTower and check `showing`, since a press or hover can
 * arrive after either has changed. Update watches for the tower's end, the end of its construction
 * and changes in what the player can pay. In touch mode currentIdx and selling remember which
 * button is armed, at most one at a time.
 */
#include "game/ui/UITowerSelect.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/building/SelectControl.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/ui/TowerNumbers.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UITooltip.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

#include <cmath>

namespace Zelvorn {

namespace {
// Indexed by the integer value of the tower's targetMode, so the order here must match that type.
// kTargetModeCount must equal the number of labels, as it bounds the lookup and wraps the mode
// button's cycle.
constexpr const char* kTargetModeLabels[] = {"Nearest To Goal", "Nearest", "Strongest", "Weakest", "Random"};
constexpr int kTargetModeCount = 5;

void WarnMissing(const char* what) {
    engine::Log::Warning(std::string("UITowerSelect: ") + what + " is not set");
}

// A tooltip placed at the top-right corner of the item, growing up and to the right.
glm::vec3 TooltipAnchor(engine::GameObject& butObj) {
    // Corner 2 of the item is paired with the pivot corner 0 that callers pass, so the two boxes
    // meet corner to corner. An object without a rectangle falls back to its transform position.
    auto* rt = butObj.GetComponent<engine::ui::RectTransform>();
    return rt ? UI::GetCorner(*rt, 2) : butObj.transform().position();
}
const glm::vec3 kTooltipOffset{0, 0.25f, 0};
} // namespace

// ---- set-up -------------------------------------------------------------------------------------

void UITowerSelect::Awake() {
    // A panel that does not get the instance stops here, before the base set-up and the hooks.
    // Start and Update make the same test, so it stays idle.
    if (!ClaimInstance(instance, *this, IfTaken::Warn)) return;
    UIScreen::Awake();
    UIControl::panels.showTowerPanel = [](UnitTower& t) { Show(t, false); };
    UIControl::panels.hideTowerPanel = [] { Hide(false); };
}

void UITowerSelect::OnDestroy() {
    UIScreen::OnDestroy();
    // Only the panel that held the instance clears the hooks; otherwise destroying a surplus panel
    // would cut off the one in use.
    if (!ReleaseInstance(instance, *this)) return;
    UIControl::panels.showTowerPanel = nullptr;
    UIControl::panels.hideTowerPanel = nullptr;
}

UITowerSelect::Tooltip UITowerSelect::SceneTooltip() {
    // The lambdas capture nothing and look up the UITooltip instance when called, so this table
    // can be built during static initialisation, before a scene exists.
    Tooltip t;
    t.showUpgrade = [](UnitTower& tower, int idx, const glm::vec3& pos, int pivot, const glm::vec3& offset) {
        UITooltip::ShowUpgrade(tower, idx, pos, pivot, offset);
    };
    t.showSell = [](UnitTower& tower, const glm::vec3& pos, int pivot, const glm::vec3& offset) {
        UITooltip::ShowSell(tower, pos, pivot, offset);
    };
    t.hide = [] { UITooltip::Hide(); };
    return t;
}

void UITowerSelect::ResetForTests() {
    instance.Reset();
    // A test may have replaced the entries, so the scene's own are put back along with clearing
    // the instance.
    tooltip = SceneTooltip();
}

// The wrapper of one of the panel's buttons; a button showing a cost needs its label.
UIButton UITowerSelect::InitButton(engine::GameObject* obj, const char* field, bool costLabel) const {
    // A null `field` means the absence was already reported: with no upgrade button in the scene,
    // Start warns for the first and stays quiet for the two clones it cannot make.
    if (!obj) {
        if (field) WarnMissing(field);
        return UIButton();
    }
    UIButton b(obj);
    if (!b.button) engine::Log::Warning("UITowerSelect: " + obj->name + " has no Button");
    if (costLabel && !b.label) engine::Log::Warning("UITowerSelect: " + obj->name + " has no child \"Text\"");
    return b;
}

void UITowerSelect::Start() {
    if (instance.get() != this) return;
    if (!lbTowerName) WarnMissing("lbTowerName");
    if (!lbTowerDesp) WarnMissing("lbTowerDesp");
    const bool touch = UIControl::InTouchMode();

    // The list gets its full size first, so a button's index stays its upgrade option even when
    // the object is missing. Code that runs before Start sees an empty list.
    upgradeButtons.assign(kUpgradeButtonCount, UIButton());
    for (int i = 0; i < kUpgradeButtonCount; ++i) {
        engine::GameObject* obj = upgradeButtonObj.get();
        // The scene's object serves as button 0; the clones for i = 1 and 2 are named BuildButton2
        // and BuildButton3.
        if (obj && i > 0) obj = UI::Clone(*obj, "BuildButton" + std::to_string(i + 1));
        UIButton& b = upgradeButtons[i] = InitButton(obj, i == 0 ? "upgradeButton" : nullptr, true);
        if (!obj) continue;
        b.OnClick([this, i] { OnUpgradeButton(i); });
        // Hover callbacks are left out in touch mode, where the first tap shows the tooltip
        // instead.
        if (!touch)
            b.SetCallback([this](engine::GameObject* o) { OnHoverUpgradeButton(*o); },
                          [this](engine::GameObject* o) { OnExitUpgradeButton(*o); });
        obj->transform().SetSiblingIndex(i);
    }

    buttonSell = InitButton(buttonSellObj.get(), "buttonSell", true);
    buttonSell.OnClick([this] { OnSellButton(); });
    if (!touch)
        buttonSell.SetCallback([this](engine::GameObject* o) { OnHoverSellButton(*o); },
                               [this](engine::GameObject* o) { OnExitSellButton(*o); });

    if (allowTargetModeSwitch) {
        buttonTargetMode = InitButton(buttonTargetModeObj.get(), "buttonTargetMode", true);
        buttonTargetMode.OnClick([this] { OnTargetModeButton(); });
    }
    if (allowTargetDirSwitch) {
        if (sliderTargetDir)
            sliderTargetDir->onValueChanged.AddListener([this](float v) { TargetDirSliderValueChange(v); });
        else
            WarnMissing("sliderTargetDir");
    }

    // shown before its set-up (the panel started inactive): fill the buttons made just now
    if (showing)
        UpdateDisplay();
    else
        gameObject().SetActive(false);
}

// ---- show and hide ------------------------------------------------------------------------------

void UITowerSelect::Show(UnitTower& tower, bool) {
    // The second parameter is not used: _Show decides between an instant change and a fade by
    // whether the panel is already active.
    if (UITowerSelect* p = instance.get())
        p->_Show(tower);
    else
        WarnNoScreen("UITowerSelect");
}

void UITowerSelect::Hide(bool instant) {
    // The tooltip is hidden even when there is no panel instance, so one opened from these buttons
    // does not stay behind.
    if (UITowerSelect::tooltip.hide) UITowerSelect::tooltip.hide();
    if (UITowerSelect* p = instance.get()) p->HidePanel(instant);
}

bool UITowerSelect::IsShowing() {
    UITowerSelect* p = instance.get();
    return p && p->showing;
}

void UITowerSelect::_Show(UnitTower& tower) {
    sTower = &tower;
    // An armed button belongs to the previous tower. Without this, a single tap after switching
    // towers could upgrade or sell the new one.
    if (UIControl::InTouchMode()) ClearArming();
    UpdateDisplay();
    showing = true;
    // Switching from one tower to another shows at once; otherwise the panel fades in.
    UIScreen::_Show(gameObject().activeSelf(), kFadeDuration);
}

void UITowerSelect::HidePanel(bool instant) {
    // The flag and the tower are cleared before the fade starts, so presses on buttons that are
    // still fading out are ignored.
    showing = false;
    sTower.Reset();
    if (gameObject().activeSelf()) UIScreen::_Hide(instant, kFadeDuration);
}

void UITowerSelect::ClearArming() {
    currentIdx = -1;
    selling = false;
    for (UIButton& b : upgradeButtons) b.SetHighlight(false);
    buttonSell.SetHighlight(false);
}

UnitTower* UITowerSelect::LiveTower() const {
    UnitTower* t = sTower.get();
    // A tower can be marked destroyed while its object still exists, so a non-null reference alone
    // is not enough.
    return t && !t->IsDestroyed() ? t : nullptr;
}

void UITowerSelect::Update() {
    if (instance.get() != this || !showing) return;
    UnitTower* t = LiveTower();
    if (!t) {
        // While construction is still running none of the three branches applies, and the buttons
        // stay hidden as UpdateDisplay left them.
        Hide(false);
    } else if (isConstructing && !t->InConstruction()) {
        isConstructing = false;
        UpdateButtons();
    } else if (!isConstructing) {
        DimUnaffordable(*t); // resources change while the panel is open
    }
}

// ---- filling ------------------------------------------------------------------------------------

const char* UITowerSelect::TargetModeLabel(int mode) {
    return mode >= 0 && mode < kTargetModeCount ? kTargetModeLabels[mode] : "";
}

std::string UITowerSelect::CostLabel(const std::vector<float>& cost) { return TowerNumbers::CostText(cost); }

void UITowerSelect::UpdateDisplay() {
    UnitTower* t = LiveTower();
    if (!t) return;
    std::string name = t->unitName;
    if (showTowerLevel) name += " lvl-" + std::to_string(t->GetDisplayLevel());
    if (lbTowerName) lbTowerName->text = name;
    if (lbTowerDesp) {
        const std::string numbers = TowerNumbers::StatsText(*t);
        lbTowerDesp->text = numbers.empty() || t->desp.empty() ? numbers + t->desp : numbers + "\n" + t->desp;
    }

    if (t->InConstruction()) {
        for (UIButton& b : upgradeButtons) b.SetActive(false);
        buttonSell.SetActive(false);
        // Update waits on this flag: once InConstruction turns false it calls UpdateButtons, which
        // brings the buttons back.
        isConstructing = true;
    } else {
        isConstructing = false;
        UpdateButtons();
    }

    if (targetModeObj) targetModeObj->SetActive(t->IsTurret() && allowTargetModeSwitch);
    UpdateTargetModeLabel();

    const bool dir = t->IsTurret() && t->UseDirectionalTargeting() && allowTargetDirSwitch;
    if (targetDirObj) targetDirObj->SetActive(dir);
    // Set without notifying, because when switching towers the panel is already showing and the
    // listener would write the value back to the tower and refresh the selection.
    if (dir && sliderTargetDir) sliderTargetDir->SetValueWithoutNotify(t->targetingDir);
    if (dir) UpdateTargetDirLabel();
}

void UITowerSelect::UpdateButtons() {
    UnitTower* t = LiveTower();
    if (!t) return;
    const int type = t->GetUpgradeType();
    const int count = t->GetUpgradeOptionCount();
    for (int i = 0; i < static_cast<int>(upgradeButtons.size()); ++i) {
        UIButton& b = upgradeButtons[i];
        // With two upgrade options the third button is hidden, and the first two appear only if
        // the tower is ready for that option.
        const bool shown = i < count && t->ReadyForUpgrade(i);
        b.SetActive(shown);
        if (!shown) continue;
        if (type == 1) {
            UnitTower* up = t->GetUpgradeTower(i);
            b.SetLabel(up ? CostLabel(up->GetCost(0)) : "0");
            if (b.image) {
                b.image->sprite = up ? up->icon : std::string();
                b.image->SetEnabled(true);
            }
            if (b.image2) b.image2->SetEnabled(false);
            // Only the tower count limit disables the button. A lack of resources just dims the
            // cost, so the press still reaches OnUpgradeButton and its message.
            b.SetInteractable(!up || TowerManager::CheckTowerCounterLimit(up->GetTypeID(), up->limitInScene));
        } else {
            b.SetLabel(CostLabel(t->GetUpgradeCost(0)));
            if (b.image) b.image->SetEnabled(false);
            if (b.image2) b.image2->SetEnabled(true);
            b.SetInteractable(true);
        }
    }
    buttonSell.SetLabel(CostLabel(t->GetSellValue()));
    buttonSell.SetActive(!t->disableSelling);
    // Runs last because it skips inactive buttons and therefore needs the active states set above.
    DimUnaffordable(*t);
}

// An upgrade the player cannot pay for keeps its button (pressing it says why) with its cost dimmed.
void UITowerSelect::DimUnaffordable(UnitTower& t) {
    for (int i = 0; i < static_cast<int>(upgradeButtons.size()); ++i) {
        UIButton& b = upgradeButtons[i];
        if (!b.label || !b.IsActive()) continue;
        // Alpha is written both ways on each pass, so a dimmed cost returns to full strength as
        // soon as the player can pay.
        b.label->color.a = RscManager::HasSufficientRsc(t.GetUpgradeCost(i)) ? 1.0f : kDimmedAlpha;
    }
}

void UITowerSelect::UpdateTargetModeLabel() {
    if (UnitTower* t = LiveTower())
        buttonTargetMode.SetLabel(TargetModeLabel(static_cast<int>(t->targetMode)));
}

void UITowerSelect::UpdateTargetDirLabel() {
    if (!lbTargetDir) return;
    UnitTower* t = LiveTower();
    // Rounds to a whole number, under the default rounding mode with halves going to the even
    // neighbour: 44.5 shows 44 and 45.5 shows 46. The integer cast keeps to_string from adding
    // decimals.
    lbTargetDir->text = t ? std::to_string(static_cast<long long>(std::nearbyint(t->targetingDir))) : "";
}

// ---- buttons ------------------------------------------------------------------------------------

void UITowerSelect::OnUpgradeButton(int idx) {
    // a hidden (or missing) button offers nothing, whoever calls its handler
    if (!showing || idx < 0 || idx >= static_cast<int>(upgradeButtons.size())) return;
    if (!upgradeButtons[idx].IsActive()) return;
    UnitTower* t = LiveTower();
    if (!t) return Hide(false);

    if (UIControl::InTouchMode()) {
        // From currentIdx -1, a tap on button 1 arms it and returns; a tap on button 2 then moves
        // the highlight there; a second tap on button 2 disarms it and goes on to the purchase
        // below. Arming an upgrade also disarms the sell button.
        if (idx != currentIdx) {
            if (currentIdx >= 0) upgradeButtons[currentIdx].SetHighlight(false);
            upgradeButtons[idx].SetHighlight(true);
            currentIdx = idx;
            if (tooltip.showUpgrade && upgradeButtons[idx].rootObj)
                tooltip.showUpgrade(*t, idx, TooltipAnchor(*upgradeButtons[idx].rootObj), 0, kTooltipOffset);
            selling = false;
            buttonSell.SetHighlight(false);
            return;
        }
        upgradeButtons[idx].SetHighlight(false);
        currentIdx = -1;
    }

    if (t->GetUpgradeType() != 0) {
        UnitTower* up = t->GetUpgradeTower(idx);
        if (!up) return;
        // Tested again at the press, since UpdateButtons set the button's state when the panel was
        // filled and Update does not renew it as other towers are built.
        if (!TowerManager::CheckTowerCounterLimit(up->GetTypeID(), up->limitInScene)) {
            GameControl::InvalidAction("Tower Limit Reached");
            return;
        }
    }

    if (RscManager::HasSufficientRsc(t->GetUpgradeCost(idx))) {
        // The tower pointer is not used after Upgrade, which may replace the tower; the selection
        // and the panel are dropped straight away.
        t->Upgrade(idx);
        SelectControl::ClearUnit();
        Hide(false);
    } else {
        GameControl::InvalidAction("Insufficient Resources");
    }
    if (tooltip.hide) tooltip.hide();
}

void UITowerSelect::OnSellButton() {
    if (!showing || !buttonSell.IsActive()) return;
    UnitTower* t = LiveTower();
    if (!t) return Hide(false);

    if (UIControl::InTouchMode()) {
        if (!selling) {
            buttonSell.SetHighlight(true);
            selling = true;
            if (tooltip.showSell && buttonSell.rootObj)
                tooltip.showSell(*t, TooltipAnchor(*buttonSell.rootObj), 0, kTooltipOffset);
            // Arming the sale disarms an armed upgrade. The -1 test matters because currentIdx is
            // used as an index.
            if (currentIdx >= 0) upgradeButtons[currentIdx].SetHighlight(false);
            currentIdx = -1;
            return;
        }
        buttonSell.SetHighlight(false);
        selling = false;
    }

    // The tooltip goes first and the tower pointer is not touched after Sell, because the tower
    // may be gone by then.
    if (tooltip.hide) tooltip.hide();
    t->Sell();
    SelectControl::ClearUnit();
    Hide(false);
}

void UITowerSelect::OnHoverUpgradeButton(engine::GameObject& butObj) {
    UnitTower* t = LiveTower();
    if (!t || !showing || !tooltip.showUpgrade) return;
    // The callback delivers the object and not its position, so the index is found by comparing
    // root objects; an object that matches none counts as option 0.
    int idx = 0;
    for (int i = 0; i < static_cast<int>(upgradeButtons.size()); ++i)
        if (upgradeButtons[i].rootObj == &butObj) idx = i;
    tooltip.showUpgrade(*t, idx, TooltipAnchor(butObj), 0, kTooltipOffset);
}

void UITowerSelect::OnExitUpgradeButton(engine::GameObject&) {
    if (tooltip.hide) tooltip.hide();
}

void UITowerSelect::OnHoverSellButton(engine::GameObject& butObj) {
    UnitTower* t = LiveTower();
    if (t && showing && tooltip.showSell) tooltip.showSell(*t, TooltipAnchor(butObj), 0, kTooltipOffset);
}

void UITowerSelect::OnExitSellButton(engine::GameObject&) {
    if (tooltip.hide) tooltip.hide();
}

void UITowerSelect::OnTargetModeButton() {
    UnitTower* t = LiveTower();
    if (!t || !showing) return;
    // Steps through the labels in order and wraps: mode 4 gives (4 + 1) % 5 = 0, so "Random" is
    // followed by "Nearest To Goal".
    const int next = (static_cast<int>(t->targetMode) + 1) % kTargetModeCount;
    t->targetMode = static_cast<decltype(t->targetMode)>(next);
    UpdateTargetModeLabel();
}

void UITowerSelect::TargetDirSliderValueChange(float value) {
    UnitTower* t = LiveTower();
    if (!t || !showing) return;
    // The tower is written before the label, because UpdateTargetDirLabel reads the direction back
    // from the tower and not from the slider.
    t->targetingDir = value;
    UpdateTargetDirLabel();
    SelectControl::RefreshUnit();
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUITowerSelectRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UITowerSelect>};
static const Zelvorn::StaticReset kUITowerSelectReset{Zelvorn::UITowerSelect::ResetForTests};

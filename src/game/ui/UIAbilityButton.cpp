/*
 * Runs the ability bar, where a button's index is also its ability's place in the ability
 * manager's list. Start builds the buttons from that list and NewAbility appends later ones. A
 * press either activates the ability at once or leaves it waiting for a target in UIControl, and
 * the activation event then brings the bar back to rest. Update polls the abilities for cooldown,
 * uses and affordability. Other code reaches the bar through the static instance and the callbacks
 * it installs in UIControl::panels.
 */
#include "game/ui/UIAbilityButton.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/building/SelectControl.hpp"
#include "game/building/TowerManager.hpp"
#include "game/camera_audio/CameraControl.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UITooltip.hpp"
#include "game/ui/UITowerSelect.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

#include <cmath>
#include <cstdio>

namespace Zelvorn {

namespace {

void SetShown(const engine::Ref<engine::ui::Image>& image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}

} // namespace

// Zero, negative and non-finite times give 0; the finite test matters because converting NaN or
// infinity to long is undefined. The fraction is dropped, so 0.9 s already counts as 0.
long UIAbilityButton::CooldownWholeSeconds(float seconds) {
    return seconds > 0 && std::isfinite(seconds) ? static_cast<long>(std::floor(seconds)) : 0;
}

std::string UIAbilityButton::CooldownText(float seconds) {
    const long total = CooldownWholeSeconds(seconds);
    char buf[32];
    // Seconds are padded to two digits and minutes do not roll over into hours: 125.9 gives 125,
    // so "2:05", and 3600 gives "60:00".
    std::snprintf(buf, sizeof buf, "%ld:%02ld", total / 60, total % 60);
    return buf;
}

void UIAbilityButton::Awake() {
    UIScreen::Awake();
    // A second bar that fails to claim the instance stops here, so it cannot overwrite the
    // callbacks of the first. The callbacks go through static functions that look the instance up
    // on each call.
    if (!ClaimInstance(instance, *this, IfTaken::Warn)) return;
    UIControl::panels.clearAbilityButtons = [] { ClearSelect(); };
    UIControl::panels.newAbility = [](Ability& a) { NewAbility(a); };
}

void UIAbilityButton::OnDestroy() {
    UIScreen::OnDestroy();
    // Only the bar that held the instance empties the slots. A duplicate being destroyed must
    // leave the live bar's callbacks in place.
    if (!ReleaseInstance(instance, *this)) return;
    UIControl::panels.clearAbilityButtons = nullptr;
    UIControl::panels.newAbility = nullptr;
}

void UIAbilityButton::Start() {
    if (instance.get() != this) return;
    // Returning here leaves started_ false, which also turns off Update and NewAbility.
    if (!UIControl::instance) { // the target modes live there
        engine::Log::Warning("UIAbilityButton: no UIControl in the scene, no ability buttons");
        _Hide(true, 0);
        return;
    }
    started_ = true;
    if (!AbilityManager::IsEnabled()) {
        _Hide(true, 0);
        return;
    }
    // The template is switched off and AddButton switches each copy on.
    if (engine::GameObject* prefab = buttonPrefab.get()) {
        prefab->SetActive(false);
        // the icon, the use limit, the cooldown overlay and its time
        UI::WarnMissingChildren(*prefab, {"Image", "Text", "ImageAlt", "CooldownTime"}, "UIAbilityButton");
    } else {
        engine::Log::Warning("UIAbilityButton: no buttonPrefab, no ability buttons");
    }
    // The list position becomes the button index, which presses, tooltips and Update later use to
    // find the ability again.
    if (std::vector<Ability>* list = AbilityManager::GetAbilityList())
        for (std::size_t i = 0; i < list->size(); ++i) AddButton(static_cast<int>(i), (*list)[i]);

    if (engine::GameObject* clear = buttonClearSelectObj.get()) {
        buttonClearSelect = UIButton(clear);
        // The listener captures a Ref and tests it when clicked, so a click after the bar is gone
        // does nothing.
        engine::Ref<UIAbilityButton> self = this;
        if (buttonClearSelect.button)
            buttonClearSelect.button->onClick.AddListener([self] {
                if (UIAbilityButton* b = self.get()) b->OnClearSelectButton();
            });
        ShowClearButton(false);
    }
    _Show(true, 0);
}

void UIAbilityButton::OnEnable() {
    Zelvorn::onActivateAbilityE.Add(this, &UIAbilityButton::OnActivateAbility);
}

void UIAbilityButton::OnDisable() {
    Zelvorn::onActivateAbilityE.Remove(this, &UIAbilityButton::OnActivateAbility);
}

// Appends one entry to each of abilityButtons, cooldownSlider and cooldownText, which must stay
// the same length because they share an index. Without a template it returns before touching any
// of them.
void UIAbilityButton::AddButton(int idx, const Ability& ability) {
    engine::GameObject* prefab = buttonPrefab.get();
    if (!prefab) return;
    UIButton button = UIButton::Clone(*prefab, "Button" + std::to_string(idx));
    button.SetActive(true);
    button.SetImage(ability.icon);
    button.SetLabel(ability.GetUseLimitText());
    if (button.label2) button.label2->text = ability.name;
    button.SetHighlight(false);
    SetShown(button.image2, false);

    // The input modes are read once, while the button is made. Changing a mode later does not
    // rewire buttons that already exist.
    const bool touch = UIControl::InTouchMode();
    const bool dragTarget = UIControl::UseDragNDropTgtMode();
    engine::Ref<UIAbilityButton> self = this;
    auto press = [self, idx] {
        if (UIAbilityButton* b = self.get()) b->OnAbilityButton(idx);
    };
    // With touch and drag targeting the ability reacts to the finger going down, so the same
    // movement can carry on to the target. Otherwise it waits for a full click.
    if (touch && dragTarget)
        button.SetClickCallback([press](engine::GameObject*) { press(); }, nullptr);
    else if (button.button)
        button.button->onClick.AddListener(press);
    // Touch without drag targeting gets no hover handlers; there OnAbilityButton shows the tooltip
    // on the tap.
    if (!(touch && !dragTarget))
        button.SetCallback(
            [self](engine::GameObject* o) {
                if (UIAbilityButton* b = self.get()) b->OnHoverAbilityButton(o);
            },
            [self](engine::GameObject* o) {
                if (UIAbilityButton* b = self.get()) b->OnExitAbilityButton(o);
            });

    engine::ui::Slider* slider = nullptr;
    const auto& children = button.rootObj->transform().children();
    // The slider is found by position, as the template's first child, not by name. Reordering the
    // template's children would lose it.
    if (!children.empty()) slider = children.front()->gameObject().GetComponent<engine::ui::Slider>();
    // A missing slider or time text is still pushed, as an empty entry, so that later buttons keep
    // their index. Update tests for it.
    cooldownSlider.push_back(slider);
    engine::ui::Text* text = ChildComponent<engine::ui::Text>(*button.rootObj, "CooldownTime");
    if (text) text->gameObject().SetActive(false);
    cooldownText.push_back(text);
    abilityButtons.push_back(button);
}

// The new button takes the next free index, so the ability must have been added at the end of the
// manager's list.
void UIAbilityButton::NewAbility(Ability& ability) {
    UIAbilityButton* b = instance.get();
    if (!b || !b->started_) return; // the first frame builds the whole list
    b->AddButton(static_cast<int>(b->abilityButtons.size()), ability);
}

// Out-of-range indices are ignored, which lets callers pass the "none" value of -1 without testing
// it first.
void UIAbilityButton::SetHighlight(int idx, bool flag) {
    if (idx >= 0 && idx < static_cast<int>(abilityButtons.size()))
        abilityButtons[static_cast<std::size_t>(idx)].SetHighlight(flag);
}

void UIAbilityButton::ShowClearButton(bool shown) { buttonClearSelect.SetActive(shown); }

void UIAbilityButton::ShowTooltip(int idx) {
    const Ability* ability = AbilityManager::GetAbility(idx);
    // The manager can know more abilities than there are buttons, for instance when the template
    // is missing, so the index is checked against the buttons too.
    if (!ability || idx >= static_cast<int>(abilityButtons.size())) return;
    if (auto* rect = abilityButtons[static_cast<std::size_t>(idx)].rectT.get())
        // the bar sits at the top right: the tooltip hangs below the button, its right edges flush
        UITooltip::Show(*ability, UI::GetCorner(*rect, 3), 2, glm::vec3(0.0f));
}

// ---- pointer ----

void UIAbilityButton::OnAbilityButton(int idx) {
    // Whatever else was selected gives way first: a tower being dragged, a selected unit and the
    // tower panel. This happens even if the press is refused further down.
    if (UIControl::UseDragNDropMode()) TowerManager::ExitDragNDropPhase();
    SelectControl::ClearUnit();
    UITowerSelect::Hide(false);
    SetHighlight(pendingTgtSelectIdx, false);
    pendingTgtSelectIdx = -1;

    const bool touch = UIControl::InTouchMode();
    // a second press on the ability waiting for its target cancels it
    if (AbilityManager::GetPendingTargetAbilityIndex() == idx || UIControl::GetPendingAbilityIdx() == idx) {
        // Cancelling undoes what starting the selection did: highlight, selected ability, clear
        // button and the camera's cursor scrolling. It returns before the ready check, so a
        // waiting ability can be cancelled whatever its status.
        SetHighlight(idx, false);
        UIControl::ClearSelectedAbility();
        ShowClearButton(false);
        CameraControl::EnableScrollCursorDrag();
        if (touch) UITooltip::Hide();
        return;
    }

    // On touch an ability without a target takes two taps. Tapping 2, then 3, then 3 again
    // highlights 2, moves the highlight to 3, and only the last tap goes on to use ability 3.
    if (touch && !AbilityManager::RequireTargetSelection(idx)) {
        if (touchModeButtonIdx != idx) {
            SetHighlight(touchModeButtonIdx, false);
            touchModeButtonIdx = idx;
            SetHighlight(idx, true);
            ShowTooltip(idx);
            return;
        }
        SetHighlight(idx, false);
        touchModeButtonIdx = -1;
    }

    // Checked after the touch step, so a first tap still explains an ability that is not ready
    // yet.
    const Ability::_Status status = AbilityManager::IsReady(idx);
    if (status != Ability::_Status::Ready) {
        GameControl::InvalidAction(Ability::RefusalText(status));
        return;
    }
    if (AbilityManager::RequireTargetSelection(idx)) {
        // a touch selection of another ability gives way
        SetHighlight(touchModeButtonIdx, false);
        touchModeButtonIdx = -1;
        UIControl::SelectAbility(idx);
        SetHighlight(idx, true);
        // Remembered so that OnExitAbilityButton keeps the tooltip and the next press can drop
        // this highlight.
        pendingTgtSelectIdx = idx;
        ShowClearButton(true);
        // Cursor scrolling stays off while the player aims. Cancelling by a second press,
        // activation and the untargeted branch of _ClearSelect turn it back on.
        CameraControl::DisableScrollCursorDrag();
        if (touch) ShowTooltip(idx);
        return;
    }
    // No target is needed here, so the position is just a zero placeholder. The label is reread
    // afterwards because the use may have lowered the count.
    AbilityManager::ActivateAbility(idx, glm::vec3(0.0f));
    if (const Ability* a = AbilityManager::GetAbility(idx))
        abilityButtons[static_cast<std::size_t>(idx)].SetLabel(a->GetUseLimitText());
}

void UIAbilityButton::OnHoverAbilityButton(engine::GameObject* butObj) {
    for (std::size_t i = 0; i < abilityButtons.size(); ++i)
        if (abilityButtons[i].rootObj.get() == butObj) ShowTooltip(static_cast<int>(i));
}

void UIAbilityButton::OnExitAbilityButton(engine::GameObject* butObj) {
    // The pointer has to leave the button to reach a target, so the tooltip of the waiting ability
    // stays up.
    const bool waiting =
        pendingTgtSelectIdx >= 0 && pendingTgtSelectIdx < static_cast<int>(abilityButtons.size()) &&
        abilityButtons[static_cast<std::size_t>(pendingTgtSelectIdx)].rootObj.get() == butObj;
    if (!waiting) UITooltip::Hide();
}

void UIAbilityButton::OnActivateAbility(Ability& ability) {
    // The ability's instanceID serves as the button index here. Being driven by the event, this
    // also covers activations that did not start with a press on the bar.
    const int idx = ability.instanceID;
    if (idx >= 0 && idx < static_cast<int>(abilityButtons.size())) {
        UIButton& b = abilityButtons[static_cast<std::size_t>(idx)];
        b.SetLabel(ability.GetUseLimitText());
        // Shows the overlay at once. Update takes it away again if the ability is neither on
        // cooldown nor used up.
        SetShown(b.image2, true);
        b.SetHighlight(false);
    }
    UITooltip::Hide();
    ShowClearButton(false);
    pendingTgtSelectIdx = -1;
    CameraControl::EnableScrollCursorDrag();
}

void UIAbilityButton::OnClearSelectButton() { _ClearSelect(); }

void UIAbilityButton::ClearSelect() {
    if (UIAbilityButton* b = instance.get()) b->_ClearSelect();
}

void UIAbilityButton::_ClearSelect() {
    if (!AbilityManager::IsEnabled()) return;
    if (touchModeButtonIdx >= 0) {
        SetHighlight(touchModeButtonIdx, false);
        touchModeButtonIdx = -1;
    } else {
        CameraControl::EnableScrollCursorDrag();
        UIControl::ClearSelectedAbility();
        // Clears the highlight on every button rather than trusting the stored index.
        for (UIButton& b : abilityButtons) b.SetHighlight(false);
        pendingTgtSelectIdx = -1;
    }
    ShowClearButton(false);
    UITooltip::Hide();
}

// ---- per frame ----

void UIAbilityButton::Update() {
    if (!started_ || instance.get() != this) return;
    std::vector<Ability>* list = AbilityManager::GetAbilityList();
    if (!list) return;
    // Entries for new buttons start at -1, which no cooldown yields, so their first text is always
    // written. Existing entries keep their value.
    shownCooldownSeconds_.resize(abilityButtons.size(), -1);
    for (std::size_t i = 0; i < abilityButtons.size() && i < list->size(); ++i) {
        const Ability& a = (*list)[i];
        UIButton& b = abilityButtons[i];
        engine::ui::Slider* slider = i < cooldownSlider.size() ? cooldownSlider[i].get() : nullptr;
        engine::ui::Text* text = i < cooldownText.size() ? cooldownText[i].get() : nullptr;
        if (a.OnCooldown()) {
            SetShown(b.image2, true);
            if (slider) slider->SetValue(a.GetCDRatio());
            if (text) {
                text->gameObject().SetActive(true);
                const long seconds = CooldownWholeSeconds(a.currentCD);
                // Going from 12.9 to 12.1 keeps 12 and formats nothing; 11.9 then writes "0:11".
                // An empty text is refilled even if the second has not changed.
                if (seconds != shownCooldownSeconds_[i] || text->text.empty()) {
                    text->text = CooldownText(a.currentCD);
                    shownCooldownSeconds_[i] = seconds;
                }
            }
        } else {
            if (slider && slider->value() <= 1) slider->SetValue(1);
            // An ability with no uses left keeps its overlay after the cooldown ends.
            SetShown(b.image2, a.UseLimitReached());
            if (text) text->gameObject().SetActive(false);
        }
        if (b.image)
            b.image->color.a = a.IsReady() == Ability::_Status::InsufficientRsc ? kDimmedAlpha : 1.0f;
        // uses can change without an activation (a resumed level restores them)
        if (b.label && b.label->text != a.GetUseLimitText()) b.label->text = a.GetUseLimitText();
    }
}

} // namespace Zelvorn

// Built during static initialisation, so the component is registered without any explicit call.
static const Zelvorn::GameRegistration kUIAbilityButtonRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIAbilityButton>};
static const Zelvorn::StaticReset kUIAbilityButtonReset{Zelvorn::UIAbilityButton::ResetForTests};

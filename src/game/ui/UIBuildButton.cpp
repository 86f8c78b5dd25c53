/*
 * Builds a button per buildable tower and turns clicks, taps and number keys into tower placement.
 * What button i stands for depends on the mode, so the other methods ask TowerAt: it reads the
 * stored build point's list in point-and-build and the level's list otherwise. In point-and-build,
 * Show stores the build point, refits the buttons to its towers and refreshes their state, and
 * OnBuildButton builds there and hides the panel. In drag-and-drop, OnBuildButton starts a drag
 * instead. Start must have finished before Show, Hide, NewBuildable and ReplaceBuildable have any
 * effect.
 */
#include "game/ui/UIBuildButton.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/building/SelectControl.hpp"
#include "game/building/SelectInfo.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/ui/TowerNumbers.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIAbilityButton.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UIPieLayout.hpp"
#include "game/ui/UITooltip.hpp"
#include "game/ui/UITowerSelect.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

namespace Zelvorn {

namespace {

// The index of the button whose root is `obj`; -1 for none, so a stray object shows nothing.
int ButtonIndex(const engine::GameObject* obj, const std::vector<UIButton>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].rootObj.get() == obj) return static_cast<int>(i);
    return -1;
}

// Looks at direct children only and stops at the first with this exact name. The result is null if
// there is none.
engine::ui::Image* ChildImage(engine::GameObject& root, const std::string& name) {
    for (engine::Transform* child : root.transform().children())
        if (child->gameObject().name == name) return child->gameObject().GetComponent<engine::ui::Image>();
    return nullptr;
}

} // namespace

void UIBuildButton::Awake() {
    UIScreen::Awake();
    // The panel callbacks belong to the bar that claims the instance; a duplicate leaves them
    // untouched.
    if (!ClaimInstance(instance, *this, IfTaken::Warn)) return;
    UIControl::panels.showBuildButtons = [](const SelectInfo& info) { Show(info, false); };
    UIControl::panels.hideBuildButtons = [] { Hide(false); };
    UIControl::panels.buildButtonsActive = [] { return IsActive(); };
    UIControl::panels.newBuildable = [](UnitTower& t) { NewBuildable(t); };
    UIControl::panels.replaceBuildable = [](int idx, UnitTower& t) { ReplaceBuildable(idx, t); };
}

void UIBuildButton::OnDestroy() {
    UIScreen::OnDestroy();
    // Emptied only by the holder, so that callers do not reach a bar that is gone and a
    // duplicate's end does not cut off the live one.
    if (!ReleaseInstance(instance, *this)) return;
    UIControl::panels.showBuildButtons = nullptr;
    UIControl::panels.hideBuildButtons = nullptr;
    UIControl::panels.buildButtonsActive = nullptr;
    UIControl::panels.newBuildable = nullptr;
    UIControl::panels.replaceBuildable = nullptr;
}

void UIBuildButton::Start() {
    if (instance.get() != this) return;
    // started_ stays false on this path, so the panel callbacks installed in Awake find a bar that
    // ignores requests to show or add buttons.
    if (!UIControl::instance) { // the build modes live there
        engine::Log::Warning("UIBuildButton: no UIControl in the scene, no build buttons");
        _Hide(true, 0);
        return;
    }
    started_ = true;
    if (engine::GameObject* prefab = buttonPrefab.get()) {
        prefab->SetActive(false);
        // the icon, the cost and the lock marker: without them a button says nothing but its colour
        UI::WarnMissingChildren(*prefab, {"Image", "Text", "Lock"}, "UIBuildButton");
    } else {
        engine::Log::Warning("UIBuildButton: no buttonPrefab, no build buttons");
    }
    buildButtons.clear();
    lockImages.clear();
    buildableList.clear();
    // This is a copy. Later changes to the manager's list arrive through NewBuildable and
    // ReplaceBuildable.
    if (auto* list = TowerManager::GetBuildableList()) buildableList = *list;
    for (std::size_t i = 0; i < buildableList.size(); ++i)
        AddButton(static_cast<int>(i), buildableList[i].get());

    // Point-and-build waits hidden until Show names a build point. The drag-and-drop bar appears
    // now, so its button states are worked out before it is shown.
    if (UIControl::UsePointNBuildMode()) {
        _Hide(true, 0);
    } else {
        UpdateBuildButtonStatus();
        _Show(true, 0);
    }
}

void UIBuildButton::OnEnable() {
    Zelvorn::onRscChangedE.Add(this, &UIBuildButton::OnRscChanged);
    Zelvorn::onNewTowerE.Add(this, &UIBuildButton::OnNewTower);
}

void UIBuildButton::OnDisable() {
    Zelvorn::onRscChangedE.Remove(this, &UIBuildButton::OnRscChanged);
    Zelvorn::onNewTowerE.Remove(this, &UIBuildButton::OnNewTower);
}

// ---- buttons ----

void UIBuildButton::AddButton(int idx, UnitTower* tower) {
    engine::GameObject* prefab = buttonPrefab.get();
    if (!prefab) return;
    UIButton button = UIButton::Clone(*prefab, "Button" + std::to_string(idx));
    button.SetActive(true);
    // Stored before the SetButtonTower call below, which ignores an index that is not in
    // buildButtons yet.
    buildButtons.push_back(button);
    // An empty entry is pushed when the template has no "Lock" child, keeping lockImages in step
    // with buildButtons.
    lockImages.push_back(ChildImage(*button.rootObj, "Lock"));

    const bool touch = UIControl::InTouchMode();
    const bool dragNDrop = UIControl::UseDragNDropMode();
    engine::Ref<UIBuildButton> self = this;
    // Captures the index and not the tower, so Show and ReplaceBuildable can give the button
    // another tower without rewiring it.
    auto press = [self, idx] {
        if (UIBuildButton* b = self.get()) b->OnBuildButton(idx);
    };
    if (dragNDrop) {
        // the drag begins with the press, by finger or mouse, not with a release on the button
        button.SetClickCallback([press](engine::GameObject*) { press(); }, nullptr);
    } else if (button.button) {
        button.button->onClick.AddListener(press);
    }
    // Touch in point-and-build has no hover handlers; there the first tap calls OnHoverBuildButton
    // itself.
    if (!(touch && !dragNDrop))
        button.SetCallback(
            [self](engine::GameObject* o) {
                if (UIBuildButton* b = self.get()) b->OnHoverBuildButton(o);
            },
            [self](engine::GameObject* o) {
                if (UIBuildButton* b = self.get()) b->OnExitBuildButton(o);
            });
    SetButtonTower(idx, tower);
}

void UIBuildButton::SetButtonTower(int idx, UnitTower* tower) {
    // A null tower leaves the old icon and cost in place. Show passes null for surplus buttons,
    // which it has just switched off.
    if (idx < 0 || idx >= static_cast<int>(buildButtons.size()) || !tower) return;
    UIButton& b = buildButtons[static_cast<std::size_t>(idx)];
    if (b.image) {
        b.image->sprite = tower->icon;
        // With no icon the image is disabled, so it does not draw as a blank block.
        b.image->SetEnabled(!tower->icon.empty());
    }
    b.SetLabel(TowerNumbers::CostText(tower->GetCost(-1))); // every resource, as the panel shows
}

UnitTower* UIBuildButton::TowerAt(int idx) const {
    // Tested before the cast, which would turn -1 into a huge index. ButtonIndex returns -1 for an
    // unknown object, and this makes that come out as no tower.
    if (idx < 0) return nullptr;
    const auto i = static_cast<std::size_t>(idx);
    if (UIControl::UsePointNBuildMode()) {
        if (!sInfo || i >= sInfo->buildableList.size()) return nullptr;
        return sInfo->buildableList[i].get();
    }
    return i < buildableList.size() ? buildableList[i].get() : nullptr;
}

void UIBuildButton::NewBuildable(UnitTower& tower) {
    UIBuildButton* b = instance.get();
    if (!b || !b->started_) return; // the first frame builds the whole list
    // The index is taken before AddButton grows the list, and the level's list is copied before
    // the status update, which looks the new tower up through TowerAt.
    const int idx = static_cast<int>(b->buildButtons.size());
    if (auto* list = TowerManager::GetBuildableList()) b->buildableList = *list;
    b->AddButton(idx, &tower);
    b->UpdateBuildButtonStatus();
}

void UIBuildButton::ReplaceBuildable(int idx, UnitTower& tower) {
    UIBuildButton* b = instance.get();
    if (!b || !b->started_ || idx < 0) return;
    const auto i = static_cast<std::size_t>(idx);
    // The slot keeps its index, so the button's handlers stay valid; just the list entry, icon,
    // cost and state change.
    if (i < b->buildableList.size()) b->buildableList[i] = &tower;
    b->SetButtonTower(idx, &tower);
    b->UpdateBuildButtonStatus();
}

void UIBuildButton::UpdateBuildButtonStatus() {
    const bool dragNDrop = UIControl::UseDragNDropMode();
    for (std::size_t i = 0; i < buildButtons.size(); ++i) {
        UnitTower* tower = TowerAt(static_cast<int>(i));
        if (!tower) continue;
        const bool affordable = RscManager::HasSufficientRsc(tower->GetCost(-1));
        const bool greyed = TowerManager::IsTowerGreyedOut(tower->prefabID);
        // The limit on towers in the scene is looked at only in drag-and-drop; in point-and-build
        // this is always true.
        const bool underLimit =
            !dragNDrop || TowerManager::CheckTowerCounterLimit(tower->GetTypeID(), tower->limitInScene);
        UIButton& b = buildButtons[i];
        // Any of the three reasons disables the button, but they look different: too expensive
        // dims the cost, greyed out shows the lock. A tower that is merely too expensive is
        // therefore disabled with a dimmed cost and no lock.
        if (b.button) b.button->interactable = affordable && underLimit && !greyed;
        if (b.label) b.label->color.a = affordable ? 1.0f : kDimmedCostAlpha;
        if (engine::ui::Image* lock = i < lockImages.size() ? lockImages[i].get() : nullptr)
            lock->gameObject().SetActive(greyed);
    }
}

void UIBuildButton::OnRscChanged(const std::vector<int>&) {
    // A hidden point-and-build panel is skipped, since Show refreshes the states when it opens.
    if (started_ && (UIControl::UseDragNDropMode() || IsActive())) UpdateBuildButtonStatus();
}

void UIBuildButton::OnNewTower(UnitTower*) {
    // A new tower changes the counter limit, which matters here only in drag-and-drop.
    if (started_ && UIControl::UseDragNDropMode()) UpdateBuildButtonStatus();
}

// ---- show and hide ----

void UIBuildButton::Show(const SelectInfo& info, bool) {
    UIBuildButton* b = instance.get();
    if (!b || !b->started_) return;
    // OnBuildButton compares against this frame to ignore the press that opened the panel.
    b->showFrame = engine::Time::frameCount;
    // A private copy, so the build point stays usable after the caller's SelectInfo is gone.
    b->sInfo = std::make_shared<SelectInfo>(info);
    b->ClearTouchSelection();
    // The existing buttons are reused by position. With five buttons and three towers, 0 to 2 take
    // the towers and 3 and 4 are switched off; towers beyond the last button are not offered.
    for (std::size_t i = 0; i < b->buildButtons.size(); ++i) {
        UnitTower* tower = i < info.buildableList.size() ? info.buildableList[i].get() : nullptr;
        b->buildButtons[i].SetActive(tower != nullptr);
        b->SetButtonTower(static_cast<int>(i), tower);
    }
    b->UpdateBuildButtonStatus();
    // The row layout has to be off for the pie, or it would move the buttons back into a row.
    if (b->buttonLayoutGroup) b->buttonLayoutGroup->SetEnabled(!UIControl::UsePieMenuForBuild());
    b->_Show(false, kFadeDuration);
    // Placed now rather than at the next Update, so the pie does not first appear at the previous
    // build point.
    if (UIControl::UsePieMenuForBuild()) b->PlacePieButtons();
}

void UIBuildButton::Hide(bool) {
    UIBuildButton* b = instance.get();
    // A call while the panel is already hidden ends here, so it cannot take away a tooltip that
    // something else is showing.
    if (!b || !b->started_ || !IsActive()) return;
    if (UIControl::UsePointNBuildMode()) TowerManager::HideSampleTower();
    // a touch selection showed the tooltip, and no pointer exit will take it away
    if (b->touchModeButtonIdx >= 0) UITooltip::Hide();
    b->ClearTouchSelection();
    b->_Hide(true, 0);
}

bool UIBuildButton::IsActive() {
    UIBuildButton* b = instance.get();
    // Reads the panel's own active flag; an inactive parent is not considered.
    return b && b->gameObject().activeSelf();
}

void UIBuildButton::ClearTouchSelection() {
    if (touchModeButtonIdx >= 0 && touchModeButtonIdx < static_cast<int>(buildButtons.size()))
        buildButtons[static_cast<std::size_t>(touchModeButtonIdx)].SetHighlight(false);
    touchModeButtonIdx = -1;
}

// ---- pointer ----

void UIBuildButton::OnHoverBuildButton(engine::GameObject* butObj) {
    const int idx = ButtonIndex(butObj, buildButtons);
    // A tower found here also proves that idx is a valid button index, which the lookup below
    // relies on.
    UnitTower* tower = TowerAt(idx);
    if (!tower) return;
    const bool pointNBuild = UIControl::UsePointNBuildMode();
    if (pointNBuild && UIControl::UsePieMenuForBuild()) {
        UITooltip::Show(*tower);
    } else if (auto* rect = buildButtons[static_cast<std::size_t>(idx)].rectT.get()) {
        UITooltip::Show(*tower, UI::GetCorner(*rect, 1), 0, glm::vec3(0, 0.25f, 0));
    }
    // Previews the tower on the build point. OnExitBuildButton and Hide remove the preview.
    if (pointNBuild && sInfo) TowerManager::ShowSampleTower(tower->prefabID, *sInfo);
}

void UIBuildButton::OnExitBuildButton(engine::GameObject*) {
    UITooltip::Hide();
    if (UIControl::UsePointNBuildMode()) TowerManager::HideSampleTower();
}

void UIBuildButton::OnBuildButton(int idx) {
    // not the press that opened the panel
    if (engine::Time::frameCount <= showFrame) return;
    // The tower is looked up at press time, so it matches whatever Show or ReplaceBuildable last
    // assigned.
    UnitTower* tower = TowerAt(idx);
    if (!tower || idx >= static_cast<int>(buildButtons.size())) return;
    UIButton& b = buildButtons[static_cast<std::size_t>(idx)];
    if ((b.button && !b.button->interactable) || TowerManager::IsTowerGreyedOut(tower->prefabID)) return;

    const bool pointNBuild = UIControl::UsePointNBuildMode();
    // A drag cannot share the pointer with an ability waiting for its target, so that selection is
    // dropped first.
    if (!pointNBuild) UIAbilityButton::ClearSelect();

    if (pointNBuild && UIControl::InTouchMode()) {
        // Touch needs two taps. Tapping 0, then 1, then 1 again previews 0, previews 1 and builds
        // 1; the old highlight is cleared before the index changes.
        if (touchModeButtonIdx != idx) {
            ClearTouchSelection();
            touchModeButtonIdx = idx;
            b.SetHighlight(true);
            OnHoverBuildButton(b.rootObj.get());
            return;
        }
        ClearTouchSelection();
    }

    // A template without a Button component has no interactable flag to stop the press, so the
    // cost is tested again here.
    if (!RscManager::HasSufficientRsc(tower->GetCost(-1))) {
        GameControl::InvalidAction("Insufficient resources");
        return;
    }

    if (pointNBuild) {
        if (!sInfo) return;
        // Builds before the node selection is cleared and the panel hidden, while the stored
        // platform and node are still the chosen ones.
        TowerManager::BuildTower(*tower, sInfo->platform.get(), sInfo->nodeID, true, false, -1);
        SelectControl::ClearNode();
        UITooltip::Hide();
        Hide(false);
        return;
    }
    SelectControl::ClearUnit();
    UITowerSelect::Hide(false);
    TowerManager::CreateDragNDropTower(*tower);
    // A finger can press without hovering first, so the tooltip is requested here.
    if (UIControl::InTouchMode()) OnHoverBuildButton(b.rootObj.get());
}

// The number keys count the buttons shown, in the bar's order.
void UIBuildButton::ReadNumberKeys() {
    // The key value counts from 0, and a negative value means no number key went down.
    const int key = UI::NumberKeyDown();
    if (key < 0 || UIScreen::IsFrozen() || !gameObject().activeInHierarchy()) return;
    int shown = 0;
    for (std::size_t i = 0; i < buildButtons.size(); ++i) {
        const UIButton& b = buildButtons[i];
        if (!b.rootObj || !b.rootObj->activeInHierarchy()) continue;
        // Counts just the visible buttons but passes on the real index. With 0, 2 and 3 shown, key
        // value 1 skips button 0, passes over hidden button 1 and presses button 2.
        if (shown++ != key) continue;
        OnBuildButton(static_cast<int>(i)); // which refuses a button that cannot be used, as for a tap
        return;
    }
}

// ---- pie ----

void UIBuildButton::Update() {
    if (!started_ || instance.get() != this) return;
    ReadNumberKeys();
    // Repeated each frame because the camera may move while the build point stays where it is in
    // the world.
    if (UIControl::UsePointNBuildMode() && UIControl::UsePieMenuForBuild()) PlacePieButtons();
}

// The buttons around the build point raised by one unit, worked out in canvas units and set as
// screen points.
void UIBuildButton::PlacePieButtons() {
    engine::Camera* cam = engine::Camera::main();
    // Without a camera or a build point the buttons keep their last positions.
    if (!cam || !sInfo) return;
    if (buttonLayoutGroup) buttonLayoutGroup->SetEnabled(false);
    const engine::ui::Canvas* canvas = engine::ui::Canvas::RootCanvasOf(gameObject());
    // At a scale of 2, a point 800 pixels across goes in as 400, and a result of 450 is set as 900
    // pixels. Spacing thus follows the canvas scale; with no canvas pixels are used as they are.
    const float unit = canvas ? canvas->scaleFactor() : 1.0f; // screen pixels per canvas unit
    const glm::vec3 screen = cam->WorldToScreenPoint(sInfo->GetPos() + glm::vec3(0, 1, 0));
    std::vector<UIButton*> shown;
    // Hidden buttons are left out, so the pie is divided among the visible ones without gaps. The
    // positions are matched to this list, not to buildButtons.
    for (UIButton& b : buildButtons)
        if (b.rootObj && b.rootObj->activeSelf()) shown.push_back(&b);
    const std::vector<glm::vec2> pos = UIPieLayout::Positions(static_cast<int>(shown.size()),
                                                              glm::vec2(screen) / unit, UI::GetScaleFactor());
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (auto* rect = shown[i]->rectT.get()) rect->SetPosition(pos[i] * unit);
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIBuildButtonRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIBuildButton>};
// The instance is static and would otherwise outlive the scene that set it, so its reset function
// is handed over here.
static const Zelvorn::StaticReset kUIBuildButtonReset{Zelvorn::UIBuildButton::ResetForTests};

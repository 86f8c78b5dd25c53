// UITowerSelect: the panel of a built tower - name, description, up to three upgrade buttons with
// their costs, a sell button with the refund and, for turrets, the target-mode button and the
// targeting-direction slider. In touch mode upgrade and sell take two taps: the first arms the
// button (highlight and tooltip), the second acts. One per scene, reached through `instance`.
//
// The panel follows its tower: it refills its buttons the frame a construction ends and closes
// itself when the tower is gone (sold, replaced or destroyed), so no button acts on a dead tower.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/UIObject.hpp"
#include "game/ui/UIScreen.hpp"

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Zelvorn {

class UnitTower;

class UITowerSelect : public UIScreen {
    ENGINE_COMPONENT(UITowerSelect)
public:
    static constexpr float kFadeDuration = 0.25f;
    static constexpr int kUpgradeButtonCount = 3;
    static constexpr float kDimmedAlpha = 0.4f; // the cost of an upgrade the player cannot pay for

    // The tooltip the buttons show: the scene's UITooltip unless a test puts its own in; unset
    // entries do nothing.
    struct Tooltip {
        std::function<void(UnitTower&, int upgradeIdx, const glm::vec3& pos, int pivotCorner,
                           const glm::vec3& offset)>
            showUpgrade;
        std::function<void(UnitTower&, const glm::vec3& pos, int pivotCorner, const glm::vec3& offset)>
            showSell;
        std::function<void()> hide;
    };
    static Tooltip SceneTooltip();
    static inline Tooltip tooltip = SceneTooltip();

    bool showTowerLevel = false;
    engine::Ref<engine::ui::Text> lbTowerName;
    engine::Ref<engine::ui::Text> lbTowerDesp;
    bool allowTargetModeSwitch = false;
    engine::Ref<engine::GameObject> targetModeObj;
    engine::Ref<engine::GameObject> buttonTargetModeObj;
    bool allowTargetDirSwitch = false;
    engine::Ref<engine::GameObject> targetDirObj;
    engine::Ref<engine::ui::Slider> sliderTargetDir;
    engine::Ref<engine::ui::Text> lbTargetDir;
    engine::Ref<engine::GameObject> upgradeButtonObj; // the first; the others are its clones
    engine::Ref<engine::GameObject> buttonSellObj;

    // Upgrade and sell buttons show their cost as the label (child "Text"); an upgrade button shows
    // the upgrade tower's icon ("Image") or the next-level mark ("ImageAlt").
    std::vector<UIButton> upgradeButtons;
    UIButton buttonTargetMode;
    UIButton buttonSell;
    engine::Ref<UnitTower> sTower;
    static inline engine::Ref<UITowerSelect> instance;
    int currentIdx = -1;
    bool selling = false;
    bool isConstructing = false;
    bool showing = false;

    template <class Ar> void Fields(Ar& ar) {
        ar("showTowerLevel", showTowerLevel);
        ar("lbTowerName", lbTowerName);
        ar("lbTowerDesp", lbTowerDesp);
        ar("allowTargetModeSwitch", allowTargetModeSwitch);
        ar("targetModeObj", targetModeObj);
        ar("buttonTargetMode", buttonTargetModeObj);
        ar("allowTargetDirSwitch", allowTargetDirSwitch);
        ar("targetDirObj", targetDirObj);
        ar("sliderTargetDir", sliderTargetDir);
        ar("lbTargetDir", lbTargetDir);
        ar("upgradeButton", upgradeButtonObj);
        ar("buttonSell", buttonSellObj);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Show(UnitTower& tower, bool instant = false);
    static void Hide(bool instant = false);
    static bool IsShowing();

    void OnUpgradeButton(int idx);
    void OnHoverUpgradeButton(engine::GameObject& butObj);
    void OnExitUpgradeButton(engine::GameObject& butObj);
    void OnSellButton();
    void OnHoverSellButton(engine::GameObject& butObj);
    void OnExitSellButton(engine::GameObject& butObj);
    void OnTargetModeButton();
    void TargetDirSliderValueChange(float value);

    static const char* TargetModeLabel(int mode);
    static std::string CostLabel(const std::vector<float>& cost); // every resource, " / " between them

    static void ResetForTests();

private:
    using UIScreen::_Show; // the screen's own fades, beside the tower overload rather than hidden by it
    void _Show(UnitTower& tower);
    void HidePanel(bool instant);
    void UpdateDisplay();
    void UpdateButtons();
    void DimUnaffordable(UnitTower& t);
    void UpdateTargetModeLabel();
    void UpdateTargetDirLabel();
    UnitTower* LiveTower() const;
    void ClearArming();
    UIButton InitButton(engine::GameObject* obj, const char* field, bool costLabel) const;
};

} // namespace Zelvorn

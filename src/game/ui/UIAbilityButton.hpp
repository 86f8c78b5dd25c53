// UIAbilityButton: the ability bar, one button cloned from the scene's template per ability of the
// ability manager, with its cooldown overlay, slider and count-down, and the hand-off of an
// ability that needs a target to the input control. A clear button cancels a waiting selection.
//
// Choices: the clear button shows while an ability waits for its target; an ability the pool cannot
// pay for has its icon dimmed, beside the refusal message, so it is not told by colour alone.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/UIObject.hpp"
#include "game/ui/UIScreen.hpp"

#include <string>
#include <vector>

namespace Zelvorn {

struct Ability;

class UIAbilityButton : public UIScreen {
    ENGINE_COMPONENT(UIAbilityButton)
public:
    static constexpr float kDimmedAlpha = 0.45f;

    std::vector<UIButton> abilityButtons;
    std::vector<engine::Ref<engine::ui::Slider>> cooldownSlider;
    engine::Ref<engine::GameObject> buttonPrefab; // the template button, kept hidden
    engine::Ref<engine::GameObject> buttonClearSelectObj;
    UIButton buttonClearSelect;
    static inline engine::Ref<UIAbilityButton> instance;
    std::vector<engine::Ref<engine::ui::Text>> cooldownText;
    int touchModeButtonIdx = -1;
    int pendingTgtSelectIdx = -1;

    template <class Ar> void Fields(Ar& ar) {
        ar("buttonPrefab", buttonPrefab);
        ar("buttonClearSelect", buttonClearSelectObj);
    }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    static void NewAbility(Ability& ability);
    static void ClearSelect();

    void OnAbilityButton(int idx);
    void OnHoverAbilityButton(engine::GameObject* butObj);
    void OnExitAbilityButton(engine::GameObject* butObj);
    void OnClearSelectButton();
    void OnActivateAbility(Ability& ability);

    // Whole minutes and whole seconds left: 75.4 s reads "1:15".
    static std::string CooldownText(float seconds);
    static long CooldownWholeSeconds(float seconds);

    static void ResetForTests() { instance.Reset(); }

private:
    bool started_ = false;
    // Per button, the whole seconds its cooldown text reads (-1: none yet): the text is formatted only
    // when they change.
    std::vector<long> shownCooldownSeconds_;
    void AddButton(int idx, const Ability& ability);
    void SetHighlight(int idx, bool flag);
    void ShowTooltip(int idx);
    void ShowClearButton(bool shown);
    void _ClearSelect();
};

} // namespace Zelvorn

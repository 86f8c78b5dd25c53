// UIGameOverScreen: the end-of-level panel - "Level Completed" with continue, restart and menu, or
// "Game Over" with load wave, restart and menu. It shows when the level ends (the input control
// forwards the game-over event) and holds game time frozen until the player leaves through one of
// its buttons.
// Choice: on a loss the continue button gives way to the load button, which opens the load screen
// over this one (its back button returns here); on a win the load button is hidden.
// Won or lost, it shows the level's statistics (LevelStatistics): damage and kills per tower kind in
// one text, the run's figures in the other.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/ui/Text.hpp"
#include "game/ui/UIScreen.hpp"

namespace Zelvorn {

class UIGameOverScreen : public UIScreen {
    ENGINE_COMPONENT(UIGameOverScreen)
public:
    engine::Ref<engine::ui::Text> lbGameOverMsg;
    engine::Ref<engine::ui::Text> lbStatsByKind; // optional
    engine::Ref<engine::ui::Text> lbStatsRun;    // optional
    UIButton buttonContinue;
    UIButton buttonRestart;
    UIButton buttonMainMenu;
    UIButton buttonLoad;

    // The buttons' objects as the scene names them.
    engine::Ref<engine::GameObject> buttonContinueObj;
    engine::Ref<engine::GameObject> buttonRestartObj;
    engine::Ref<engine::GameObject> buttonMainMenuObj;
    engine::Ref<engine::GameObject> buttonLoadObj;

    static inline engine::Ref<UIGameOverScreen> instance;

    template <class Ar> void Fields(Ar& ar) {
        ar("lbGameOverMsg", lbGameOverMsg);
        ar("lbStatsByKind", lbStatsByKind);
        ar("lbStatsRun", lbStatsRun);
        ar("buttonContinue", buttonContinueObj);
        ar("buttonRestart", buttonRestartObj);
        ar("buttonMainMenu", buttonMainMenuObj);
        ar("buttonLoad", buttonLoadObj);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void _Hide(float duration) override;

    static void Show(bool playerWon);
    static void Hide();
    // Shown (or fading in) with a result: the end of a won level then waits for its buttons.
    static bool IsShowing() { return instance && instance->showing_; }

    static void ResetForTests() { instance.Reset(); }

private:
    void _ShowResult(bool playerWon);
    bool showing_ = false;
};

} // namespace Zelvorn

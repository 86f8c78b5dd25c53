/*
 * Plugs itself into UIControl's showGameOver slot and waits inactive until a result arrives. Show
 * then finds the live screen, which fills its texts, picks the buttons for a win or a loss,
 * freezes the game and fades in. _Hide reverses the flag and the freeze.
 */
#include "game/ui/UIGameOverScreen.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameControl.hpp"
#include "game/ui/LevelStatistics.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UILoadScreen.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

#include <functional>
#include <string>

namespace Zelvorn {

void UIGameOverScreen::Awake() {
    UIScreen::Awake();
    ClaimInstance(instance, *this, IfTaken::Replace);
    // The callback captures nothing and looks up `instance` on each call, so it holds no pointer
    // to a particular screen.
    UIControl::panels.showGameOver = [](bool playerWon) { Show(playerWon); };
}

void UIGameOverScreen::Start() {
    if (!lbGameOverMsg) engine::Log::Warning("UIGameOverScreen: no lbGameOverMsg text");
    buttonContinue = Wire(buttonContinueObj.get(), "continue", [] { GameControl::NextLevel(); });
    buttonRestart = Wire(buttonRestartObj.get(), "restart", [] { GameControl::RestartLevel(); });
    buttonMainMenu = Wire(buttonMainMenuObj.get(), "main menu", [] { GameControl::MainMenu(); });
    // This screen is not hidden first, so its own freeze stays in force beneath the load screen.
    buttonLoad = Wire(buttonLoadObj.get(), "load", [] {
        UILoadScreen::RefreshButtonColors();
        UILoadScreen::Show();
    });
    // Comes last, once the buttons are wired. _ShowResult brings the screen back.
    gameObject().SetActive(false);
}

void UIGameOverScreen::OnDestroy() {
    UIScreen::OnDestroy();
    // A newer screen may have taken over the instance and the slot. The older one must then leave
    // both alone, or the game-over event would reach nobody.
    if (!ReleaseInstance(instance, *this)) return;
    UIControl::panels.showGameOver = nullptr;
}

void UIGameOverScreen::_ShowResult(bool playerWon) {
    if (engine::ui::Text* msg = lbGameOverMsg.get()) msg->text = playerWon ? "Level Completed" : "Game Over";
    // Taken once, so both texts describe the same figures.
    const LevelStatistics::Figures figures = LevelStatistics::Current(playerWon);
    if (engine::ui::Text* byKind = lbStatsByKind.get()) byKind->text = figures.KindText();
    if (engine::ui::Text* run = lbStatsRun.get()) run->text = figures.RunText();
    buttonContinue.SetInteractable(playerWon);
    buttonContinue.SetActive(playerWon);
    buttonLoad.SetActive(!playerWon);
    showing_ = true;
    Freeze(*this);
    UIScreen::_Show(false, kFade);
}

// The duration argument is ignored and the fade is always kFade. Unfreeze pairs with the Freeze in
// _ShowResult, with this screen as the holder in both.
void UIGameOverScreen::_Hide(float) {
    showing_ = false;
    Unfreeze(*this);
    UIScreen::_Hide(false, kFade);
}

void UIGameOverScreen::Show(bool playerWon) {
    if (UIGameOverScreen* s = instance.get())
        s->_ShowResult(playerWon);
    else
        WarnNoScreen("UIGameOverScreen");
}

void UIGameOverScreen::Hide() {
    UIGameOverScreen* s = instance.get();
    // An inactive screen is skipped, so Unfreeze is not called for one that was never shown.
    if (s && s->gameObject().activeSelf()) s->_Hide(kFade);
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIGameOverScreenRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIGameOverScreen>};
static const Zelvorn::StaticReset kUIGameOverScreenReset{Zelvorn::UIGameOverScreen::ResetForTests};

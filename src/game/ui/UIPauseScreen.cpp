/*
 * Wires the pause menu's buttons and volume sliders, and opens and closes the menu through static
 * calls that act on the scene's current instance. Start connects the controls and then switches
 * the panel off, so it stays hidden until Show. Opening takes the shared freeze before the fade
 * starts, and closing gives it up before the fade out.
 */
#include "game/ui/UIPauseScreen.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Application.hpp"
#include "engine/ui/Slider.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/ui/UILoadScreen.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

namespace Zelvorn {

void UIPauseScreen::Awake() {
    UIScreen::Awake();
    ClaimInstance(instance, *this, IfTaken::Replace);
}

void UIPauseScreen::Start() {
    UI::LinkVolumeSlider(sliderVolumeSFX.get(), AudioManager::GetVolumeSFX(), &AudioManager::ApplyVolumeSFX,
                         &AudioManager::SetVolumeSFX);
    UI::LinkVolumeSlider(sliderVolumeUI.get(), AudioManager::GetVolumeUI(), &AudioManager::ApplyVolumeUI,
                         &AudioManager::SetVolumeUI);
    buttonClose = Wire(buttonCloseObj.get(), "close", [] { Hide(); });
    buttonRestart = Wire(buttonRestartObj.get(), "restart", [] { GameControl::RestartLevel(); });
    buttonLoad = Wire(buttonLoadObj.get(), "load", [] {
        Hide();
        UILoadScreen::RefreshButtonColors();
        UILoadScreen::Show();
    });
    buttonMainMenu = Wire(buttonMainMenuObj.get(), "main menu", [] {
        // Leaving for another scene destroys this screen, and UIScreen::OnDestroy drops its hold
        // without restoring the time scale, so the scale is set here; otherwise the menu would
        // start at 0.
        engine::Time::timeScale = 1;
        engine::SceneManager::LoadScene("Menu");
    });
    // The quit button is optional: the check keeps Wire from warning about a scene without one.
    if (buttonQuitObj) buttonQuit = Wire(buttonQuitObj.get(), "quit", [] { engine::Application::Quit(); });
    gameObject().SetActive(false);
}

void UIPauseScreen::OnDestroy() {
    UIScreen::OnDestroy();
    ReleaseInstance(instance, *this);
}

void UIPauseScreen::_Show(float) {
    cachedTimeScale = GetGameSpeed(); // the speed the shared freeze gives back
    Freeze(*this);
    UIScreen::_Show(false, kFade);
    // Without life left there is nothing to resume.
    buttonClose.SetActive(GameControl::GetLife() > 0);
}

void UIPauseScreen::_Hide(float) {
    // Game time returns at once, while the panel is still fading, unless another screen also holds
    // the freeze.
    Unfreeze(*this);
    UIScreen::_Hide(false, kFade);
}

void UIPauseScreen::Show() {
    if (UIPauseScreen* s = instance.get())
        s->_Show(kFade);
    else
        WarnNoScreen("UIPauseScreen");
}

void UIPauseScreen::Hide() {
    if (UIPauseScreen* s = instance.get()) s->_Hide(kFade);
}

// Stays true during the fade out, because the object is switched off only when the fade ends.
bool UIPauseScreen::IsActive() {
    UIPauseScreen* s = instance.get();
    return s && s->gameObject().activeSelf();
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIPauseScreenRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIPauseScreen>};
static const Zelvorn::StaticReset kUIPauseScreenReset{Zelvorn::UIPauseScreen::ResetForTests};

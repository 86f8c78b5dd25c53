/*
 * Connects four HUD buttons and a countdown slider to the spawn manager, the game speed and the
 * pause and perk screens. Start wraps the scene objects and attaches the click listeners; until
 * then Update does nothing. Events set the flags coutingDown and shouldOscillate, and Update turns
 * them into label text, slider value and button size each frame. Keys go through the same buttons
 * as clicks, so both reach the same handlers.
 */
#include "game/ui/UIHUDButton.hpp"

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/ui/UIPauseScreen.hpp"
#include "game/ui/UIPerkScreen.hpp"
#include "game/ui/UIScreen.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/waves/SpawnManager.hpp"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace Zelvorn {

// The value is rounded to one decimal, so 4.46 reads "Spawn (4.5s)" and 0.04 still reads "Spawn
// (0.0s)".
std::string UIHUDButton::CountdownLabel(float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Spawn (%.1fs)", static_cast<double>(seconds));
    return buf;
}

// %g drops trailing zeros, which gives 2 and not 2.000000 but keeps the fraction of 1.5.
std::string UIHUDButton::SpeedLabel(float scale) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g\u00d7", static_cast<double>(scale));
    return buf;
}

float UIHUDButton::NextSpeed(float scale) {
    constexpr float kSpeeds[] = {1, 2, 4};
    // The loop stops before the last entry, which has no successor: 1 gives 2, 2 gives 4, and 4
    // falls through to 1. The exact comparison works because these speeds have exact float values.
    for (std::size_t i = 0; i + 1 < std::size(kSpeeds); ++i)
        if (scale == kSpeeds[i]) return kSpeeds[i + 1];
    return kSpeeds[0];
}

void UIHUDButton::Start() {
    started_ = true;
    if (spawnButtonObj) {
        buttonSpawn = UIButton(spawnButtonObj.get());
        if (buttonSpawn.button) {
            // The listener holds a Ref and tests it at the click, so a click does nothing once the
            // Ref yields null.
            engine::Ref<UIHUDButton> self = this;
            buttonSpawn.button->onClick.AddListener([self] {
                if (UIHUDButton* h = self.get()) h->OnSpawnButton();
            });
        }
        buttonSpawn.SetActive(true);
        spawnButtonRect = buttonSpawn.rectT;
        // Taken before the pulse first writes sizeDelta, as every later size is computed from this
        // one.
        if (spawnButtonRect) originalSpawnButtonSize = spawnButtonRect->sizeDelta;
    } else {
        engine::Log::Warning("UIHUDButton: no spawn button");
    }
    // A count-down armed before this first frame (the first wave's automatic start) shows at once.
    if (SpawnManager::GetTimeToNextWave() > 0) coutingDown = true;
    SetSliderShown(coutingDown);
    if (PerkManager::IsEnabled() && perkButtonObj)
        Wire(buttonPerk, perkButtonObj.get(), &UIHUDButton::OnPerkButton);
    else if (perkButtonObj)
        perkButtonObj->SetActive(false);
    Wire(buttonFF, ffButtonObj.get(), &UIHUDButton::OnFFButton);
    Wire(buttonPause, pauseButtonObj.get(), &UIHUDButton::OnPauseButton);
    // The pulse flag is set first so that the Update below already acts on it and fills the labels
    // at once.
    UpdatePulseState();
    Update();
}

// A null object is skipped silently and leaves the wrapper as it was; an object without a button
// is wrapped but gets no listener, only a warning.
void UIHUDButton::Wire(UIButton& button, engine::GameObject* obj, void (UIHUDButton::*handler)()) {
    if (!obj) return;
    button = UIButton(obj);
    if (!button.button) {
        engine::Log::Warning("UIHUDButton: " + obj->name + " has no button");
        return;
    }
    engine::Ref<UIHUDButton> self = this;
    button.button->onClick.AddListener([self, handler] {
        if (UIHUDButton* h = self.get()) (h->*handler)();
    });
}

void UIHUDButton::OnPerkButton() { UIPerkScreen::Show(); }

void UIHUDButton::OnPauseButton() { UIPauseScreen::Show(); }

void UIHUDButton::OnApplicationPause(bool paused) {
    // Only the move to the background acts, and not when the pause screen is already up or the
    // level is over.
    if (paused && !UIPauseScreen::IsActive() && !GameControl::IsGameOver()) OnPauseButton();
}

// Each Add here needs its matching Remove in OnDisable; events raised while the component is
// disabled are missed.
void UIHUDButton::OnEnable() {
    Zelvorn::onNewWaveE.Add(this, &UIHUDButton::OnNewWave);
    Zelvorn::onEnableSpawnE.Add(this, &UIHUDButton::OnEnableSpawn);
    Zelvorn::onSpawnCountDownE.Add(this, &UIHUDButton::OnSpawnCountDown);
}

void UIHUDButton::OnDisable() {
    Zelvorn::onNewWaveE.Remove(this, &UIHUDButton::OnNewWave);
    Zelvorn::onEnableSpawnE.Remove(this, &UIHUDButton::OnEnableSpawn);
    Zelvorn::onSpawnCountDownE.Remove(this, &UIHUDButton::OnSpawnCountDown);
}

void UIHUDButton::UpdatePulseState() {
    const bool was = shouldOscillate;
    shouldOscillate = engine::SceneManager::GetActiveScene().name() == kPulseScene &&
                      SpawnManager::GetCurrentWaveIndex() == -1;
    // When the pulse ends, Update stops writing the size, so without this the button would keep
    // whatever size the last swing gave it.
    if (was && !shouldOscillate && spawnButtonRect) spawnButtonRect->sizeDelta = originalSpawnButtonSize;
}

void UIHUDButton::OnNewWave(int) { UpdatePulseState(); }

void UIHUDButton::OnSpawnButton() {
    SpawnManager::Spawn();
    buttonSpawn.SetActive(false);
}

void UIHUDButton::OnEnableSpawn() { buttonSpawn.SetActive(true); }

void UIHUDButton::OnSpawnCountDown() {
    coutingDown = true;
    // Fills the label and slider value before the slider appears. If no time is left, Update
    // clears coutingDown and the slider stays hidden.
    Update();
    if (coutingDown) SetSliderShown(true);
}

void UIHUDButton::SetSliderShown(bool shown) {
    if (sliderSpawnTimer) sliderSpawnTimer->gameObject().SetActive(shown);
}

// While a screen holds the game frozen this sets the speed the game comes back to.
void UIHUDButton::OnFFButton() {
    UIScreen::SetGameSpeed(NextSpeed(UIScreen::GetGameSpeed()));
    ShowSpeed();
}

void UIHUDButton::ShowSpeed() {
    const float speed = UIScreen::GetGameSpeed();
    // shownSpeed_ starts at -1, so the first call writes the label; after that the text is
    // formatted only on a change.
    if (speed == shownSpeed_) return;
    shownSpeed_ = speed;
    buttonFF.SetLabel(SpeedLabel(speed));
}

void UIHUDButton::ReadKeys() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::Escape)) {
        if (UIPauseScreen::IsActive())
            UIPauseScreen::instance->buttonClose.Press();
        else if (!UIScreen::IsFrozen())
            buttonPause.Press();
        return; // the pause screen opened or closed by this key takes no other key this frame
    }
    if (UIScreen::IsFrozen()) return; // an open screen keeps the buttons out of reach
    if (Input::GetKeyDown(KeyCode::Space)) buttonSpawn.Press();
    if (Input::GetKeyDown(KeyCode::F)) buttonFF.Press();
    if (Input::GetKeyDown(KeyCode::P)) buttonPerk.Press();
}

void UIHUDButton::Update() {
    if (!started_) return;
    ReadKeys();
    ShowSpeed(); // the speed also changes without the button: a scene change, a closing screen
    const bool spawnShown = buttonSpawn.rootObj && buttonSpawn.rootObj->activeSelf();
    if (shouldOscillate && spawnShown && spawnButtonRect) {
        // The offset is added to the original size, not the current one, so it can't accumulate.
        // With both defaults at 3, the size swings 3 units either way about every 2.1 seconds.
        const float d = sizeAmplitude * std::sin(engine::Time::time * sizeSpeed);
        spawnButtonRect->sizeDelta = originalSpawnButtonSize + glm::vec2(d);
    }
    if (!coutingDown) return;
    const float left = SpawnManager::GetTimeToNextWave();
    if (left > 0) {
        buttonSpawn.SetLabel(CountdownLabel(left));
        if (sliderSpawnTimer) sliderSpawnTimer->SetValue(SpawnManager::GetTimeToNextWaveRatio());
        return;
    }
    // The countdown has run out: the plain label is restored for the next showing, and the button
    // stays hidden until onEnableSpawnE or a later SetActive brings it back.
    buttonSpawn.SetLabel("Spawn");
    SetSliderShown(false);
    coutingDown = false;
    buttonSpawn.SetActive(false);
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUIHUDButtonRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UIHUDButton>};

// UIHUDButton: the spawn (next wave) button with its countdown, and the perk, fast-forward and pause
// buttons. On the first level the spawn button pulses until the first wave starts, to show where
// play begins. The perk button is hidden in a level without a perk manager.
// Choice: the fast-forward button cycles the speeds 1x, 2x and 4x (any other speed goes back to 1x)
// and its label is the game's speed ("1×", "2×", "4×"), the one that comes back while a screen holds
// the game frozen; it follows every change of speed, pressed or not.
// Keys: Space is the spawn button, F fast-forward, P the perk button and Escape the pause button (or,
// with the pause screen open, its Resume). A key presses its button as a tap does, so it does nothing
// while its button is hidden or, behind an open screen's backdrop, out of reach; with the pause
// screen open, only Escape acts.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "engine/ui/Slider.hpp"    // a field read from the scene
#include "game/ui/UIObject.hpp"

#include <glm/glm.hpp>
#include <string>

namespace engine::ui {
class RectTransform;
} // namespace engine::ui

namespace Zelvorn {

class UIHUDButton : public engine::Component {
    ENGINE_COMPONENT(UIHUDButton)
public:
    static constexpr const char* kPulseScene = "level_1";

    // scene objects of the buttons
    engine::Ref<engine::GameObject> spawnButtonObj;
    engine::Ref<engine::GameObject> perkButtonObj;
    engine::Ref<engine::GameObject> ffButtonObj;
    engine::Ref<engine::GameObject> pauseButtonObj;
    engine::Ref<engine::ui::Slider> sliderSpawnTimer;

    UIButton buttonSpawn;
    UIButton buttonPerk;
    UIButton buttonFF;
    UIButton buttonPause;
    float sizeSpeed = 3;
    float sizeAmplitude = 3;
    engine::Ref<engine::ui::RectTransform> spawnButtonRect;
    glm::vec2 originalSpawnButtonSize{0.0f};
    bool shouldOscillate = false;
    bool coutingDown = false;

    template <class Ar> void Fields(Ar& ar) {
        ar("buttonSpawn", spawnButtonObj);
        ar("buttonPerk", perkButtonObj);
        ar("buttonFF", ffButtonObj);
        ar("buttonPause", pauseButtonObj);
        ar("sliderSpawnTimer", sliderSpawnTimer);
        ar("sizeSpeed", sizeSpeed);
        ar("sizeAmplitude", sizeAmplitude);
    }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Going to the background pauses the game as the pause button does; coming back leaves it paused
    // for the player to resume.
    void OnApplicationPause(bool paused) override;

    // "Spawn (4.5s)": the seconds left with one decimal.
    static std::string CountdownLabel(float seconds);
    // "1×", "2×", "1.5×": the game's speed.
    static std::string SpeedLabel(float scale);
    // The speed after `scale` in the fast-forward cycle 1, 2, 4; 1 after any other.
    static float NextSpeed(float scale);

    void OnSpawnButton();
    void OnFFButton();
    void OnPerkButton();
    void OnPauseButton();

private:
    bool started_ = false;
    float shownSpeed_ = -1; // the speed the fast-forward label shows; none yet
    void ShowSpeed();
    void ReadKeys();
    void UpdatePulseState();
    void OnNewWave(int wave);
    void OnEnableSpawn();
    void OnSpawnCountDown();
    void SetSliderShown(bool shown);
    void Wire(UIButton& button, engine::GameObject* obj, void (UIHUDButton::*handler)());
};

} // namespace Zelvorn

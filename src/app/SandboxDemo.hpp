// SandboxDemo: the script of the Sandbox scene, which shows every presentation feature at work. It
// flies an object in a circle (its trail follows), scrolls the path line's texture, walks sprites
// along that line flipping through their frames, turns a turret, replays a particle burst and
// pokes an animator now and then. Its interface: a burst button (with a click sound), a pause
// button, a button that fades the info panel in and out, and a slider for the game speed.
#pragma once

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

#include <vector>

namespace app {

class SandboxDemo final : public engine::Component {
    ENGINE_COMPONENT(SandboxDemo)
public:
    engine::Ref<engine::Transform> orbiter;
    glm::vec3 orbitCentre{0.0f, 1.5f, 0.0f};
    float orbitRadius = 3.0f;
    float orbitSpeed = 1.2f; // radians per second
    engine::Ref<engine::LineRenderer> line;
    float scrollSpeed = 0.8f;
    std::vector<engine::Ref<engine::SpriteRenderer>> walkers; // spread evenly along `line`
    float walkSpeed = 1.6f;
    float frameRate = 8.0f;
    engine::Ref<engine::Transform> turret;
    float turretSpeed = 40.0f; // degrees per second
    engine::Ref<engine::ParticleEffect> burst;
    float burstInterval = 2.0f;
    engine::Ref<engine::Animator> animator;
    float hitInterval = 1.5f;
    // interface
    engine::Ref<engine::ui::Button> burstButton;
    engine::Ref<engine::ui::Button> pauseButton;
    engine::Ref<engine::ui::Text> pauseLabel;
    engine::Ref<engine::ui::Button> panelButton;
    engine::Ref<engine::ui::CanvasGroup> panel;
    float fadeSeconds = 0.25f; // real time, so the panel fades while the game is paused
    engine::Ref<engine::ui::Slider> speedSlider;
    engine::Ref<engine::ui::Text> speedLabel;
    engine::Ref<engine::AudioSource> clickSound;

    template <class Ar> void Fields(Ar& ar) {
        ar("orbiter", orbiter);
        ar("orbitCentre", orbitCentre);
        ar("orbitRadius", orbitRadius);
        ar("orbitSpeed", orbitSpeed);
        ar("line", line);
        ar("scrollSpeed", scrollSpeed);
        ar("walkers", walkers);
        ar("walkSpeed", walkSpeed);
        ar("frameRate", frameRate);
        ar("turret", turret);
        ar("turretSpeed", turretSpeed);
        ar("burst", burst);
        ar("burstInterval", burstInterval);
        ar("animator", animator);
        ar("hitInterval", hitInterval);
        ar("burstButton", burstButton);
        ar("pauseButton", pauseButton);
        ar("pauseLabel", pauseLabel);
        ar("panelButton", panelButton);
        ar("panel", panel);
        ar("fadeSeconds", fadeSeconds);
        ar("speedSlider", speedSlider);
        ar("speedLabel", speedLabel);
        ar("clickSound", clickSound);
    }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Walk(float t);
    void Click();
    void Burst();
    void TogglePause();
    void SetSpeed(float speed);
    void FadePanel();

    float nextBurst_ = 0;
    float nextHit_ = 0;
    float speed_ = 1; // the slider's game speed, kept while paused
    bool paused_ = false;
    float panelTarget_ = 1; // the alpha the panel fades toward
};

} // namespace app

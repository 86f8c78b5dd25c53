// ArrowTutorialUI: a bobbing arrow beside an ability button that points a new player at the ability
// once, during one wave, while the ability is ready. It shows only under the button named
// `buttonName` ("Button" + the ability's index) and goes as soon as the ability is used, or after
// 70 seconds. Choice: ability bars clone their buttons at run time, so an arrow authored elsewhere
// names the bar (`abilityBar`, a path from the scene root) and moves itself under the button in its
// first frames; a bar or button that is not there by then is warned about once and the arrow never
// shows.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

#include <string>

namespace engine::ui {
class Image;
class RectTransform;
} // namespace engine::ui

namespace Zelvorn {

class ArrowTutorialUI : public engine::Component {
    ENGINE_COMPONENT(ArrowTutorialUI)
public:
    static constexpr float kShowSeconds = 70;
    static constexpr int kAttachFrames = 5; // how long the arrow waits for the bar's buttons

    int appearOnWave = 3;    // 1-based
    int appearOnSubWave = 3; // 1-based; the arrow waits this sub-wave's delay
    float speed = 2;         // radians per second
    float distance = 20;     // canvas units
    std::string abilityBar;  // empty: the arrow stays where it was authored
    std::string buttonName = "Button5";

    engine::Ref<engine::ui::RectTransform> rectTransform;
    float startX = 0;
    engine::Ref<engine::ui::Image> arrowImage;
    int abilityIndex = -1;
    float offCooldownTimer = 0;

    template <class Ar> void Fields(Ar& ar) {
        ar("appearOnWave", appearOnWave);
        ar("appearOnSubWave", appearOnSubWave);
        ar("speed", speed);
        ar("distance", distance);
        ar("abilityBar", abilityBar);
        ar("buttonName", buttonName);
    }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool IsShown() const;

    // "Button7" -> 7; -1 for a name of another form.
    static int AbilityIndexFromName(const std::string& name);

private:
    engine::Routine AttachToButton();
    void ReadAbilityIndex();
    void OnNewWave(int waveNumber);
    engine::Routine Appear();
    void SetShown(bool shown);
};

} // namespace Zelvorn

/*
 * Drives a canvas group's alpha from a wrapping timer, adding the group in Awake when the object
 * has none.
 */
#include "game/util/UI_Flashing.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/util/GameRegistration.hpp"

#include <algorithm>
#include <cmath>

namespace Zelvorn {

void UI_Flashing::Awake() {
    canvasG = GetComponent<engine::ui::CanvasGroup>();
    if (!canvasG) canvasG = gameObject().AddComponent<engine::ui::CanvasGroup>();
}

void UI_Flashing::Update() {
    if (!canvasG) return;
    // The remainder carries over, so periods do not drift: at frequency 2, 0.48 plus 0.04 wraps to
    // 0.02, not 0.
    counter = std::fmod(counter + engine::Time::deltaTime, 1 / frequency);
    const float from = inverse ? min : max;
    const float to = inverse ? max : min;
    canvasG->alpha = from + std::clamp(counter, 0.0f, 1.0f) * (to - from);
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUI_FlashingRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UI_Flashing>};

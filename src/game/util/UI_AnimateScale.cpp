/*
 * Sets an element's scale each frame from the scale it had in Awake plus a sine pulse, so the
 * pulse does not accumulate.
 */
#include "game/util/UI_AnimateScale.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "game/util/GameRegistration.hpp"

#include <cmath>

namespace Zelvorn {

void UI_AnimateScale::Awake() {
    thisT = &transform();
    defaultScale = transform().localScale();
}

void UI_AnimateScale::Update() {
    if (!thisT) return;
    // Maps the sine from -1..1 to 0..1, so the scale never drops below its own.
    value = magnitude * (0.5f * std::sin(PulseRate * engine::Time::realtimeSinceStartup) + 0.5f);
    thisT->SetLocalScale(defaultScale + glm::vec3(value));
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kUI_AnimateScaleRegistration{
    engine::ComponentRegistry::Register<Zelvorn::UI_AnimateScale>};

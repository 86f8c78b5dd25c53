/*
 * Turns the object each frame by an angle scaled with the frame time, so the rate does not depend
 * on the frame rate.
 */
#include "game/util/RotateYAxis.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "game/util/GameRegistration.hpp"

namespace Zelvorn {

void RotateYAxis::Awake() { thisT = &transform(); }

void RotateYAxis::Update() {
    if (!thisT) return;
    // At the default speed, a 0.02 s frame turns 3.5 degrees.
    thisT->Rotate({0, speed * engine::Time::deltaTime * DegreesPerSpeed, 0}, engine::Space::World);
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kRotateYAxisRegistration{
    engine::ComponentRegistry::Register<Zelvorn::RotateYAxis>};

/*
 * Places the object each frame at its starting local position plus a sine offset, computed afresh
 * from the clock so that rounding does not add up.
 */
#include "game/util/OscillateMove.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "game/util/GameRegistration.hpp"

#include <cmath>

namespace Zelvorn {

void OscillateMove::Awake() {
    thisT = &transform();
    startingPos = transform().localPosition();
}

void OscillateMove::Update() {
    if (!thisT) return;
    glm::vec3 pos = startingPos;
    // With the defaults it reaches 0.5 either way, about every 1.26 s.
    pos[static_cast<int>(axis)] += magnitude * std::sin(speed * engine::Time::time);
    thisT->SetLocalPosition(pos);
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kOscillateMoveRegistration{
    engine::ComponentRegistry::Register<Zelvorn::OscillateMove>};

/*
 * Turns the object by a fixed step per frame while a swing timer runs, alternating with a pause
 * timer.
 */
#include "game/util/OscillateRotate.hpp"

#include "engine/Random.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "game/util/GameRegistration.hpp"

namespace Zelvorn {

void OscillateRotate::Awake() {
    thisT = &transform();
    sign = engine::Random::value() < 0.5f ? 1.0f : -1.0f;
    // Half a swing first puts the start in the middle: 1 s out, then 2 s each way by default.
    currentTimer = rotateDuration / 2;
}

void OscillateRotate::Update() {
    if (!thisT) return;
    currentCD -= engine::Time::deltaTime;
    if (currentCD > 0) return;

    currentTimer -= engine::Time::deltaTime;
    if (currentTimer <= 0) {
        currentCD = cooldown;
        currentTimer = rotateDuration;
        // This frame still turns one step, already in the new direction, before the pause.
        sign = -sign;
    }
    glm::vec3 euler{0.0f};
    euler[static_cast<int>(axis)] = sign * speed;
    thisT->Rotate(euler, engine::Space::World);
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kOscillateRotateRegistration{
    engine::ComponentRegistry::Register<Zelvorn::OscillateRotate>};

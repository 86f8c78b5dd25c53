// SandboxDemo: the script of the Sandbox scene, which shows every presentation feature at work. It
// flies an object in a circle (its trail follows), scrolls the path line's texture, walks sprites
// along that line flipping through their frames, turns a turret, replays a particle burst and
// pokes an animator now and then.
#pragma once

#include "engine/Animator.hpp"
#include "engine/GameObject.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/SpriteRenderer.hpp"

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
    }

    void Start() override;
    void Update() override;

private:
    void Walk(float t);

    float nextBurst_ = 0;
    float nextHit_ = 0;
};

} // namespace app

// ParticleEffect: sprites thrown out from the object and simulated on the frame clock (scaled time,
// so a paused game freezes them). A play cycle lasts `duration`: it starts with `burstCount`
// particles at once and emits `emissionRate` per second through it; a looping effect starts the
// next cycle (burst included) where the last ended. Particles leave along the object's up axis,
// spread up to `spreadAngle` degrees (180: every direction), from a ball of `shapeRadius`, and keep
// their world positions when the emitter moves. Colour and size go from the start values to the
// end values over each particle's life. Choice: the effect draws from its own generator (seeded by
// `seed`, or from a process-wide count when 0), so visuals never change the game's random sequence.
#pragma once

#include "engine/render/RenderComponent.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0; // radians about the view axis
};

class ParticleEffect final : public RenderComponent {
    ENGINE_COMPONENT(ParticleEffect)
public:
    // playing
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5.0f;
    // emission
    float emissionRate = 10.0f; // per second, up to MaxEmissionRate
    int burstCount = 0;         // at the start of each cycle
    int maxParticles = 500;     // up to MaxParticles

    // Far above any effect of the game; a file asking for more gets these.
    static constexpr int MaxParticles = 10000;
    static constexpr float MaxEmissionRate = 10000.0f;
    // shape
    float spreadAngle = 25.0f; // degrees from the object's up axis
    float shapeRadius = 0.0f;
    // each particle at birth; variations are fractions of the value, either way at random
    float startLifetime = 1.5f;
    float lifetimeVariation = 0.2f;
    float startSpeed = 2.0f;
    float speedVariation = 0.3f;
    float startSize = 0.3f;
    float sizeVariation = 0.2f;
    float startRotation = 0.0f;     // radians
    float rotationVariation = 0.0f; // radians, either way
    float rotationSpeed = 0.0f;     // radians per second
    // over each particle's life
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float endSizeScale = 1.0f;
    float gravity = 0.0f; // world units per second squared, downward
    float drag = 0.0f;    // fraction of the speed lost per second
    // look
    std::string texture = "glow";
    bool additive = false;
    std::uint32_t seed = 0;

    template <class Ar> void Fields(Ar& ar) {
        RenderComponent::Fields(ar);
        ar("playOnAwake", playOnAwake);
        ar("loop", loop);
        ar("duration", duration);
        ar("emissionRate", emissionRate);
        ar("burstCount", burstCount);
        ar("maxParticles", maxParticles);
        ar("spreadAngle", spreadAngle);
        ar("shapeRadius", shapeRadius);
        ar("startLifetime", startLifetime);
        ar("lifetimeVariation", lifetimeVariation);
        ar("startSpeed", startSpeed);
        ar("speedVariation", speedVariation);
        ar("startSize", startSize);
        ar("sizeVariation", sizeVariation);
        ar("startRotation", startRotation);
        ar("rotationVariation", rotationVariation);
        ar("rotationSpeed", rotationSpeed);
        ar("startColor", startColor);
        ar("endColor", endColor);
        ar("endSizeScale", endSizeScale);
        ar("gravity", gravity);
        ar("drag", drag);
        ar("texture", texture);
        ar("additive", additive);
        ar("seed", seed);
    }

    // Starts a cycle with its burst; does nothing while already playing.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` particles now (up to maxParticles), playing or not.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing, or with particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Moves the effect on by `seconds` (Update does it with the frame time).
    void Simulate(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Collect(const RenderContext& ctx, DrawList& out) const override;

private:
    float Uniform(); // 0..1
    float Vary(float value, float variation);
    int Capacity() const; // maxParticles within 0..MaxParticles
    void EmitOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0; // particles owed to the emission rate, carried between frames
    std::uint32_t state_ = 0;
};

} // namespace engine

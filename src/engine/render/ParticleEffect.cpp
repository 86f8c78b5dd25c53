#include "engine/render/ParticleEffect.hpp"

#include "engine/Math.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
std::uint32_t nextSeed = 0x9e3779b9u;
}

float ParticleEffect::Uniform() {
    if (state_ == 0) {
        state_ = seed ? seed : (nextSeed += 0x6d2b79f5u);
        if (state_ == 0) state_ = 1;
    }
    // xorshift32: small, fast and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

float ParticleEffect::Vary(float value, float variation) {
    return value * (1.0f + variation * (Uniform() * 2.0f - 1.0f));
}

int ParticleEffect::Capacity() const { return std::clamp(maxParticles, 0, MaxParticles); }

void ParticleEffect::EmitOne() {
    if (static_cast<int>(particles_.size()) >= Capacity()) return;
    constexpr float pi = std::numbers::pi_v<float>;
    // A direction in the cone around local up: cos(polar angle) uniform gives an even spread.
    float cosMax = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * Math::Deg2Rad);
    float cosA = 1.0f - Uniform() * (1.0f - cosMax);
    float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    float turn = 2.0f * pi * Uniform();
    glm::vec3 local(sinA * std::cos(turn), cosA, sinA * std::sin(turn));
    const glm::quat rot = transform().rotation();

    Particle p;
    p.position = transform().position();
    if (shapeRadius > 0) p.position += rot * (local * (shapeRadius * Uniform()));
    p.velocity = rot * local * Vary(startSpeed, speedVariation);
    p.lifetime = std::max(0.01f, Vary(startLifetime, lifetimeVariation));
    p.size = std::max(0.0f, Vary(startSize, sizeVariation));
    p.rotation = startRotation + rotationVariation * (Uniform() * 2.0f - 1.0f);
    particles_.push_back(p);
}

void ParticleEffect::Emit(int count) {
    // Only as many as there is room for: a huge count from a scene file must not spin here.
    count = std::min(count, Capacity() - particleCount());
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleEffect::Play() {
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
}

void ParticleEffect::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        if (drag > 0) p.velocity *= std::max(0.0f, 1.0f - drag * dt);
        p.position += p.velocity * dt;
        p.rotation += rotationSpeed * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;

    // Emission owed until the end of the cycle, then the next cycle or the stop.
    float cycle = std::max(duration, 0.01f);
    float remaining = dt;
    while (remaining > 0 && playing_) {
        float step = std::min(remaining, cycle - cycleTime_);
        // NaN and negative rates emit nothing (the comparison fails), huge ones the most there is.
        const float rate = emissionRate > 0 ? std::min(emissionRate, MaxEmissionRate) : 0.0f;
        emitDebt_ += rate * step;
        // Whole particles owed; what finds no room is dropped.
        const float whole = std::floor(emitDebt_);
        emitDebt_ -= whole;
        if (whole >= 1) Emit(Math::ClampToInt(whole, 0, Capacity()));
        cycleTime_ += step;
        remaining -= step;
        if (cycleTime_ >= cycle) {
            if (loop) {
                cycleTime_ = 0;
                Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
}

void ParticleEffect::OnEnable() {
    RenderComponent::OnEnable();
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    RenderComponent::OnDisable();
    Stop(true);
}

void ParticleEffect::Update() { Simulate(Time::deltaTime); }

void ParticleEffect::Collect(const RenderContext& ctx, DrawList& out) const {
    if (particles_.empty()) return;
    const DrawStyle style{TextureLibrary::Find(texture), additive, sortingOrder};
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        float size = p.size * (1.0f + (endSizeScale - 1.0f) * t);
        glm::vec4 color = startColor + (endColor - startColor) * t;
        AddBillboard(ctx, out, style, p.position, glm::vec2(size * 0.5f), p.rotation, color);
    }
}

} // namespace engine

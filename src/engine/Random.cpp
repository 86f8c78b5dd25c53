#include "engine/Random.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace engine {

namespace {
std::mt19937 engine32{Random::DefaultSeed};
std::function<std::uint32_t()> injected;
Random::State drawn; // the seed and the generator's words taken since
} // namespace

void Random::Seed(std::uint32_t seed) {
    engine32.seed(seed);
    drawn = {seed, 0};
}

std::uint32_t Random::NextWord() {
    if (injected) return injected();
    ++drawn.draws;
    return static_cast<std::uint32_t>(engine32());
}

Random::State Random::GetState() { return drawn; }

void Random::Restore(State state) {
    Seed(state.seed);
    engine32.discard(state.draws);
    drawn.draws = state.draws;
}

float Random::value() {
    // Dividing by the largest word (not 2^32) is what makes 1 reachable.
    return static_cast<float>(static_cast<double>(NextWord()) / 4294967295.0);
}

float Random::Range(float a, float b) {
    float t = value();
    // This form lands exactly on a at t = 0 and exactly on b at t = 1; a + (b - a) * t may not.
    float v = a * (1.0f - t) + b * t;
    return std::clamp(v, std::min(a, b), std::max(a, b)); // rounding must not step outside
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Multiply-and-shift maps [0, 2^32) onto [0, span) without reaching span.
    auto offset = (static_cast<std::uint64_t>(NextWord()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(offset));
}

glm::vec2 Random::insideUnitCircle() {
    // Polar form rather than rejection: an injected constant generator must not loop forever.
    float angle = value() * 2.0f * std::numbers::pi_v<float>;
    float r = std::sqrt(value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

glm::vec3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = value() * 2.0f * std::numbers::pi_v<float>;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

glm::vec3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

void Random::SetGenerator(std::function<std::uint32_t()> generator) { injected = std::move(generator); }

void Random::ResetForTests() {
    injected = nullptr;
    Seed(DefaultSeed);
}

} // namespace engine

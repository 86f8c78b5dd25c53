// The game's one random source: std::mt19937 underneath (its output is fixed by the standard, so a
// seed replays the same run on every platform). Float draws include both ends, int ranges exclude the
// upper end. Every draw maps raw 32-bit words by hand rather than through std:: distributions, whose
// results differ between standard libraries; tests may inject the raw words.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

namespace engine {

struct Random {
    static constexpr std::uint32_t DefaultSeed = 5489u; // mt19937's own default

    static void Seed(std::uint32_t seed);

    // A float in [0, 1]; a raw word of 0 gives 0 and 0xFFFFFFFF gives 1.
    static float value();
    // A float between a and b, both included (a > b is allowed and mirrors the range).
    static float Range(float a, float b);
    // An int in [a, b); a when b <= a.
    static int Range(int a, int b);

    // Uniform over the disc / ball / sphere of radius 1; each uses a fixed number of draws.
    static glm::vec2 insideUnitCircle();
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();

    // Replaces the generator's raw 32-bit words (tests); an empty function restores the generator.
    static void SetGenerator(std::function<std::uint32_t()> generator);
    // Back to DefaultSeed with no injected generator.
    static void ResetForTests();

    // One raw 32-bit word, from the injected generator if any.
    static std::uint32_t NextWord();

    // Where the generator stands: its seed and the words drawn since. Small enough to hash and save;
    // Restore re-seeds and skips the words, which takes a millisecond per few million draws.
    struct State {
        std::uint32_t seed = DefaultSeed;
        std::uint64_t draws = 0;
        bool operator==(const State&) const = default;
    };
    static State GetState();
    static void Restore(State state);
};

} // namespace engine

// A tiny deterministic synthesiser for the game's sound effects: voices (an oscillator or noise with
// a pitch glide and an attack / decay envelope) mixed into one mono buffer and normalised. Noise comes
// from a seeded integer generator, so the same recipe and seed give the same samples everywhere.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Voice {
    float start = 0; // seconds into the clip
    float duration = 0.1f;
    Wave wave = Wave::Sine;
    float freqFrom = 440; // Hz, glides exponentially to freqTo
    float freqTo = 440;
    float gain = 1;
    float attack = 0.005f; // seconds of linear rise
    float decay = 2;       // power of the fall to silence over the rest of the voice (1 = linear)
    float smoothing = 0;   // noise only: 0 bright .. 0.99 dark (one-pole low-pass)
};

constexpr int SampleRate = 22050;

// Mixes the voices; the peak is normalised to `peak` (silence stays silent).
std::vector<float> Render(const std::vector<Voice>& voices, std::uint32_t seed, float peak = 0.9f);

} // namespace engine::synth

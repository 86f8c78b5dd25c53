/*
 * Mixes a list of voices into one mono sample buffer. Each voice is generated sample by sample as
 * waveform times gain times envelope and added in place, the buffer growing when a voice ends
 * beyond it. Noise voices all draw from one generator, so the order of the voices changes their
 * samples. Scaling to the peak comes last, since it needs the loudest sample of the finished mix.
 */
#include "engine/audio/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

class NoiseSource {
public:
    // Xorshift never leaves a zero state, so a zero seed is replaced by a fixed non-zero one.
    explicit NoiseSource(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next() { // xorshift32, in -1..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

float Oscillator(Wave wave, double phase) { // phase in cycles
    double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
    case Wave::Square: return p < 0.5 ? 1.0f : -1.0f;
    case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Wave::Saw: return static_cast<float>(2.0 * p - 1.0);
    case Wave::Noise: return 0.0f;
    }
    return 0.0f;
}

float Envelope(const Voice& v, float t) {
    if (t < v.attack) return v.attack > 0 ? t / v.attack : 1.0f;
    float rest = v.duration - v.attack;
    if (rest <= 0) return 1.0f;
    float fall = 1.0f - (t - v.attack) / rest;
    // With attack 0.1, duration 0.5 and decay 2, t = 0.3 gives fall 0.5 and a level of 0.25.
    return std::pow(std::max(0.0f, fall), v.decay);
}

void AddVoice(std::vector<float>& out, const Voice& v, NoiseSource& noise) {
    auto first = static_cast<std::size_t>(std::lround(v.start * SampleRate));
    auto count = static_cast<std::size_t>(std::lround(v.duration * SampleRate));
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    double phase = 0;
    float lowPassed = 0;
    double ratio = v.freqFrom > 0 ? static_cast<double>(v.freqTo) / v.freqFrom : 1.0;
    for (std::size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / SampleRate;
        float s;
        if (v.wave == Wave::Noise) {
            lowPassed = lowPassed * v.smoothing + noise.Next() * (1.0f - v.smoothing);
            s = lowPassed;
        } else {
            double progress = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
            // The pitch may change with every sample, so phase is summed step by step to keep the
            // wave continuous. From 220 to 880 Hz the ratio is 4, and halfway the pitch is 220 *
            // 4^0.5 = 440 Hz.
            phase += v.freqFrom * std::pow(ratio, progress) / SampleRate;
            s = Oscillator(v.wave, phase);
        }
        out[first + i] += s * v.gain * Envelope(v, t);
    }
}

} // namespace

std::vector<float> Render(const std::vector<Voice>& voices, std::uint32_t seed, float peak) {
    std::vector<float> out;
    NoiseSource noise(seed);
    for (const Voice& v : voices) AddVoice(out, v, noise);
    float highest = 0;
    for (float s : out) highest = std::max(highest, std::abs(s));
    if (highest > 0)
        for (float& s : out) s *= peak / highest;
    return out;
}

} // namespace engine::synth

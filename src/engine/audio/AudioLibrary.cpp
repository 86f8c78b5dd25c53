/*
 * Turns a fixed table of recipes into clips on demand and keeps each clip for later calls. A
 * lookup tries the cache, then the table, and on a match renders the recipe's voices together with
 * a number hashed from the name. Get adds a warning on top of Find, and SynthesizeAll fills the
 * cache ahead of use.
 */
#include "engine/audio/AudioLibrary.hpp"

#include "engine/Log.hpp"
#include "engine/audio/Synth.hpp"

#include <cstdint>
#include <map>
#include <set>

namespace engine {

namespace {

using synth::Voice;
using synth::Wave;

// The voices come from a function, so the table builds no vectors until a clip is rendered.
struct Recipe {
    const char* name;
    std::vector<Voice> (*voices)();
};

// Notes of an arpeggio or melody, one after another.
std::vector<Voice> Notes(std::initializer_list<float> freqs, float step, float length, Wave wave,
                         float gain = 1) {
    std::vector<Voice> out;
    // Step spaces only the starts, so notes overlap when length exceeds it: three notes with step
    // 0.08 and length 0.18 start at 0, 0.08 and 0.16, and the last ends at 0.34.
    float t = 0;
    for (float f : freqs) {
        out.push_back({t, length, wave, f, f, gain, 0.004f, 1.5f});
        t += step;
    }
    return out;
}

// Takes the first list by value, so a temporary from Notes is moved in rather than copied.
std::vector<Voice> Append(std::vector<Voice> a, const std::vector<Voice>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Names must be unique, since FindRecipe returns the first match. Captureless lambdas convert to
// the plain function pointer that Recipe holds.
const Recipe recipes[] = {
    {"shot",
     [] {
         return std::vector<Voice>{{0, 0.09f, Wave::Noise, 0, 0, 0.7f, 0.001f, 3, 0.3f},
                                   {0, 0.08f, Wave::Square, 900, 280, 0.35f, 0.001f, 2}};
     }},
    {"shot_heavy",
     [] {
         return std::vector<Voice>{{0, 0.4f, Wave::Noise, 0, 0, 0.8f, 0.002f, 2.5f, 0.9f},
                                   {0, 0.35f, Wave::Sine, 140, 45, 1.0f, 0.002f, 1.5f}};
     }},
    {"beam",
     [] {
         return std::vector<Voice>{{0, 0.45f, Wave::Saw, 620, 660, 0.5f, 0.02f, 0.6f},
                                   {0, 0.45f, Wave::Square, 1240, 1320, 0.15f, 0.02f, 0.6f}};
     }},
    {"zap",
     [] {
         return std::vector<Voice>{{0, 0.18f, Wave::Noise, 0, 0, 0.8f, 0.001f, 2, 0.0f},
                                   {0, 0.15f, Wave::Square, 2200, 380, 0.4f, 0.001f, 1.5f}};
     }},
    {"hit",
     [] {
         return std::vector<Voice>{{0, 0.06f, Wave::Noise, 0, 0, 0.6f, 0.001f, 3, 0.5f},
                                   {0, 0.07f, Wave::Sine, 320, 140, 0.8f, 0.001f, 2}};
     }},
    {"explosion",
     [] {
         return std::vector<Voice>{{0, 0.9f, Wave::Noise, 0, 0, 1.0f, 0.003f, 2.2f, 0.93f},
                                   {0, 0.6f, Wave::Sine, 90, 28, 0.9f, 0.003f, 1.8f}};
     }},
    {"creep_death",
     [] {
         return std::vector<Voice>{{0, 0.28f, Wave::Triangle, 520, 110, 0.8f, 0.002f, 1.5f},
                                   {0, 0.1f, Wave::Noise, 0, 0, 0.4f, 0.001f, 2, 0.6f}};
     }},
    {"build",
     [] {
         // The beeps start at 0, 0.11 and 0.22 and the last ends at 0.27, so the 0.33 noise runs
         // under all three.
         return Append(Notes({440, 440, 440}, 0.11f, 0.05f, Wave::Square, 0.5f),
                       {{0, 0.33f, Wave::Noise, 0, 0, 0.2f, 0.001f, 4, 0.8f}});
     }},
    {"build_complete",
     [] {
         return Notes({523.25f, 659.25f, 783.99f}, 0.08f, 0.18f, Wave::Triangle);
     }},
    {"upgrade",
     [] {
         return std::vector<Voice>{{0, 0.32f, Wave::Saw, 300, 620, 0.6f, 0.01f, 1}};
     }},
    {"upgrade_complete",
     [] {
         return Notes({659.25f, 783.99f, 987.77f, 1318.5f}, 0.07f, 0.16f, Wave::Triangle);
     }},
    {"sell",
     [] {
         return Notes({1318.5f, 1567.98f}, 0.07f, 0.2f, Wave::Sine);
     }},
    {"invalid",
     [] {
         return Notes({220, 174.61f}, 0.12f, 0.16f, Wave::Square, 0.6f);
     }},
    {"lost_life",
     [] {
         return std::vector<Voice>{{0, 0.45f, Wave::Sine, 440, 210, 0.9f, 0.005f, 1.2f},
                                   {0, 0.45f, Wave::Triangle, 445, 212, 0.4f, 0.005f, 1.2f}};
     }},
    {"new_wave",
     [] {
         return Notes({392, 523.25f}, 0.16f, 0.3f, Wave::Square, 0.5f);
     }},
    {"wave_cleared",
     [] {
         return Notes({523.25f, 659.25f, 783.99f, 1046.5f}, 0.09f, 0.2f, Wave::Triangle);
     }},
    {"perk",
     [] {
         return Notes({880, 1174.66f, 1760}, 0.06f, 0.22f, Wave::Sine);
     }},
    {"win",
     [] {
         // A step of 0 starts the second group's notes together as a chord. It lasts 0.7, just
         // past the melody, whose last note runs from 0.42 to 0.64.
         return Append(Notes({523.25f, 659.25f, 783.99f, 1046.5f}, 0.14f, 0.22f, Wave::Triangle),
                       Notes({523.25f, 659.25f, 783.99f}, 0.0f, 0.7f, Wave::Sine, 0.5f));
     }},
    {"lose",
     [] {
         return Notes({392, 369.99f, 349.23f, 329.63f}, 0.22f, 0.34f, Wave::Triangle);
     }},
    {"click",
     [] {
         return std::vector<Voice>{{0, 0.025f, Wave::Square, 1500, 1200, 0.5f, 0.0005f, 2},
                                   {0, 0.012f, Wave::Noise, 0, 0, 0.3f, 0.0005f, 2, 0.2f}};
     }},
};

// 32-bit FNV-1a, written out because std::hash may differ between standard libraries, while this
// depends on the name alone.
std::uint32_t Fnv1a(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) {
        // The cast stops bytes above 0x7F from being sign-extended where char is signed, which
        // would change the hash.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

struct LibraryState {
    // The transparent comparator lets a string_view be looked up without building a std::string.
    std::map<std::string, AudioClipPtr, std::less<>> made;
    std::set<std::string, std::less<>> warned;
};

LibraryState& L() {
    static LibraryState state;
    return state;
}

// The pointer leads into the static table, so it stays valid; null means no such recipe.
const Recipe* FindRecipe(std::string_view name) {
    for (const Recipe& r : recipes)
        if (name == r.name) return &r;
    return nullptr;
}

} // namespace

// Repeated calls return the same pointer, which matters beyond saving work: the mixer backend keys
// its converted sounds by that pointer. Unknown names are not cached and search the table again
// each time.
AudioClipPtr AudioLibrary::Find(std::string_view name) {
    LibraryState& lib = L();
    if (auto it = lib.made.find(name); it != lib.made.end()) return it->second;
    const Recipe* recipe = FindRecipe(name);
    if (!recipe) return nullptr;
    auto clip = std::make_shared<const AudioClip>(
        std::string(name), synth::Render(recipe->voices(), Fnv1a(name)), synth::SampleRate);
    lib.made.emplace(std::string(name), clip);
    return clip;
}

AudioClipPtr AudioLibrary::Get(std::string_view name) {
    AudioClipPtr clip = Find(name);
    // The order of the two tests matters: a name is recorded only when its lookup failed, and
    // insert reports true only the first time, so later misses stay quiet.
    if (!clip && L().warned.insert(std::string(name)).second)
        Log::Warning("Audio: no sound named '" + std::string(name) + "'");
    return clip;
}

std::vector<std::string> AudioLibrary::Names() {
    std::vector<std::string> out;
    for (const Recipe& r : recipes) out.emplace_back(r.name);
    return out;
}

void AudioLibrary::SynthesizeAll() {
    // The results can be dropped because Find has stored them; a second run only repeats lookups.
    for (const Recipe& r : recipes) Find(r.name);
}

void AudioLibrary::ResetForTests() { L().warned.clear(); }

} // namespace engine

// The synthesised sound effects: every named clip exists, is audible, bounded and of a sensible
// length; the same recipe makes the same samples; unknown names answer nothing.
#include "engine/Log.hpp"
#include "engine/audio/AudioLibrary.hpp"
#include "engine/audio/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

// Checks the sound effects at two levels: clips fetched from the library by name, and raw samples
// rendered straight from a recipe. The first test walks the library's own list of names, so a clip
// added later is held to the same limits on peak and length. The renderer is then compared with
// itself for equal and unequal seeds, and the last test counts the warnings that unknown names
// leave in the log.
TEST(AudioLibrary, EveryNamedClipIsAudibleBoundedAndShort) {
    const std::vector<std::string> names = AudioLibrary::Names();
    for (const char* expected :
         {"shot", "hit", "explosion", "build", "sell", "invalid", "lost_life", "win", "lose", "click"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    for (const std::string& name : names) {
        AudioClipPtr clip = AudioLibrary::Get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        float peak = 0;
        for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.5f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(clip->length(), 0.01f) << name;
        EXPECT_LT(clip->length(), 2.0f) << name;
    }
    EXPECT_LT(AudioLibrary::Get("click")->length(), 0.1f);
    EXPECT_GT(AudioLibrary::Get("win")->length(), 0.5f);
}

TEST(AudioLibrary, TheSameRecipeAndSeedMakeTheSameSamples) {
    const std::vector<synth::Voice> recipe = {{0, 0.2f, synth::Wave::Noise, 0, 0, 1, 0.001f, 2, 0.5f},
                                              {0.05f, 0.1f, synth::Wave::Square, 800, 200, 0.5f}};
    // The vectors are compared exactly, sample by sample, so even the noise voice must repeat for
    // the same seed.
    EXPECT_EQ(synth::Render(recipe, 7), synth::Render(recipe, 7));
    EXPECT_NE(synth::Render(recipe, 7), synth::Render(recipe, 8));
    // The first voice's 0.2 s sets the size; the second voice, with 0.05 and 0.1, adds nothing to
    // it.
    EXPECT_EQ(synth::Render(recipe, 7).size(), static_cast<std::size_t>(0.2f * synth::SampleRate));
}

TEST(AudioLibrary, AnUnknownNameAnswersNothingWithOneWarning) {
    // The warning is counted, so the library is reset first to keep lookups of earlier tests from
    // affecting the count.
    AudioLibrary::ResetForTests();
    LogCapture log;
    EXPECT_FALSE(AudioLibrary::Get("kazoo"));
    EXPECT_FALSE(AudioLibrary::Get("kazoo"));
    EXPECT_FALSE(AudioLibrary::Find("trumpet"));
    // Three failed lookups leave one warning: the repeated Get adds none, and neither does Find.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("kazoo"));
}

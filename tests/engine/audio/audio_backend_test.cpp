// Choosing the backend: the device through SDL_mixer when it opens (the dummy driver in tests), and
// the silent backend with one log line when it does not.
#include "engine/Log.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioLibrary.hpp"
#include "engine/audio/AudioSource.hpp"
#include "support/EngineTest.hpp"

#include <SDL.h>
#include <cstdlib>
#include <string>

using namespace engine;
using testing_support::EngineTest;

namespace {

// Sets an environment variable for the life of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv can go stale once
        // setenv runs. had_ tells a variable that was not set from one set to an empty text, so
        // the destructor can bring back either state.
        if (const char* old = std::getenv(name)) {
            old_ = old;
            had_ = true;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the scope; the tests pass string
    // literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

} // namespace

class AudioBackendTest : public EngineTest {
protected:
    // Each test picks its own backend through Init, so audio is reset here to keep that choice out
    // of the next test.
    void TearDown() override {
        Audio::ResetForTests();
        EngineTest::TearDown();
    }
};

TEST_F(AudioBackendTest, TheDeviceBackendPlaysSourcesOnMixerChannels) {
    // SDL reads this variable when the audio opens, so it has to be set before Init.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(Audio::Init(false));
    EXPECT_FALSE(Audio::silent());
    EXPECT_STREQ(Audio::backend().name(), "sdl_mixer");

    auto* a = CreateObject("A")->AddComponent<AudioSource>();
    auto* b = CreateObject("B")->AddComponent<AudioSource>();
    a->clip = b->clip = AudioLibrary::Get("explosion");
    a->volume = 0.5f;
    a->Play();
    b->Play();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(Audio::backend().playingCount(), 2) << "one channel per playing source";
    // SDL_mixer keeps volume as whole steps from 0 to 128, so the check allows an error of one
    // step.
    EXPECT_NEAR(a->playingVolume(), 0.5f, 1.0f / 128);
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
}

TEST_F(AudioBackendTest, ADeviceThatCannotOpenFallsBackToSilenceWithOneLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    LogCapture log;
    // A false result is not fatal: a backend is still in place, and the source below plays on it.
    EXPECT_FALSE(Audio::Init(false));
    EXPECT_TRUE(Audio::silent());
    EXPECT_STREQ(Audio::backend().name(), "silent");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("sound device"));

    auto* s = CreateObject("S")->AddComponent<AudioSource>();
    s->clip = AudioLibrary::Get("click");
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "the silent backend still keeps time";
}

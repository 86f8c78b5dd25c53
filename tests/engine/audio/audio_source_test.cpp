// Audio sources on the silent backend: a clip plays for its length of game time and then stops,
// looping, stopping and one-shots, the listener volume, and clips named in scene fields.
#include "engine/Log.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioLibrary.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Time.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
using testing_support::EngineTest;

namespace {

// 0.5 s of silence at 1000 Hz: lengths in binary fractions keep the frame sums exact.
AudioClipPtr HalfSecondClip(const char* name = "test") {
    return std::make_shared<const AudioClip>(name, std::vector<float>(500, 0.0f), 1000);
}

} // namespace

class AudioSourceTest : public EngineTest {
protected:
    // The source is created after the audio reset, so each test starts with a fresh source and
    // nothing playing.
    void SetUp() override {
        EngineTest::SetUp();
        Audio::ResetForTests();
        source = CreateObject("Speaker")->AddComponent<AudioSource>();
        source->clip = HalfSecondClip();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Audio::ResetForTests();
    }

    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthAndNotAfter) {
    // With frames of 0.125 s the clip takes 0.5 / 0.125 = 4 frames: it still plays after three
    // (0.375 s) and has ended after the fourth, when the time played equals the length exactly.
    // The other frame lengths give 8 and 2 frames.
    for (double frame : {0.125, 0.0625, 0.25}) {
        source->Play();
        EXPECT_TRUE(source->isPlaying()) << frame;
        const int framesInClip = static_cast<int>(0.5 / frame);
        RunFrames(framesInClip - 1, frame);
        EXPECT_TRUE(source->isPlaying()) << frame << ": one frame before the end";
        RunFrames(1, frame);
        EXPECT_FALSE(source->isPlaying()) << frame << ": at the clip's length";
    }
}

TEST_F(AudioSourceTest, TheClipKeepsUnscaledTimeLikeADeviceWould) {
    Time::timeScale = 0; // a paused game still hears its sounds end
    source->Play();
    // Four frames of 0.125 s add up to the clip's 0.5 s, although scaled game time has not moved
    // at all.
    RunFrames(4, 0.125);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopStopPlayAgainAndDisabling) {
    source->loop = true;
    source->Play();
    // Ten frames are 1.25 s, two and a half times the clip's length.
    RunFrames(10, 0.125);
    EXPECT_TRUE(source->isPlaying()) << "a loop plays past its length";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    source->loop = false;
    source->Play();
    RunFrames(3, 0.125);
    // The two runs of 0.375 s make 0.75 s together, past the clip's end, so it can still be
    // playing only if this call went back to the beginning.
    source->Play(); // starts over
    RunFrames(3, 0.125);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Audio::backend().playingCount(), 1) << "the restart cut the first sound off";

    // Deactivating the object must also free the sound in the backend, not just change what the
    // source reports.
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Audio::backend().playingCount(), 0);
}

TEST_F(AudioSourceTest, AOneShotLayersOverTheClipAndCountsAsPlaying) {
    source->Play();
    RunFrames(2, 0.125);
    // The one-shot starts at 0.25 s and so lasts until 0.75 s, while the clip ends at 0.5 s, which
    // is the moment checked below.
    source->PlayOneShot(HalfSecondClip("layer"));
    EXPECT_EQ(Audio::backend().playingCount(), 2);
    RunFrames(2, 0.125);
    EXPECT_TRUE(source->isPlaying()) << "the clip ended, the one-shot has not";
    // playingVolume speaks for the clip alone, so it is zero even while the one-shot sounds.
    EXPECT_EQ(source->playingVolume(), 0.0f);
    // Stop cuts one-shots off as well as the clip.
    source->Stop();
    EXPECT_EQ(Audio::backend().playingCount(), 0);
}

TEST_F(AudioSourceTest, TheListenerVolumeScalesEverySource) {
    struct Case {
        float source, listener, effective;
    };
    // Each factor is limited to 0..1 before they are multiplied: 2 and 0.5 give 0.5, not 1, and a
    // listener at -1 gives 0. In the plain case 0.8 * 0.5 = 0.4.
    const Case cases[] = {{1, 1, 1}, {0.8f, 0.5f, 0.4f}, {1, 0, 0}, {2, 0.5f, 0.5f}, {0.5f, -1, 0}};
    for (const Case& c : cases) {
        source->volume = c.source;
        AudioListener::volume = c.listener;
        EXPECT_FLOAT_EQ(source->effectiveVolume(), c.effective);
        source->Play();
        EXPECT_FLOAT_EQ(source->playingVolume(), c.effective);
    }

    // A change while playing reaches the sound in the source's next Update.
    source->volume = 1;
    AudioListener::volume = 1;
    source->Play();
    AudioListener::volume = 0.25f;
    // One frame of 0.125 s is well inside the 0.5 s clip, so the sound is still there to take the
    // new volume.
    RunFrames(1, 0.125);
    EXPECT_FLOAT_EQ(source->playingVolume(), 0.25f);
}

TEST_F(AudioSourceTest, SceneFieldsNameClipsFromTheLibrary) {
    LogCapture log;
    Json fields = {{"clip", "explosion"}, {"volume", 0.5}, {"loop", true}};
    ReadContext ctx;
    ctx.file = "level.json";
    JsonReader reader(fields, ctx);
    source->Visit(reader);
    ASSERT_TRUE(source->clip);
    // The pointers are compared: the field holds the library's own shared clip, not a copy of it.
    EXPECT_EQ(source->clip, AudioLibrary::Get("explosion"));
    EXPECT_TRUE(source->loop);

    Json written;
    JsonWriter writer(written, nullptr);
    source->Visit(writer);
    EXPECT_EQ(written["clip"], "explosion");

    // The source still holds the explosion clip here, so this also shows that an unknown name
    // clears the field instead of leaving the old clip.
    Json unknown = {{"clip", "kazoo"}};
    JsonReader badReader(unknown, ctx);
    source->Visit(badReader);
    EXPECT_FALSE(source->clip);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("level.json"));
    EXPECT_TRUE(log.Contains("'kazoo'"));
}

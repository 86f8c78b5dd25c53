// AudioManager: the world-sound throttle and source reuse, the stored volumes, the event cues, and
// the static instance across managers.
#include "support/GameTest.hpp"

#include "engine/Log.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Prefs.hpp"
#include "game/camera_audio/AudioManager.hpp"

#include <memory>
#include <string>
#include <vector>

using Zelvorn::AudioManager;

namespace {

// A silent clip of `seconds`; the silent backend keeps it playing that long.
engine::AudioClipPtr Clip(const std::string& name, float seconds = 1) {
    // At a rate of 1000 samples a second the sample count is the length in milliseconds: 0.5 s
    // gives 500 samples.
    auto samples = static_cast<std::size_t>(seconds * 1000);
    return std::make_shared<engine::AudioClip>(name, std::vector<float>(samples, 0.0f), 1000);
}

// Skips references that are empty or whose source has been destroyed.
int PlayingCount(const std::vector<engine::Ref<engine::AudioSource>>& list) {
    int n = 0;
    for (const auto& s : list)
        if (s && s->isPlaying()) ++n;
    return n;
}

} // namespace

// Leaves making the manager to each test, so that a test can first store volumes or call the
// static functions with no manager present. Sounds are then triggered through the static calls and
// checked on the manager's two source lists, one for world sounds and one for interface sounds.
class AudioManagerTest : public testing_support::GameTest {
protected:
    AudioManager* Make(const char* name = "AudioManager") {
        engine::GameObject* obj = engine::CreateObject(name);
        auto* m = obj->AddComponent<AudioManager>();
        // The manager has its sources and stored volumes only after this first frame, which takes
        // no game time.
        RunFrames(1, 0.0);
        return m;
    }
};

TEST_F(AudioManagerTest, TheSameWorldClipPlaysOnceWithinTheCooldownAndAgainAfterIt) {
    struct Case {
        int framesApart; // of 0.01 s each
        int expectedPlays;
    };
    Make();
    // Five frames of 0.01 s are 0.05 s, still within the cooldown, so the second call is dropped.
    // Ten frames are 0.1 s, and it plays. The clips last 1 s, so the first play is still running
    // when the count is taken.
    for (const Case& c : {Case{5, 1}, Case{10, 2}}) {
        SCOPED_TRACE(c.framesApart);
        engine::AudioClipPtr shot = Clip("shot" + std::to_string(c.framesApart)); // throttled on its own
        AudioManager::PlaySound(shot, glm::vec3(0), 1);
        RunFrames(c.framesApart, 0.01);
        AudioManager::PlaySound(shot, glm::vec3(0), 1);
        EXPECT_EQ(AudioManager::GetClipPlayCount(shot), c.expectedPlays);
    }
}

TEST_F(AudioManagerTest, TheSixteenthSimultaneousSoundCutsOffTheFirstSource) {
    AudioManager* m = Make();
    ASSERT_EQ(m->audioSourceList.size(), 15u);
    ASSERT_EQ(m->audioSourceList_UI.size(), 8u);
    EXPECT_EQ(m->audioSourceList.front()->gameObject().name, "AudioSource1");
    EXPECT_EQ(m->audioSourceList_UI.back()->gameObject().name, "AudioSource_UI_8");

    std::vector<engine::AudioClipPtr> clips;
    // Every sound has a clip of its own, so the throttle on repeated clips plays no part. Sounds 0
    // to 14 fill the fifteen sources, and sound 15 takes over source 0 along with its position.
    for (int i = 0; i < 16; ++i) {
        clips.push_back(Clip("c" + std::to_string(i)));
        AudioManager::PlaySound(clips.back(), glm::vec3(i, 0, 0), 0.5f);
    }
    EXPECT_EQ(PlayingCount(m->audioSourceList), 15);
    // The count covers only what is playing now, so the clip that was cut off is back at 0.
    EXPECT_EQ(AudioManager::GetClipPlayCount(clips[0]), 0);
    EXPECT_EQ(AudioManager::GetClipPlayCount(clips[15]), 1);
    EXPECT_EQ(m->audioSourceList[0]->clip, clips[15]);
    EXPECT_EQ(m->audioSourceList[0]->transform().position(), glm::vec3(15, 0, 0));
    EXPECT_EQ(m->audioSourceList[1]->clip, clips[1]);
}

TEST_F(AudioManagerTest, VolumesDefaultToOneAndAreStored) {
    EXPECT_FLOAT_EQ(AudioManager::GetVolumeSFX(), 1);
    EXPECT_FLOAT_EQ(AudioManager::GetVolumeUI(), 1);

    // Stored before the manager exists, to show that it applies the saved volumes to its sources
    // when it starts.
    engine::Prefs::SetFloat("Zelvorn_Volume_UI", 0.25f);
    engine::Prefs::SetFloat("Zelvorn_Volume_SFX", 0.5f);
    AudioManager* m = Make();
    EXPECT_FLOAT_EQ(m->audioSourceList_UI[0]->volume, 0.25f);

    AudioManager::SetVolumeUI(0.75f);
    AudioManager::SetVolumeSFX(0.1f);
    // The last of the eight sources, showing that a change reaches sources that already exist.
    EXPECT_FLOAT_EQ(m->audioSourceList_UI[7]->volume, 0.75f);
    engine::Prefs::ResetForTests(); // read back from the file
    EXPECT_FLOAT_EQ(AudioManager::GetVolumeUI(), 0.75f);
    EXPECT_FLOAT_EQ(AudioManager::GetVolumeSFX(), 0.1f);
}

// Each slider sets only its own sounds: "Sound Effects" the world sounds, "Event Sounds" the event
// jingles. (The world volume once went through the listener and silenced the jingles too; this
// test's predecessor asserted that listener volume.)
TEST_F(AudioManagerTest, EachVolumeScalesOnlyItsOwnSounds) {
    engine::Prefs::SetFloat("Zelvorn_Volume_SFX", 0.5f);
    AudioManager* m = Make();
    m->newWave = Clip("new_wave");
    engine::AudioClipPtr shot = Clip("shot");
    AudioManager::OnNewWave();
    AudioManager::PlaySound(shot, glm::vec3(0), 0.8f);
    RunFrames(1, 0.01);
    EXPECT_FLOAT_EQ(m->audioSourceList_UI[0]->playingVolume(), 1);
    // The stored world volume of 0.5 times the 0.8 asked for in the call gives 0.4. The jingle
    // stays at 1.
    EXPECT_FLOAT_EQ(m->audioSourceList[0]->playingVolume(), 0.4f);

    AudioManager::SetVolumeSFX(0);
    RunFrames(1, 0.01);
    EXPECT_FLOAT_EQ(m->audioSourceList_UI[0]->playingVolume(), 1) << "the jingle keeps playing";

    AudioManager::SetVolumeUI(0.3f);
    AudioManager::SetVolumeSFX(1);
    AudioManager::OnNewWave();
    RunFrames(10, 0.01); // past the world clip's throttle
    AudioManager::PlaySound(shot, glm::vec3(0), 0.8f);
    RunFrames(1, 0.01);
    // The clips from the first round last 1 s and are still running, so the second round lands on
    // source 1 of each list.
    EXPECT_FLOAT_EQ(m->audioSourceList_UI[1]->playingVolume(), 0.3f);
    EXPECT_FLOAT_EQ(m->audioSourceList[1]->playingVolume(), 0.8f);
}

TEST_F(AudioManagerTest, AVolumeKeyHoldingTextReadsAsOneWithAWarningNamingTheKey) {
    engine::Prefs::SetString("Zelvorn_Volume_SFX", "loud");
    engine::Prefs::SetString("Zelvorn_Volume_UI", "");
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(AudioManager::GetVolumeSFX(), 1); // no manager: said by nobody
    // The manager gives the warnings as it starts. The reads that follow add none, which is why
    // each key is counted once at the end.
    AudioManager* m = Make();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1);
    EXPECT_FLOAT_EQ(m->audioSourceList_UI[0]->volume, 1);
    EXPECT_FLOAT_EQ(AudioManager::GetVolumeSFX(), 1); // a pause screen reads it again
    EXPECT_FLOAT_EQ(AudioManager::GetVolumeUI(), 1);
    EXPECT_EQ(log.Count("Zelvorn_Volume_SFX"), 1);
    EXPECT_EQ(log.Count("Zelvorn_Volume_UI"), 1);
}

TEST_F(AudioManagerTest, AnEventCuePlaysItsClipOnAnInterfaceSourceAndAnUnsetClipPlaysNothing) {
    AudioManager::OnNewWave(); // no manager: nothing, no fault
    engine::LogCapture log;
    AudioManager* m = Make();
    EXPECT_EQ(log.Count("AudioManager on 'AudioManager': no clip set for playerWon, playerLost"), 1);
    // The unset clips are gathered into a single warning instead of one for each event.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    AudioManager::OnNewWave(); // clip not set
    AudioManager::PlaySound(nullptr, glm::vec3(0), 1);
    AudioManager::PlayUISound(nullptr);
    EXPECT_EQ(PlayingCount(m->audioSourceList_UI) + PlayingCount(m->audioSourceList), 0);

    m->newWave = Clip("new_wave");
    AudioManager::OnNewWave();
    // Both calls fall in the same frame, yet each gets its own source; a world clip would have
    // been held back by the cooldown.
    AudioManager::OnNewWave(); // interface sounds are not throttled
    EXPECT_EQ(PlayingCount(m->audioSourceList_UI), 2);
    EXPECT_EQ(m->audioSourceList_UI[1]->clip, m->newWave);
    EXPECT_EQ(PlayingCount(m->audioSourceList), 0);
}

TEST_F(AudioManagerTest, ASecondManagerStaysInertAndTheNextSceneManagerTakesOver) {
    AudioManager* first = Make("First");
    AudioManager* second = Make("Second");
    EXPECT_EQ(AudioManager::instance.get(), first);
    // Without sources the second manager cannot play anything; the first one remains the instance.
    EXPECT_TRUE(second->audioSourceList.empty());

    engine::Destroy(&first->gameObject());
    RunFrames(1, 0.0);
    // The second manager is still in the scene but does not step in, so the instance stays empty
    // until a new manager starts.
    EXPECT_FALSE(AudioManager::instance);
    AudioManager* next = Make("Next");
    EXPECT_EQ(AudioManager::instance.get(), next);
    EXPECT_EQ(next->audioSourceList.size(), 15u);
}

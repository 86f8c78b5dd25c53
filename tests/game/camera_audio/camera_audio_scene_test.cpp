// The camera rig and audio manager as a level scene carries them: read from a scene file, cued by
// the level controller, and replaced by the next scene's pair after a scene change.
#include "support/LevelTest.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/camera_audio/CameraControl.hpp"
#include "game/core/GameControl.hpp"

#include <string>

using Zelvorn::AudioManager;
using Zelvorn::CameraControl;
using Zelvorn::GameControl;

class CameraAudioSceneTest : public testing_support::LevelTest {
protected:
    void Load() {
        engine::Resources::SetAssetsDir(testing_support::TestAssetsDir());
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("CameraAudio", &error)) << error;
        RunFrames(1, 0.0);
    }

    // The clip names the interface sources are playing, in source order.
    static std::string PlayingUIClips() {
        std::string names;
        for (const auto& s : AudioManager::instance->audioSourceList_UI)
            if (s && s->isPlaying()) names += (names.empty() ? "" : " ") + s->clip->name();
        return names;
    }
};

TEST_F(CameraAudioSceneTest, TheLevelControllerCuesTheSceneManagersClips) {
    engine::LogCapture log;
    Load();
    EXPECT_FALSE(log.Contains("no clip set")); // every event has its clip
    ASSERT_TRUE(AudioManager::instance);
    MakeGameControl([](GameControl& g) { g.life = 5; });
    GameControl::InvalidAction("Insufficient Resources");
    GameControl::LostLife(1);
    EXPECT_EQ(PlayingUIClips(), "invalid lost_life");
    GameControl::LostLife(10); // the last life: the loss jingle, no lost-life cue
    EXPECT_EQ(PlayingUIClips(), "invalid lost_life lose");
}

TEST_F(CameraAudioSceneTest, ASceneChangeHandsBothSingletonsToTheNextScene) {
    Load();
    AudioManager* firstAudio = AudioManager::instance.get();
    CameraControl* firstCam = CameraControl::instance.get();
    ASSERT_TRUE(firstAudio && firstCam);
    EXPECT_EQ(CameraControl::GetMainCam()->gameObject().name, "Main Camera");
    EXPECT_FLOAT_EQ(firstCam->currentZoom, -22);

    Load();
    ASSERT_TRUE(AudioManager::instance);
    EXPECT_NE(AudioManager::instance.get(), firstAudio);
    EXPECT_EQ(AudioManager::instance->audioSourceList.size(), 15u);
    ASSERT_TRUE(CameraControl::instance);
    EXPECT_NE(CameraControl::instance.get(), firstCam);
    ASSERT_TRUE(CameraControl::GetMainCam());
    EXPECT_EQ(&CameraControl::GetMainCam()->transform(), CameraControl::instance->camT.get());
    AudioManager::OnNewWave();
    EXPECT_EQ(PlayingUIClips(), "new_wave");
}

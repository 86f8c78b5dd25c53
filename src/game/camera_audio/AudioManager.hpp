// AudioManager: the level's sounds from two fixed pools of sources, 15 for world sounds (throttled
// per clip) and 8 for interface jingles, the two stored volume settings, and one cue per game event.
// Every static operation does nothing without a manager, so callers need no check of their own.
// Choices: sources are not positional (the engine's sources keep the position only); the stored
// volumes are read even without a manager; one that is not a number reads as 1, and the scene's
// manager says so once per key; the scene's manager names its unset event clips in one warning.
// Each volume scales its own sources only: the world volume each world sound as it starts (one
// already playing keeps its volume), the interface volume the interface sources; the engine's
// listener volume is left alone, so "Sound Effects" never silences "Event Sounds".
#pragma once

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/io/Serialize.hpp" // Required for: the Fields visitor

#include <glm/glm.hpp>
#include <map>
#include <vector>

namespace Zelvorn {

class AudioManager : public engine::Component {
    ENGINE_COMPONENT(AudioManager)
public:
    static constexpr int WorldSourceCount = 15;
    static constexpr int UISourceCount = 8;

    std::vector<engine::Ref<engine::AudioSource>> audioSourceList;
    std::vector<engine::Ref<engine::AudioSource>> audioSourceList_UI;
    static inline engine::Ref<AudioManager> instance;

    std::map<engine::AudioClipPtr, float> lastPlayTime; // game time each world clip last started
    float soundPlayCooldown = 0.09f;
    engine::Ref<engine::Transform> cameraT;

    static constexpr const char* vol_SaveString_SFX = "Zelvorn_Volume_SFX";
    static constexpr const char* vol_SaveString_UI = "Zelvorn_Volume_UI";

    engine::AudioClipPtr playerWon, playerLost, lostLife, newWave, waveCleared, buildStart, buildComplete,
        upgradeStart, upgradeComplete, towerSold, perkPurchased, invalidAction;

    template <class Ar> void Fields(Ar& ar) {
        ar("soundPlayCooldown", soundPlayCooldown);
        ar("playerWon", playerWon);
        ar("playerLost", playerLost);
        ar("lostLife", lostLife);
        ar("newWave", newWave);
        ar("waveCleared", waveCleared);
        ar("buildStart", buildStart);
        ar("buildComplete", buildComplete);
        ar("upgradeStart", upgradeStart);
        ar("upgradeComplete", upgradeComplete);
        ar("towerSold", towerSold);
        ar("perkPurchased", perkPurchased);
        ar("invalidAction", invalidAction);
    }

    void Awake() override;
    void OnDestroy() override;

    // Set applies the volume and stores it (a preference write, synced to disk); Apply only applies it,
    // for the steps of a slider drag that is stored when released.
    static float GetVolumeSFX();
    static void SetVolumeSFX(float value);
    static void ApplyVolumeSFX(float value);
    static float GetVolumeUI();
    static void SetVolumeUI(float value);
    static void ApplyVolumeUI(float value);

    static void PlaySound(const engine::AudioClipPtr& clip, const glm::vec3& position, float volume = 1);
    static void PlayUISound(const engine::AudioClipPtr& clip);
    static int GetClipPlayCount(const engine::AudioClipPtr& clip);

    // game-event cues
    static void OnPlayerWon();
    static void OnPlayerLost();
    static void OnLostLife();
    static void OnNewWave();
    static void OnWaveCleared();
    static void OnBuildStart();
    static void OnBuildComplete();
    static void OnUpgradeStart();
    static void OnUpgradeComplete();
    static void OnTowerSold();
    static void OnPerkPurchased();
    static void OnInvalidAction();

    static void ResetForTests();

private:
    void CreateSources(std::vector<engine::Ref<engine::AudioSource>>& list, const char* prefix, int count,
                       float volume);
    void _PlaySound(const engine::AudioClipPtr& clip, const glm::vec3& position, float volume);
    void _PlayUISound(const engine::AudioClipPtr& clip);
    static void Cue(engine::AudioClipPtr AudioManager::*clip);
    // `warned`: where the manager notes that it reported the key (null: nothing is reported).
    static float StoredVolume(const char* key, bool* warned);
    void WarnUnsetClips() const;

    bool warnedSFX_ = false, warnedUI_ = false;
    float volumeSFX_ = 1; // the stored world volume, applied to each world sound as it starts
};

} // namespace Zelvorn

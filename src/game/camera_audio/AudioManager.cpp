/*
 * Plays the level's sounds through two pools of audio sources that Awake creates once and later
 * calls reuse. The static entry points forward to the component held in `instance`; while there is
 * none they play nothing, though the volume getters and setters still work on the stored
 * preferences. A world sound passes a per-clip cooldown, takes a source and gets its volume at
 * that moment, while an interface sound or event cue takes a source whose volume was set
 * beforehand. Awake has to claim `instance` first, because the volume getters note their warnings
 * on it.
 */
#include "game/camera_audio/AudioManager.hpp"

#include "engine/Log.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Prefs.hpp"
#include "engine/render/Camera.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

#include <cmath>
#include <string>
#include <utility>

namespace Zelvorn {

namespace {

// The first source that is not playing, else the first one (cut off); null for an empty list.
engine::AudioSource* PickSource(const std::vector<engine::Ref<engine::AudioSource>>& list) {
    engine::AudioSource* first = nullptr;
    for (const auto& ref : list) {
        engine::AudioSource* s = ref.get();
        // Empty references are skipped, so a list holding nothing else gives null just as an empty
        // list does.
        if (!s) continue;
        if (!first) first = s;
        if (!s->isPlaying()) return s;
    }
    return first;
}

} // namespace

// A missing key gives 1 without a warning, since nothing was stored yet. A finite value is
// returned unclamped: a stored 1.5 comes back as 1.5.
float AudioManager::StoredVolume(const char* key, bool* warned) {
    if (!engine::Prefs::HasKey(key)) return 1;
    float v = engine::Prefs::GetFloat(key, NAN);
    if (std::isfinite(v)) return v;
    // The flag lives on the manager, so repeated reads of the same bad key log it once per manager
    // and not at each call.
    if (warned && !*warned) {
        *warned = true;
        engine::Log::Warning(std::string("AudioManager: preference ") + key +
                             " holds no number; volume 1 is used");
    }
    return 1;
}

void AudioManager::WarnUnsetClips() const {
    // A new cue clip needs a row here besides its entry in Fields and its Cue call; without the
    // row, leaving it unset goes unreported.
    const std::pair<const char*, const engine::AudioClipPtr*> clips[] = {
        {"playerWon", &playerWon},
        {"playerLost", &playerLost},
        {"lostLife", &lostLife},
        {"newWave", &newWave},
        {"waveCleared", &waveCleared},
        {"buildStart", &buildStart},
        {"buildComplete", &buildComplete},
        {"upgradeStart", &upgradeStart},
        {"upgradeComplete", &upgradeComplete},
        {"towerSold", &towerSold},
        {"perkPurchased", &perkPurchased},
        {"invalidAction", &invalidAction},
    };
    std::string unset;
    for (const auto& [field, clip] : clips)
        if (!*clip) unset += (unset.empty() ? "" : ", ") + std::string(field);
    if (!unset.empty())
        engine::Log::Warning("AudioManager on '" + gameObject().name + "': no clip set for " + unset +
                             "; those events stay silent");
}

void AudioManager::Awake() {
    if (!ClaimInstance(instance, *this)) return; // the scene's first manager plays; this one stays inert
    // Must follow the claim: the getter reaches warnedSFX_ through `instance`, and without it a
    // bad preference would fall back to 1 unreported.
    volumeSFX_ = GetVolumeSFX();
    // World sources can start at 1 because _PlaySound overwrites the volume at each play. The
    // interface sources need the stored volume now, since _PlayUISound sets none.
    CreateSources(audioSourceList, "AudioSource", WorldSourceCount, 1);
    CreateSources(audioSourceList_UI, "AudioSource_UI_", UISourceCount, GetVolumeUI());
    // Looked up once. Without a main camera at this moment cameraT stays unset and the interface
    // sources are never moved to it.
    if (engine::Camera* cam = engine::Camera::main()) cameraT = &cam->transform();
    WarnUnsetClips();
}

void AudioManager::OnDestroy() { ReleaseInstance(instance, *this); }

void AudioManager::CreateSources(std::vector<engine::Ref<engine::AudioSource>>& list, const char* prefix,
                                 int count, float volume) {
    list.clear();
    // Counts from 1, so the objects are named "AudioSource1" to "AudioSource15" and
    // "AudioSource_UI_1" to "AudioSource_UI_8".
    for (int i = 1; i <= count; ++i) {
        engine::GameObject* obj = engine::CreateObject(prefix + std::to_string(i), &transform());
        obj->transform().SetLocalPosition(glm::vec3(0));
        auto* src = obj->AddComponent<engine::AudioSource>();
        src->loop = false;
        src->playOnAwake = false;
        src->volume = volume;
        list.emplace_back(src);
    }
}

// ---- volumes ------------------------------------------------------------------------------------

float AudioManager::GetVolumeSFX() {
    return StoredVolume(vol_SaveString_SFX, instance ? &instance->warnedSFX_ : nullptr);
}

float AudioManager::GetVolumeUI() {
    return StoredVolume(vol_SaveString_UI, instance ? &instance->warnedUI_ : nullptr);
}

// A volume set where no manager plays (the menu's settings) is still stored for the next level.
// Each store is a synced write: a slider applies its value while dragged and stores it on release.
void AudioManager::SetVolumeSFX(float value) {
    engine::Prefs::SetFloat(vol_SaveString_SFX, value);
    ApplyVolumeSFX(value);
}

void AudioManager::ApplyVolumeSFX(float value) {
    if (instance) instance->volumeSFX_ = value;
}

void AudioManager::SetVolumeUI(float value) {
    engine::Prefs::SetFloat(vol_SaveString_UI, value);
    ApplyVolumeUI(value);
}

void AudioManager::ApplyVolumeUI(float value) {
    if (!instance) return;
    // These sources carry their volume themselves, so a change is written to every one of them.
    for (const auto& ref : instance->audioSourceList_UI)
        if (ref) ref->volume = value;
}

// ---- playing ------------------------------------------------------------------------------------

void AudioManager::PlaySound(const engine::AudioClipPtr& clip, const glm::vec3& position, float volume) {
    if (instance) instance->_PlaySound(clip, position, volume);
}

void AudioManager::_PlaySound(const engine::AudioClipPtr& clip, const glm::vec3& position, float volume) {
    if (!clip) return;
    float now = engine::Time::time;
    // The cooldown is per clip: at 0.09, a clip started at 2.00 is dropped at 2.05 and plays again
    // at 2.10, while other clips are unaffected.
    if (auto it = lastPlayTime.find(clip); it != lastPlayTime.end() && now - it->second < soundPlayCooldown)
        return;
    engine::AudioSource* src = PickSource(audioSourceList);
    if (!src) return;
    src->transform().SetPosition(position);
    src->clip = clip;
    // The caller's volume is scaled by the setting: 0.5 at a setting of 0.8 plays at 0.4.
    src->volume = volume * volumeSFX_;
    src->Play(); // Play cuts off what the source played
    // Noted only once a source has started, so a request that found no source does not begin a
    // cooldown.
    lastPlayTime[clip] = now;
}

void AudioManager::PlayUISound(const engine::AudioClipPtr& clip) {
    if (instance) instance->_PlayUISound(clip);
}

// There is no cooldown here: the same jingle may overlap itself on several sources. While all of
// them play, the next one cuts off the first in the list.
void AudioManager::_PlayUISound(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    engine::AudioSource* src = PickSource(audioSourceList_UI);
    if (!src) return;
    if (cameraT) src->transform().SetPosition(cameraT->position());
    src->clip = clip;
    src->Play();
}

int AudioManager::GetClipPlayCount(const engine::AudioClipPtr& clip) {
    if (!instance || !clip) return 0;
    int count = 0;
    // Looks at the world pool only. A source keeps its clip after the sound ends, so the clip
    // alone does not show that it is still heard.
    for (const auto& ref : instance->audioSourceList)
        if (ref && ref->clip == clip && ref->isPlaying()) ++count;
    return count;
}

// ---- cues ---------------------------------------------------------------------------------------

void AudioManager::Cue(engine::AudioClipPtr AudioManager::*clip) {
    // Taking a member pointer lets the callers name a clip without a manager at hand; it is
    // resolved only after the check. An unset clip ends in _PlayUISound, which ignores it.
    if (instance) instance->_PlayUISound(instance.get()->*clip);
}

void AudioManager::OnPlayerWon() { Cue(&AudioManager::playerWon); }
void AudioManager::OnPlayerLost() { Cue(&AudioManager::playerLost); }
void AudioManager::OnLostLife() { Cue(&AudioManager::lostLife); }
void AudioManager::OnNewWave() { Cue(&AudioManager::newWave); }
void AudioManager::OnWaveCleared() { Cue(&AudioManager::waveCleared); }
void AudioManager::OnBuildStart() { Cue(&AudioManager::buildStart); }
void AudioManager::OnBuildComplete() { Cue(&AudioManager::buildComplete); }
void AudioManager::OnUpgradeStart() { Cue(&AudioManager::upgradeStart); }
void AudioManager::OnUpgradeComplete() { Cue(&AudioManager::upgradeComplete); }
void AudioManager::OnTowerSold() { Cue(&AudioManager::towerSold); }
void AudioManager::OnPerkPurchased() { Cue(&AudioManager::perkPurchased); }
void AudioManager::OnInvalidAction() { Cue(&AudioManager::invalidAction); }

void AudioManager::ResetForTests() { instance.Reset(); }

} // namespace Zelvorn

static const Zelvorn::GameRegistration kAudioManagerRegistration{
    engine::ComponentRegistry::Register<Zelvorn::AudioManager>};
static const Zelvorn::StaticReset kAudioManagerReset{Zelvorn::AudioManager::ResetForTests};

/*
 * Tracks voices by id and asks the current backend what still plays. Volume flows from the source
 * and the listener through effectiveVolume(), and Update forwards it when it differs from
 * pushedVolume_.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/Audio.hpp"

#include <algorithm>

namespace engine {

float AudioSource::effectiveVolume() const {
    return std::clamp(volume, 0.0f, 1.0f) * std::clamp(AudioListener::volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    AudioBackend& b = Audio::backend();
    // Without this the old voice would play on with no id left to stop it.
    if (voice_) b.Stop(voice_);
    voice_ = clip ? b.Start(clip, effectiveVolume(), loop) : 0;
    pushedVolume_ = effectiveVolume();
}

void AudioSource::Stop() {
    AudioBackend& b = Audio::backend();
    if (voice_) b.Stop(voice_);
    voice_ = 0;
    for (const OneShot& s : oneShots_) b.Stop(s.voice);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    float scale = std::clamp(volumeScale, 0.0f, 1.0f);
    // The scale is kept with the voice so Update can reapply it: an effective volume of 0.5 and a
    // scale of 0.5 give 0.25.
    if (VoiceId v = Audio::backend().Start(oneShot, effectiveVolume() * scale, false))
        oneShots_.push_back({v, scale});
}

bool AudioSource::isPlaying() const {
    const AudioBackend& b = Audio::backend();
    if (voice_ && b.IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& s) { return b.IsPlaying(s.voice); });
}

float AudioSource::playingVolume() const { return voice_ ? Audio::backend().VolumeOf(voice_) : 0.0f; }

void AudioSource::OnEnable() {
    // The flag is never cleared here, so enabling the source again does not replay the clip.
    if (playOnAwake && !playedOnAwake_) {
        playedOnAwake_ = true;
        Play();
    }
}

void AudioSource::Update() {
    AudioBackend& b = Audio::backend();
    // Runs before the early return, so finished one-shots are dropped even while the volume stays
    // constant.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !b.IsPlaying(s.voice); });
    float v = effectiveVolume();
    if (v == pushedVolume_) return;
    pushedVolume_ = v;
    if (voice_) b.SetVolume(voice_, v);
    for (const OneShot& s : oneShots_) b.SetVolume(s.voice, v * s.scale);
}

} // namespace engine

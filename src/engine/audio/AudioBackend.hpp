// AudioBackend: where voices play. One voice is one playing clip; it maps one-to-one onto a mixer
// channel on the device backend. The silent backend plays nothing but keeps time: a voice plays for
// its clip's length of unscaled game time (Time::unscaledTime), as sound on a device would, or
// forever when it loops.
#pragma once

#include "engine/audio/AudioClip.hpp"

#include <cstdint>
#include <memory>

namespace engine {

using VoiceId = std::uint64_t; // 0: none

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts a clip at a volume in 0..1; 0 when it cannot play (no clip, no free channel).
    virtual VoiceId Start(const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // The volume a playing voice plays at; 0 for one that does not play.
    virtual float VolumeOf(VoiceId voice) const = 0;
    virtual int playingCount() const = 0;
};

std::unique_ptr<AudioBackend> MakeSilentBackend();
// Opens the sound device through SDL_mixer; null (with the reason in `why`) when it cannot.
std::unique_ptr<AudioBackend> MakeMixerBackend(std::string& why);

} // namespace engine

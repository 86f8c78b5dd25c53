// AudioSource: plays clips from its object's position. Play starts `clip` on the source's own voice
// (cutting off what that voice played); PlayOneShot layers a clip on a voice of its own, which Stop
// also ends and Play leaves alone. isPlaying covers both. The source plays at effectiveVolume = volume x the
// listener volume, and follows changes of either in its Update. Disabling the source stops it.
// Choice: sound is not positional (a top-down phone game gains little from panning); the position
// is kept for callers that place sources.
#pragma once

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/io/Serialize.hpp"

#include <vector>

namespace engine {

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    AudioClipPtr clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false; // plays `clip` when the source is first enabled

    template <class Ar> void Fields(Ar& ar) {
        ar("clip", clip);
        ar("volume", volume);
        ar("loop", loop);
        ar("playOnAwake", playOnAwake);
    }

    void Play();
    void Stop();
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;
    float effectiveVolume() const;
    // The volume the backend plays the source's own voice at (0 when it does not play).
    float playingVolume() const;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };

    VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
    float pushedVolume_ = -1; // the effective volume last handed to the backend
    bool playedOnAwake_ = false;
};

} // namespace engine

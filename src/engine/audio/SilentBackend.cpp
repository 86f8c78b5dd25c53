/*
 * Imitates playback with a table of start times and lengths. Nothing ticks: whether a voice plays
 * is worked out from the clock when asked, so an ended voice may stay listed until the next
 * successful Start clears it out.
 */
#include "engine/audio/AudioBackend.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <map>

namespace engine {

namespace {

class SilentBackend final : public AudioBackend {
public:
    const char* name() const override { return "silent"; }

    VoiceId Start(const AudioClipPtr& clip, float volume, bool loop) override {
        if (!clip) return 0;
        Forget();
        VoiceId id = ++lastId_;
        voices_[id] = {Time::unscaledTime, clip->length(), loop, std::clamp(volume, 0.0f, 1.0f)};
        return id;
    }

    void Stop(VoiceId voice) override { voices_.erase(voice); }

    bool IsPlaying(VoiceId voice) const override {
        auto it = voices_.find(voice);
        // Being in the table is not enough, since ended voices linger there.
        return it != voices_.end() && Plays(it->second);
    }

    void SetVolume(VoiceId voice, float volume) override {
        if (auto it = voices_.find(voice); it != voices_.end())
            it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    }

    float VolumeOf(VoiceId voice) const override {
        // at() cannot throw here, because IsPlaying has just found the voice.
        return IsPlaying(voice) ? voices_.at(voice).volume : 0.0f;
    }

    int playingCount() const override {
        return static_cast<int>(
            std::count_if(voices_.begin(), voices_.end(), [](const auto& v) { return Plays(v.second); }));
    }

private:
    struct Voice {
        float startedAt;
        float length;
        bool loop;
        float volume;
    };

    // The comparison is strict: a clip of length 0.5 started at 10 plays at 10.25 and has ended at
    // 10.5. An empty clip plays only when looped.
    static bool Plays(const Voice& v) { return v.loop || Time::unscaledTime - v.startedAt < v.length; }
    // Ended voices are dropped whenever a new one starts, so the table stays small.
    void Forget() {
        std::erase_if(voices_, [](const auto& v) { return !Plays(v.second); });
    }

    std::map<VoiceId, Voice> voices_;
    VoiceId lastId_ = 0;
};

} // namespace

std::unique_ptr<AudioBackend> MakeSilentBackend() { return std::make_unique<SilentBackend>(); }

} // namespace engine

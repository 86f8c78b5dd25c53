/*
 * Plays clips through SDL_mixer. Start converts a clip to the device's format once, puts it on a
 * free channel and returns a fresh voice id. Two tables tie ids to channels, channelOf_ from voice
 * to channel and owners_ back again, and the other calls go through ChannelOf, which trusts a
 * channel only when both agree. An id whose channel has passed to another voice therefore cannot
 * affect the newcomer.
 */
#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/audio/AudioBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace engine {

namespace {

constexpr int InitialChannels = 32;
constexpr int ChannelGrowth = 16;

// A clip converted to the device's format. The chunk points into `bytes`, which we own.
struct DeviceSound {
    // Moving a DeviceSound keeps the vector's heap buffer, so the chunk's pointer stays valid;
    // resizing or copying the bytes would break that link.
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
};

class MixerBackend final : public AudioBackend {
public:
    bool Open(std::string& why) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return false;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            why = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // The device may settle on another format than requested, so Convert works from these
        // values.
        Mix_QuerySpec(&frequency_, &format_, &channels_);
        owners_.assign(static_cast<std::size_t>(Mix_AllocateChannels(InitialChannels)), 0);
        // Set last, so the destructor of a backend that failed to open does not close anything a
        // second time.
        open_ = true;
        return true;
    }

    ~MixerBackend() override {
        if (!open_) return;
        // Playback stops before the chunks are freed, and the chunks go before the mixer closes.
        // The sample bytes are members, so they outlive this whole body.
        Mix_HaltChannel(-1);
        for (auto& [clip, sound] : sounds_) Mix_FreeChunk(sound.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "sdl_mixer"; }

    VoiceId Start(const AudioClipPtr& clip, float volume, bool loop) override {
        Mix_Chunk* chunk = clip ? ChunkFor(clip) : nullptr;
        if (!chunk) return 0;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            // With all channels busy the pool grows, for example from 32 to 48, and the start is
            // tried once more. The table takes the count SDL_mixer reports, so it matches the real
            // channels.
            owners_.resize(static_cast<std::size_t>(
                               Mix_AllocateChannels(static_cast<int>(owners_.size()) + ChannelGrowth)),
                           0);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (channel < 0 || channel >= static_cast<int>(owners_.size())) {
            Log::Warning(std::string("Audio: no channel for '") + clip->name() + "' (" + Mix_GetError() +
                         ")");
            return 0;
        }
        VoiceId id = ++lastId_;
        VoiceId& owner = owners_[static_cast<std::size_t>(channel)];
        // If voice 5 ended on channel 3 and voice 9 now takes it, dropping 5 makes a late Stop(5)
        // find no channel and leave 9 playing.
        if (owner) channelOf_.erase(owner); // that voice ended when its channel was free again
        owner = id;
        channelOf_[id] = channel;
        // A channel keeps the volume of its previous voice, so each start must set it.
        Mix_Volume(channel, ToMixVolume(volume));
        return id;
    }

    void Stop(VoiceId voice) override {
        int ch = ChannelOf(voice);
        // The check is essential: SDL_mixer reads channel -1 as all channels, so an unknown voice
        // would silence everything.
        if (ch >= 0) Mix_HaltChannel(ch);
        channelOf_.erase(voice);
    }

    bool IsPlaying(VoiceId voice) const override {
        int ch = ChannelOf(voice);
        return ch >= 0 && Mix_Playing(ch) != 0;
    }

    void SetVolume(VoiceId voice, float volume) override {
        if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, ToMixVolume(volume));
    }

    float VolumeOf(VoiceId voice) const override {
        if (!IsPlaying(voice)) return 0.0f;
        // Passing -1 as the volume queries it without changing it.
        return static_cast<float>(Mix_Volume(ChannelOf(voice), -1)) / MIX_MAX_VOLUME;
    }

    int playingCount() const override { return Mix_Playing(-1); }

private:
    static int ToMixVolume(float v) {
        // Adding 0.5 before the fraction is dropped rounds to nearest: 0.7 gives 89.6, then 90.1,
        // then 90.
        return Math::ClampToInt(static_cast<double>(v) * MIX_MAX_VOLUME + 0.5, 0, MIX_MAX_VOLUME); // NaN: 0
    }

    // The channel a voice still owns (a channel that finished may since play another voice), or -1.
    int ChannelOf(VoiceId voice) const {
        auto it = channelOf_.find(voice);
        if (it == channelOf_.end()) return -1;
        auto ch = static_cast<std::size_t>(it->second);
        return ch < owners_.size() && owners_[ch] == voice ? it->second : -1;
    }

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip) {
        // Chunks live until the device closes: a playing chunk must never be freed.
        auto it = sounds_.find(clip);
        if (it != sounds_.end()) return it->second.chunk;
        DeviceSound sound;
        if (!Convert(*clip, sound.bytes)) return nullptr;
        // SDL_mixer does not copy these bytes, so they must live as long as the chunk.
        sound.chunk = Mix_QuickLoad_RAW(sound.bytes.data(), static_cast<Uint32>(sound.bytes.size()));
        if (!sound.chunk) return nullptr;
        return sounds_.emplace(clip, std::move(sound)).first->second.chunk;
    }

    bool Convert(const AudioClip& clip, std::vector<Uint8>& out) const {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.sampleRate(), format_,
                              static_cast<Uint8>(channels_), frequency_) < 0)
            return false;
        const auto& samples = clip.samples();
        cvt.len = static_cast<int>(samples.size() * sizeof(float));
        // SDL converts in place and may need more room on the way, so the buffer is len_mult times
        // the input size.
        out.assign(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(std::max(1, cvt.len_mult)),
                   0);
        std::memcpy(out.data(), samples.data(), static_cast<std::size_t>(cvt.len));
        cvt.buf = out.data();
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
        // Without a conversion len_cvt is not filled in, so the input length counts. An empty clip
        // yields false, and Start then answers 0.
        out.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
        return !out.empty();
    }

    bool open_ = false;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    std::vector<VoiceId> owners_; // per channel, the voice that last started on it
    std::map<VoiceId, int> channelOf_;
    // The shared pointer in the key keeps the clip alive, so its address cannot be reused by a
    // different clip.
    std::map<AudioClipPtr, DeviceSound> sounds_;
    VoiceId lastId_ = 0;
};

} // namespace

std::unique_ptr<AudioBackend> MakeMixerBackend(std::string& why) {
    auto backend = std::make_unique<MixerBackend>();
    if (!backend->Open(why)) return nullptr;
    return backend;
}

} // namespace engine

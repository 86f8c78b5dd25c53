/*
 * Builds clips and links them to scene files by name: WriteValue stores only the name, and
 * ReadValue turns it back into the library's shared clip.
 */
#include "engine/audio/AudioClip.hpp"

#include "engine/Log.hpp"
#include "engine/audio/AudioLibrary.hpp"

namespace engine {

// A rate of zero or less becomes 1, so length() never divides by zero.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate > 0 ? sampleRate : 1) {}

// 22050 samples at a rate of 44100 give 0.5.
float AudioClip::length() const {
    return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_);
}

void ReadValue(const Json& j, AudioClipPtr& v, ReadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a clip name, got " + detail::JsonKind(j));
    const std::string name = j.get<std::string>();
    v = AudioLibrary::Find(name);
    if (!v) Log::Error(ctx.Describe() + ": unknown audio clip '" + name + "'");
}

Json WriteValue(const AudioClipPtr& v, JsonWriter&) {
    if (!v) return nullptr;
    return v->name();
}

} // namespace engine

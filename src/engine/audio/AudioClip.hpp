// AudioClip: a named sound as mono PCM samples in -1..1 at a sample rate. Clips are shared and never
// change once made; components hold them as AudioClipPtr, and scene files name them by their
// AudioLibrary name ("clip": "shot"; null for none).
#pragma once

#include "engine/io/Serialize.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    float length() const; // seconds

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Scene files: a clip is its library name. An unknown name logs one error naming the field and
// leaves the clip empty, so one bad sound does not refuse a whole scene.
void ReadValue(const Json& j, AudioClipPtr& v, ReadContext& ctx);
Json WriteValue(const AudioClipPtr& v, JsonWriter& w);

} // namespace engine

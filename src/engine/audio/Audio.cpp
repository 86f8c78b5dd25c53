/*
 * Holds the one current backend and decides which kind it is. Init replaces it, while backend()
 * hands it out and creates a silent one if Init has not run yet, so callers need no start-up
 * order.
 */
#include "engine/audio/Audio.hpp"

#include "engine/Log.hpp"
#include "engine/audio/AudioLibrary.hpp"

#include <memory>
#include <string>

namespace engine {

namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend;
    bool device = false;
};

AudioState& A() {
    static AudioState state;
    return state;
}

} // namespace

bool Audio::Init(bool silent) {
    AudioState& a = A();
    // Closing comes first because the new device is opened before the assignment below would
    // destroy the old backend.
    a.backend.reset(); // closes a device opened before
    a.device = false;
    if (!silent) {
        std::string why;
        a.backend = MakeMixerBackend(why);
        if (a.backend) {
            a.device = true;
            return true;
        }
        Log::Warning("Audio: cannot open the sound device (" + why + "); continuing without sound");
    }
    a.backend = MakeSilentBackend();
    return false;
}

void Audio::Shutdown() { Init(true); }

AudioBackend& Audio::backend() {
    AudioState& a = A();
    if (!a.backend) a.backend = MakeSilentBackend();
    return *a.backend;
}

bool Audio::silent() { return !A().device; }

void Audio::ResetForTests() {
    Init(true);
    AudioListener::volume = 1.0f;
    AudioLibrary::ResetForTests();
}

} // namespace engine

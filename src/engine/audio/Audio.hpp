// Audio: picks the backend at start-up and holds the global listener volume. Init(true) or no Init at
// all gives the silent backend (tests, headless runs); Init(false) opens the device through
// SDL_mixer and falls back to silent, with one log line, when the device cannot open.
#pragma once

#include "engine/audio/AudioBackend.hpp"

namespace engine {

struct AudioListener {
    // Scales every source (0..1); sources pick up a change in their next Update.
    static inline float volume = 1.0f;
};

struct Audio {
    // Returns true when sound really plays (device backend opened).
    static bool Init(bool silent);
    static void Shutdown(); // back to the silent backend; closes the device
    static AudioBackend& backend();
    static bool silent();
    static void ResetForTests(); // a fresh silent backend, listener volume 1
};

} // namespace engine

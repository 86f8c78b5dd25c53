// AudioLibrary: the game's sound effects, synthesised from short recipes the first time each is asked
// for (SynthesizeAll makes them all at start-up), so the repository carries no sound files. Names:
// shots ("shot", "shot_heavy", "beam", "zap"), hits ("hit", "explosion", "creep_death"), towers
// ("build", "build_complete", "upgrade", "upgrade_complete", "sell"), game events ("invalid",
// "lost_life", "new_wave", "wave_cleared", "perk"), jingles ("win", "lose") and the interface "click".
#pragma once

#include "engine/audio/AudioClip.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioLibrary {
    // The clip of that name, or null with one warning per unknown name.
    static AudioClipPtr Get(std::string_view name);
    // The clip of that name, or null, silently.
    static AudioClipPtr Find(std::string_view name);
    static std::vector<std::string> Names();
    static void SynthesizeAll();
    static void ResetForTests(); // forgets warned names; made clips stay (they never change)
};

} // namespace engine

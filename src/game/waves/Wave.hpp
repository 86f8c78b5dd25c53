// Wave: the sub-waves started together, the count-down armed after them, and what clearing the wave
// pays. `activeUnitCount` counts its creeps still alive; the spawn manager keeps it.
#pragma once

#include "engine/Random.hpp" // Required for: where a generated wave was made from
#include "game/waves/SubWave.hpp"

#include <optional>
#include <vector>

namespace Zelvorn {

struct Wave {
    int waveIdx = -1; // list position, set at level start
    std::vector<SubWave> subWaveList{SubWave()};
    float timeToNextWave = 5; // seconds

    int activeUnitCount = 0;
    bool spawned = false;
    bool cleared = false;
    bool clean = true; // no creep of this wave reached the destination; nothing reads it

    // rewards on clearing
    std::vector<float> rscGainOnCleared; // per resource type
    int perkRscGainOnCleared = 0;
    int abilityRscGainOnCleared = 0;
    int lifeGainOnCleared = 0;

    // a generated wave: where the random source stood when it was made (not written to files)
    std::optional<engine::Random::State> generatedFrom;

    Wave() = default;
    explicit Wave(int idx) : waveIdx(idx) {}

    // Marks the wave cleared and pays its rewards (life, resources as wave-cleared gains); the
    // resource list is passed on as a copy, so gain bonuses never change the wave's own list.
    void Cleared();

    template <class Ar> void Fields(Ar& ar) {
        ar("waveIdx", waveIdx);
        ar("subWaveList", subWaveList);
        ar("timeToNextWave", timeToNextWave);
        ar("activeUnitCount", activeUnitCount);
        ar("spawned", spawned);
        ar("cleared", cleared);
        ar("clean", clean);
        ar("rscGainOnCleared", rscGainOnCleared);
        ar("perkRscGainOnCleared", perkRscGainOnCleared);
        ar("abilityRscGainOnCleared", abilityRscGainOnCleared);
        ar("lifeGainOnCleared", lifeGainOnCleared);
    }
};

} // namespace Zelvorn

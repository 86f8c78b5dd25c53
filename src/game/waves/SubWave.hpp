// SubWave: one group of a wave - a number of creeps of one kind released along one path at a
// fixed spacing, with optional hit-point, shield, speed and reward overrides.
#pragma once

#include "engine/core/Ref.hpp"

#include <vector>

namespace Zelvorn {

class Path;
class UnitCreep;

struct SubWave {
    // How HP, SH, speed and rscGain apply to the creep template (chosen by the spawn manager).
    enum class _OverrideType : int { Override = 0, Multiplier = 1 };

    engine::Ref<UnitCreep> prefab; // the creep template
    float delay = 0;               // seconds after the wave starts
    int spawnCount = 1;
    float spacing = 1;      // seconds between two creeps
    engine::Ref<Path> path; // none: a random starting path, picked when the sub-wave starts
    float HP = -1;          // 0 or less keeps the template's value
    float SH = -1;
    float speed = -1;
    bool overrideRscGain = false;
    std::vector<int> rscGain; // per resource type

    template <class Ar> void Fields(Ar& ar) {
        ar("prefab", prefab);
        ar("delay", delay);
        ar("spawnCount", spawnCount);
        ar("spacing", spacing);
        ar("path", path);
        ar("HP", HP);
        ar("SH", SH);
        ar("speed", speed);
        ar("overrideRscGain", overrideRscGain);
        ar("rscGain", rscGain);
    }
};

} // namespace Zelvorn

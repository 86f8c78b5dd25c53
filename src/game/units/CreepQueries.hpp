// CreepQueries: what units ask about the running level's creeps - the creeps within a range and
// whether the level is between waves - without including the spawn manager, which stands above
// units. The spawn manager plugs its operations in at start-up (one line in its own source) and
// they stay for the process. Choice: unplugged, the answers are those of a level without a spawn
// manager - no creeps, not between waves.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace Zelvorn {

class Unit;

class CreepQueries {
public:
    using WithinRange = void (*)(const glm::vec3& pos, float range, int tgtGroup, std::vector<Unit*>& out);
    using BetweenWaves = bool (*)();

    // The creeps strictly closer to `pos` than `range` plus their radius, passing the target group
    // (0 all, 1 ground only, 2 air only), into `out` (emptied first).
    static void GetUnitsWithinRange(const glm::vec3& pos, float range, int tgtGroup,
                                    std::vector<Unit*>& out) {
        if (withinRange_) return withinRange_(pos, range, tgtGroup, out);
        out.clear();
    }
    static bool IsBetweenWaves() { return betweenWaves_ && betweenWaves_(); }

    // Set from a static object of the spawn manager's source.
    struct Plug {
        Plug(WithinRange withinRange, BetweenWaves betweenWaves) {
            withinRange_ = withinRange;
            betweenWaves_ = betweenWaves;
        }
    };

private:
    static inline WithinRange withinRange_ = nullptr;
    static inline BetweenWaves betweenWaves_ = nullptr;
};

} // namespace Zelvorn

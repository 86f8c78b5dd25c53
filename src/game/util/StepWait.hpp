// StepsFor: a wait on game time as a count of fixed steps from where it starts. A routine that
// waits `for (int n = StepsFor(t); n > 0; --n) co_await engine::NextStep{};` takes the same steps
// for the same wait at any point of a game, where Seconds{t} compares against the clock's float
// time, whose rounding grows with the game's length and so differs between a game and the same game
// resumed from a save. It ends on the step Seconds{t} would end on with an exact clock.
#pragma once

#include "engine/core/Time.hpp"

#include <algorithm>
#include <cmath>

namespace Zelvorn {

inline int StepsFor(float seconds) {
    // The slack lets a wait of whole steps end on the step it names despite float rounding.
    constexpr double kSlack = 1e-5;
    const double step = engine::Time::fixedDeltaTime;
    if (!(step > 0) || !std::isfinite(seconds)) return 1;
    const double steps = std::ceil((static_cast<double>(seconds) - kSlack) / step);
    return static_cast<int>(std::clamp(steps, 1.0, 1e9));
}

} // namespace Zelvorn

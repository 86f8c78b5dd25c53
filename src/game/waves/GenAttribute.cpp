/*
 * Evaluates the line, scatters it, then limits it, so the scatter cannot push a result past a
 * limit.
 */
#include "game/waves/GenAttribute.hpp"

#include "engine/Math.hpp"
#include "engine/Random.hpp"

#include <algorithm>

namespace Zelvorn {

float GenAttribute::GetValue(int waveIdx, bool) const {
    float base = startValue + incrementRate * static_cast<float>(waveIdx);
    float r = engine::Random::Range(-deviation, deviation);
    // Start 10, rate 2 and wave 3 give 16; deviation 0.25 spreads that over 12 to 20.
    float v = base * (1 + r);
    bool hasMin = limitMin >= 0, hasMax = limitMax >= 0;
    if (hasMin && hasMax) {
        if (v < limitMin) return limitMin;
        if (v > limitMax) return limitMax;
        return v;
    }
    if (hasMin) return std::max(v, limitMin);
    if (hasMax) return std::min(v, limitMax);
    return v;
}

int GenAttribute::GetValueInt(int waveIdx, bool debug) const {
    return engine::Math::RoundToInt(GetValue(waveIdx, debug));
}

} // namespace Zelvorn

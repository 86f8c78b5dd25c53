// Small rules the perk records and the perk manager share.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zelvorn::perk_math {

inline bool Lists(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A gain as a whole amount: truncated toward zero; 0 for a value that is not finite.
inline int TruncateOrZero(float v) { return std::isfinite(v) ? static_cast<int>(std::trunc(v)) : 0; }

} // namespace Zelvorn::perk_math

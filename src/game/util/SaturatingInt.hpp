// Whole-number amounts (life, resources) held in int: sums and conversions stop at the limits of int
// instead of wrapping (undefined) or converting out of range, so a huge gain or rate can never turn
// into a huge debt.
#pragma once

#include "engine/Math.hpp"

#include <cmath>
#include <limits>

namespace Zelvorn::SaturatingInt {

inline int Clamp(long long value) {
    constexpr long long lo = std::numeric_limits<int>::min();
    constexpr long long hi = std::numeric_limits<int>::max();
    return static_cast<int>(value < lo ? lo : (value > hi ? hi : value));
}

inline int Add(int a, int b) { return Clamp(static_cast<long long>(a) + b); }
inline int Sub(int a, int b) { return Clamp(static_cast<long long>(a) - b); }
inline int Negate(int a) { return Clamp(-static_cast<long long>(a)); }

// The whole part below `value`; 0 for NaN.
inline int Floor(float value) { return engine::Math::Truncate(std::floor(value)); }

} // namespace Zelvorn::SaturatingInt

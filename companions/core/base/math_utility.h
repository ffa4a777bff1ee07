#pragma once

#include <climits>

namespace MathUtility {

// The value limited to the range. When the bounds cross, the minimum wins.
constexpr long FitRangeS(long long value, long minimum, long maximum) {
    return static_cast<long>(value < minimum || maximum < minimum ? minimum : value > maximum ? maximum : value);
}

// value * multiplier / divisor, rounded to the nearest with halves away from zero, and limited to what a long holds.
// A divisor of 0 gives 0.
constexpr long MulDivS(long value, long multiplier, long divisor) {
    if (divisor == 0)
        return 0;
    const long long product = static_cast<long long>(value) * multiplier;
    const long long half = (divisor < 0 ? -static_cast<long long>(divisor) : divisor) / 2;
    return FitRangeS((product < 0 ? product - half : product + half) / divisor, LONG_MIN, LONG_MAX);
}

}  // namespace MathUtility

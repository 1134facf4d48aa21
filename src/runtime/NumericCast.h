#pragma once
// Numbers from outside (script coordinates, server replies, stored values, pointer positions)
// become integers only through these: a value beyond the integer's range saturates and NaN
// becomes 0, where a plain cast would be undefined behaviour.
#include <cmath>
#include <concepts>
#include <limits>

namespace rt {

// Truncates toward zero, as a cast does, within I's range.
template <std::integral I>
[[nodiscard]] constexpr I saturatingCast(double v) {
    using Limits = std::numeric_limits<I>;
    if (v != v) return 0;  // NaN
    // Both bounds are powers of two (or zero) as doubles, so the comparisons are exact: the
    // largest double below 2^N converts, anything from 2^N up is out of range.
    constexpr double low = static_cast<double>(Limits::min());
    constexpr double high = static_cast<double>(Limits::max()) + 1.0;
    if (v <= low) return Limits::min();
    if (v >= high) return Limits::max();
    return static_cast<I>(v);
}

// The nearest integer (halves away from zero), within I's range.
template <std::integral I>
[[nodiscard]] I saturatingRound(double v) {
    return saturatingCast<I>(std::round(v));
}

}  // namespace rt

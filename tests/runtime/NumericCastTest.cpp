/*
 * Pins how doubles become integers: saturatingCast drops the fraction toward zero, saturatingRound
 * goes to the nearest integer first. Both stop at the limits of the target type and turn NaN into
 * 0, where a plain cast of such values would be undefined behaviour.
 */
#include "runtime/NumericCast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(SaturatingCast, TruncatesWithinRangeAndSaturatesBeyondIt) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr std::int32_t maxI = INT32_MAX, minI = INT32_MIN;
    const struct {
        double in;
        std::int32_t want;
    } cases[] = {
        {0.0, 0},         {-0.0, 0},          {2.9, 2},           {-2.9, -2},         {1e19, maxI},
        {-1e19, minI},    {inf, maxI},        {-inf, minI},       {nan, 0},           {-nan, 0},
        {2147483647.0, maxI}, {2147483647.9, maxI}, {2147483648.0, maxI}, {-2147483648.0, minI},
        {-2147483648.9, minI}, {-2147483649.0, minI},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::saturatingCast<std::int32_t>(c.in), c.want) << c.in;

    // 64-bit bounds are not doubles themselves: the largest double below 2^63 still converts.
    EXPECT_EQ(rt::saturatingCast<std::int64_t>(9.2233720368547758e18), INT64_MAX);
    // The step toward 0.0 gives 2^63 - 1024, which int64_t can hold, so the plain static_cast on
    // the expected side is well defined.
    EXPECT_EQ(rt::saturatingCast<std::int64_t>(std::nextafter(9.2233720368547758e18, 0.0)),
              static_cast<std::int64_t>(std::nextafter(9.2233720368547758e18, 0.0)));
    EXPECT_EQ(rt::saturatingCast<std::int64_t>(-9.2233720368547758e18), INT64_MIN);
    EXPECT_EQ(rt::saturatingCast<std::uint32_t>(-1.0), 0u);
    EXPECT_EQ(rt::saturatingCast<std::uint32_t>(5e9), UINT32_MAX);
    EXPECT_EQ(rt::saturatingCast<std::uint8_t>(255.9), 255);

    // Halves move away from zero; rounding to even would give 2 and -2 here.
    EXPECT_EQ(rt::saturatingRound<std::int32_t>(2.5), 3);
    EXPECT_EQ(rt::saturatingRound<std::int32_t>(-2.5), -3);
    // Rounding comes before the limit check matters: 2147483647.6 rounds to 2147483648, one past
    // the maximum, and is held at maxI.
    EXPECT_EQ(rt::saturatingRound<std::int32_t>(2147483647.6), maxI);
    EXPECT_EQ(rt::saturatingRound<std::int32_t>(nan), 0);
}

}  // namespace

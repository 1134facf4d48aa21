// The one number reader and writer: decimal only, nearest double, the same whatever the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "runtime/NumberText.h"

using rt::formatNumber;
using rt::NumberError;
using rt::parseNumber;
using rt::readNumber;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

struct ReadCase {
    const char* text;
    double value;
    std::size_t length;
    NumberError error;
};

bool sameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;  // tells 0 from -0 and every last bit
}

}  // namespace

TEST(NumberTextTest, ReadsTheLongestDecimalAtTheStart) {
    const ReadCase cases[] = {
        {"0", 0, 1, NumberError::None},
        {"42", 42, 2, NumberError::None},
        {"-42", -42, 3, NumberError::None},
        {"-0", -0.0, 2, NumberError::None},
        {"3.25", 3.25, 4, NumberError::None},
        {".5", 0.5, 2, NumberError::None},
        {"5.", 5, 2, NumberError::None},
        {"007.50", 7.5, 6, NumberError::None},
        {"1e3", 1000, 3, NumberError::None},
        {"1E+3", 1000, 4, NumberError::None},
        {"25e-1", 2.5, 5, NumberError::None},
        {"-1.5e-3", -0.0015, 7, NumberError::None},
        {"0.1", 0.1, 3, NumberError::None},
        {"123456789012345678901234567890", 123456789012345678901234567890.0, 30, NumberError::None},
        // Stops where the number stops: the caller decides whether the rest is allowed.
        {"12px", 12, 2, NumberError::None},
        {"1e", 1, 1, NumberError::None},
        {"1e+", 1, 1, NumberError::None},
        {"2.5.1", 2.5, 3, NumberError::None},
        {"0x1A", 0, 1, NumberError::None},  // no hexadecimal
        {"1,5", 1, 1, NumberError::None},   // never a locale's decimal comma
        // No number at all.
        {"", 0, 0, NumberError::Invalid},
        {"-", 0, 0, NumberError::Invalid},
        {".", 0, 0, NumberError::Invalid},
        {"-.", 0, 0, NumberError::Invalid},
        {"e5", 0, 0, NumberError::Invalid},
        {"+1", 0, 0, NumberError::Invalid},
        {" 1", 0, 0, NumberError::Invalid},
        {"inf", 0, 0, NumberError::Invalid},
        {"nan", 0, 0, NumberError::Invalid},
        {"abc", 0, 0, NumberError::Invalid},
        // Beyond a double: infinity or zero, signed, and said so.
        {"1e309", INF, 5, NumberError::OutOfRange},
        {"-1e309", -INF, 6, NumberError::OutOfRange},
        {"1e99999999999999", INF, 16, NumberError::OutOfRange},
        {"1e-400", 0, 6, NumberError::OutOfRange},
        {"-1e-400", -0.0, 7, NumberError::OutOfRange},
        {"0e99999", 0, 7, NumberError::None},  // zero stays zero, whatever its exponent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const auto r = readNumber(c.text);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.length, c.length);
        if (c.error != NumberError::Invalid) {
            EXPECT_TRUE(sameDouble(r.value, c.value)) << r.value;
        }
    }
}

TEST(NumberTextTest, RoundsToTheNearestDoubleAtTheHardEdges) {
    const ReadCase cases[] = {
        {"1.7976931348623157e308", std::numeric_limits<double>::max(), 22, NumberError::None},
        // Just past the largest double's halfway point up: rounds to infinity.
        {"1.7976931348623159e308", INF, 22, NumberError::OutOfRange},
        {"2.2250738585072014e-308", std::numeric_limits<double>::min(), 23, NumberError::None},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min(), 23, NumberError::None},
        // Below half the smallest step: zero; just above it: the smallest step.
        {"2.4703282292062327e-324", 0, 23, NumberError::OutOfRange},
        {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min(), 23, NumberError::None},
        // Exactly halfway between 1 and the next double: ties to even (1); a digit further on
        // breaks the tie upwards.
        {"1.00000000000000011102230246251565404236316680908203125", 1, 55, NumberError::None},
        {"1.000000000000000111022302462515654042363166809082031250000000001", 1.0000000000000002, 65,
         NumberError::None},
        {"9007199254740993", 9007199254740992, 16, NumberError::None},  // 2^53 + 1: tie to even
        {"9007199254740995", 9007199254740996, 16, NumberError::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = readNumber(c.text);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.length, c.length);
        EXPECT_TRUE(sameDouble(r.value, c.value)) << r.value;
    }
    // A thousand digits: only the first few hundred can matter, and a nonzero one far out
    // still breaks the tie.
    const std::string longTie = "1.00000000000000011102230246251565404236316680908203125" + std::string(1000, '0') + "1";
    EXPECT_TRUE(sameDouble(*parseNumber(longTie), 1.0000000000000002));
    EXPECT_FALSE(parseNumber(std::string(400, '9')));  // 10^400: out of range
}

TEST(NumberTextTest, ParseTakesOnlyAWholeFiniteNumber) {
    EXPECT_EQ(parseNumber("12.5"), 12.5);
    EXPECT_EQ(parseNumber("-3e2"), -300);
    for (const char* bad : {"", "12px", " 12", "12 ", "1e999", "+5", "0x10", "inf", "NaN", "1..2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseNumber(bad));
    }
}

TEST(NumberTextTest, WritesTheShortestTextThatReadsBack) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "-0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100, "100"},
        {1e21, "1e+21"},
        {123456789, "123456789"},
        {1e-7, "1e-07"},
        {0.001, "0.001"},
        {1.5e300, "1.5e+300"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {INF, "inf"},
        {-INF, "-inf"},
        {std::nan(""), "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatNumber(c.value), c.text);
    }
    // Every written value reads back to the same double, next to powers of two too.
    for (double v : {0.3, 2.0 / 3, 1e23, 5e-324, 9007199254740993.0, std::ldexp(1.0, -1000), std::ldexp(1.0, 1000),
                     std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0), 123.456e-200}) {
        const std::string text = formatNumber(v);
        SCOPED_TRACE(text);
        ASSERT_TRUE(parseNumber(text));
        EXPECT_TRUE(sameDouble(*parseNumber(text), v));
    }
}

TEST(NumberTextTest, TheProcessLocaleChangesNothing) {
    // A locale with a decimal comma where the system has one (else the C locale): the reader
    // never asks, and the writer's digits come out the same.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    EXPECT_EQ(parseNumber("2.5"), 2.5);
    EXPECT_FALSE(parseNumber("2,5"));
    EXPECT_EQ(formatNumber(2.5), "2.5");
    EXPECT_EQ(formatNumber(1e-7), "1e-07");
    std::setlocale(LC_NUMERIC, before.c_str());
}

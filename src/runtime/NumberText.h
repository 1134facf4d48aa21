#pragma once
// Reads real numbers written in decimal, the same in every build and whatever the process's
// locale: one reader for settings, scripts, rich text, server texts and stored records.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

enum class NumberError {
    None,
    Invalid,     // no number at the start of the text
    OutOfRange,  // beyond a double: the value is then +-infinity (too large) or +-0 (too small)
};

struct NumberRead {
    double value = 0;
    std::size_t length = 0;  // characters taken from the start of the text
    NumberError error = NumberError::Invalid;
};

// Reads the longest number at the start of `text`: an optional '-', decimal digits with at
// most one '.' and at least one digit, then an optional exponent ('e' or 'E', an optional sign,
// digits). The result is the double nearest to the written value (ties to even). No '+' in
// front, no spaces, no hexadecimal, no "inf" or "nan": a text of those is Invalid (or, for
// "0x1", the number 0 of length 1).
[[nodiscard]] NumberRead readNumber(std::string_view text);

// The whole text as one finite number; none when anything else is there or it is out of range.
[[nodiscard]] std::optional<double> parseNumber(std::string_view text);

// The shortest text that reads back as `value`, the nearest such on a choice of several: plain
// ("0.001", "250") or with an exponent ("1e+21", "5e-07"), whichever is shorter, plain on a
// tie. "inf", "-inf" and "nan" for those.
[[nodiscard]] std::string formatNumber(double value);

}  // namespace rt

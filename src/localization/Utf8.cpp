/*
 * Decodes, measures and repairs UTF-8 without failing on malformed input. The other functions walk
 * the text through next, so they agree on what counts as one character and on U+FFFD for bad
 * bytes.
 */
#include "localization/Utf8.h"

namespace locutf8 {

namespace {
constexpr char32_t REPLACEMENT = 0xFFFD;

bool isCont(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// Needs i < s.size(). It advances i by at least one byte, which is what ends the callers' loops.
char32_t next(std::string_view s, std::size_t& i) {
    const auto c0 = static_cast<unsigned char>(s[i]);
    if (c0 < 0x80) {
        ++i;
        return c0;
    }
    int len = 0;
    char32_t cp = 0;
    // C0 and C1 could only begin overlong forms, so they count as bad bytes here.
    if (c0 >= 0xC2 && c0 <= 0xDF) {
        len = 2;
        cp = c0 & 0x1F;
    } else if (c0 >= 0xE0 && c0 <= 0xEF) {
        len = 3;
        cp = c0 & 0x0F;
    } else if (c0 >= 0xF0 && c0 <= 0xF4) {
        len = 4;
        cp = c0 & 0x07;
    } else {
        ++i;
        return REPLACEMENT;
    }
    if (i + len > s.size()) {
        ++i;
        return REPLACEMENT;
    }
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if (!isCont(c)) {
            // Only the lead byte is consumed: C3 41 gives U+FFFD and then 'A'.
            ++i;
            return REPLACEMENT;
        }
        // Each continuation byte adds six bits: E2 82 AC builds 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++i;
        return REPLACEMENT;
    }
    i += len;
    return cp;
}

std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out.push_back(next(s, i));
    return out;
}

std::string encode(const std::vector<char32_t>& cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) append(out, cp);
    return out;
}

std::size_t utf16Length(std::string_view s) {
    std::size_t n = 0;
    // Code points from 0x10000 up take a surrogate pair in UTF-16.
    for (std::size_t i = 0; i < s.size();) n += next(s, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::size_t lastCodePointStart(std::string_view s) {
    if (s.empty()) return 0;
    std::size_t i = s.size() - 1;
    // At most three continuation bytes belong to one code point.
    for (int k = 0; k < 3 && i > 0 && isCont(static_cast<unsigned char>(s[i])); ++k) --i;
    std::size_t probe = i;
    next(s, probe);
    // If the character at i does not end exactly at the end of the text, the tail is malformed and
    // its last byte counts alone.
    return probe == s.size() ? i : s.size() - 1;
}

std::string repaired(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // U+FFFD takes three bytes, so the result can outgrow the reserved size.
    for (std::size_t i = 0; i < s.size();) append(out, next(s, i));
    return out;
}

}  // namespace locutf8

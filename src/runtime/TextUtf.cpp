/*
 * Normalises incoming text, encodes code points, and maps UTF-16 positions to byte offsets. Raw
 * input goes through sanitize first, because next assumes well-formed text and checks only that a
 * sequence fits in the string. The length and offset functions walk the string through next, so
 * they take time proportional to its length.
 */
#include "runtime/TextUtf.h"

namespace rt::text {

namespace {
constexpr char32_t REPLACEMENT = 0xFFFD;
}

// Does not check cp, so callers must keep it within U+10FFFF and out of the surrogates. U+20AC
// takes the three-byte branch and gives E2 82 AC.
void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string sanitize(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0, n = in.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(in[i]);
        if (c == '\r') {
            out += '\n';
            i += (i + 1 < n && in[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        int len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        // A stray continuation byte, or a sequence cut off by the end of the input. The length
        // test also keeps the loop below within bounds.
        if (len == 0 || i + static_cast<std::size_t>(len) > n) {
            append(out, REPLACEMENT);
            ++i;
            continue;
        }
        char32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(in[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are rejected.
        if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                   (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            append(out, REPLACEMENT);
            // Skips just the first byte, so good characters after a broken sequence survive: E2 41
            // 42 gives U+FFFD, "A", "B".
            ++i;
            continue;
        }
        out.append(in.substr(i, static_cast<std::size_t>(len)));
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// Needs i < s.size(). It moves i forward by at least one byte, which is what ends the loops of its
// callers.
char32_t next(std::string_view s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (i + static_cast<std::size_t>(len) > s.size()) {
        // Jumping to the end stops callers from reading a cut-off sequence again.
        i = s.size();
        return REPLACEMENT;
    }
    char32_t cp = len == 1 ? c : c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (int k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(len);
    return cp;
}

// Code points from U+10000 up take a surrogate pair and count as two.
int utf16Length(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size();) n += next(s, i) >= 0x10000 ? 2 : 1;
    return n;
}

// For "a", U+1F600, "b", positions 0, 1, 3 and 4 give bytes 0, 1, 5 and 6. Position 2 falls inside
// the pair and gives 1; a negative position gives 0.
std::size_t byteOffset(std::string_view s, int u16) {
    std::size_t i = 0;
    int pos = 0;
    while (i < s.size() && pos < u16) {
        std::size_t before = i;
        int w = next(s, i) >= 0x10000 ? 2 : 1;
        if (pos + w > u16) return before;  // inside a surrogate pair: stay before it
        pos += w;
    }
    return i;
}

}  // namespace rt::text

/*
 * Maps case one code point at a time from small tables, and builds the whole-text functions on
 * that. ASCII is settled first, then blocks with a fixed distance, single exceptions, and blocks
 * where the two cases alternate. What depends on language or neighbours stays outside the simple
 * mappings: the Turkish i, the sharp s that grows to two letters, and the sigma at the end of a
 * word.
 */
#include "localization/LocCase.h"

#include "localization/Utf8.h"

namespace loccase {

namespace {

// A block where upper and lower case alternate: even code points upper (or odd, with oddUpper).
struct PairBlock {
    char32_t first, last;
    bool oddUpper;
};
constexpr PairBlock PAIR_BLOCKS[] = {
    {0x0100, 0x012F, false}, {0x0132, 0x0137, false}, {0x0139, 0x0148, true},  {0x014A, 0x0177, false},
    {0x0179, 0x017E, true},  {0x01CD, 0x01DC, true},  {0x01DE, 0x01EF, false}, {0x01F8, 0x021F, false},
    {0x0222, 0x0233, false}, {0x0460, 0x0481, false}, {0x048A, 0x04BF, false}, {0x04C1, 0x04CE, true},
    {0x04D0, 0x052F, false}, {0x1E00, 0x1E95, false}, {0x1EA0, 0x1EFF, false},
};

// A block of upper-case letters whose lower-case forms stand `offset` higher.
struct OffsetBlock {
    char32_t first, last;
    char32_t offset;
    char32_t except;  // a code point inside the range that has no partner (0: none)
};
// Both directions use these rows: 0x0410 gives 0x0430 by adding 0x20, and simpleUpper subtracts it
// again.
constexpr OffsetBlock OFFSET_BLOCKS[] = {
    {'A', 'Z', 0x20, 0},
    {0x00C0, 0x00DE, 0x20, 0x00D7},  // without the multiplication sign
    {0x0391, 0x03A9, 0x20, 0x03A2},  // Greek; 0x03A2 is unassigned
    {0x0388, 0x038A, 0x25, 0},
    {0x038E, 0x038F, 0x3F, 0},
    {0x0410, 0x042F, 0x20, 0},
    {0x0400, 0x040F, 0x50, 0},
    {0x0531, 0x0556, 0x30, 0},
    {0xFF21, 0xFF3A, 0x20, 0},
};

// Single pairs outside the blocks: upper, lower.
constexpr char32_t SINGLE_PAIRS[][2] = {
    {0x0178, 0x00FF}, {0x0386, 0x03AC}, {0x038C, 0x03CC}, {0x04C0, 0x04CF}, {0x1E9E, 0x00DF},
};

bool inPairBlock(char32_t c, bool& isUpper) {
    for (const auto& b : PAIR_BLOCKS) {
        if (c >= b.first && c <= b.last) {
            // 0x0101 is odd in a block with even capitals, so it is lower case and its capital is
            // 0x0100; 0x0139 is odd in an oddUpper block, so it is a capital and its partner is
            // 0x013A.
            isUpper = ((c & 1) != 0) == b.oddUpper;
            return true;
        }
    }
    return false;
}

char32_t simpleUpper(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
    for (const auto& b : OFFSET_BLOCKS) {
        const char32_t u = c - b.offset;
        if (c >= b.first + b.offset && c <= b.last + b.offset && u != b.except) return u;
    }
    // The loop passes this one over, because 0x03C2 less 0x20 is the excluded 0x03A2.
    if (c == 0x03C2) return 0x03A3;  // final sigma
    if (c == 0x0131) return 'I';
    if (c == 0x017F) return 'S';
    for (const auto& p : SINGLE_PAIRS) {
        // The capital sharp s is mapped downward only, so 0x00DF comes back unchanged from here.
        if (c == p[1] && p[0] != 0x1E9E) return p[0];
    }
    bool isUpper = false;
    if (inPairBlock(c, isUpper) && !isUpper) return c - 1;
    return c;
}

char32_t simpleLower(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    for (const auto& b : OFFSET_BLOCKS) {
        if (c >= b.first && c <= b.last && c != b.except) return c + b.offset;
    }
    if (c == 0x0130) return 'i';
    for (const auto& p : SINGLE_PAIRS) {
        if (c == p[0]) return p[1];
    }
    bool isUpper = false;
    if (inPairBlock(c, isUpper) && isUpper) return c + 1;
    return c;
}

}  // namespace

std::u32string toUpper(char32_t c, bool turkish) {
    if (turkish && c == 'i') return std::u32string(1, 0x0130);
    if (c == 0x00DF) return U"SS";
    return std::u32string(1, simpleUpper(c));
}

char32_t toLower(char32_t c, bool turkish) {
    if (turkish && c == 'I') return 0x0131;
    return simpleLower(c);
}

// A letter here is a character that one of the mappings changes, so digits, spaces and caseless
// scripts give false. The sharp s is named because neither mapping changes it.
bool isLetter(char32_t c) { return simpleUpper(c) != c || simpleLower(c) != c || c == 0x00DF; }

std::string upper(const std::string& utf8, bool turkish) {
    std::string out;
    out.reserve(utf8.size());
    // next moves i past the character it reads, so the loop has no step of its own.
    for (std::size_t i = 0; i < utf8.size();) {
        for (char32_t u : toUpper(locutf8::next(utf8, i), turkish)) locutf8::append(out, u);
    }
    return out;
}

std::string lower(const std::string& utf8, bool turkish) {
    // Decoded as a whole because the sigma rule looks one character back and one ahead: "ΣΟΣ"
    // gives "σος", and a sigma standing alone keeps the ordinary form 0x03C3.
    const std::vector<char32_t> cps = locutf8::decode(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t k = 0; k < cps.size(); ++k) {
        char32_t l = toLower(cps[k], turkish);
        // A capital sigma that ends a word becomes the final form.
        if (cps[k] == 0x03A3 && k > 0 && isLetter(cps[k - 1]) && (k + 1 == cps.size() || !isLetter(cps[k + 1])))
            l = 0x03C2;
        locutf8::append(out, l);
    }
    return out;
}

std::string upperFirst(const std::string& utf8, bool everyWord, bool turkish) {
    std::string out;
    out.reserve(utf8.size());
    bool wordStart = true;
    bool done = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = locutf8::next(utf8, i);
        // Leading spaces leave wordStart set, so "  ab cd" becomes "  Ab cd". No other character
        // begins a word: with everyWord, "a-b c" becomes "A-b C".
        if (c == ' ') {
            locutf8::append(out, c);
            if (everyWord) wordStart = true;
            continue;
        }
        if (wordStart && !done) {
            // A title letter stays one letter: the sharp s has no one-letter capital in use.
            if (c == 0x00DF)
                locutf8::append(out, c);
            else
                for (char32_t u : toUpper(c, turkish)) locutf8::append(out, u);
            if (!everyWord) done = true;
        } else {
            locutf8::append(out, c);
        }
        // A character that is not a letter uses up the start too: "1st" stays "1st".
        wordStart = false;
    }
    return out;
}

}  // namespace loccase

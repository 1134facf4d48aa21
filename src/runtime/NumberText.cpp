#include "runtime/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace rt {

namespace {

// Significant digits kept; any nonzero digit after them only breaks a tie. 767 digits decide
// the nearest double of any decimal, so 800 with a trailing sticky digit round the same.
constexpr int MAX_DIGITS = 800;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An unsigned integer of any size, little-endian 32-bit limbs; only what the conversion needs.
class Big {
public:
    explicit Big(std::uint64_t v = 0) {
        while (v) {
            limbs_.push_back(static_cast<std::uint32_t>(v));
            v >>= 32;
        }
    }
    void mulAdd(std::uint32_t mul, std::uint32_t add) {
        std::uint64_t carry = add;
        for (auto& l : limbs_) {
            const std::uint64_t t = static_cast<std::uint64_t>(l) * mul + carry;
            l = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    void mulPow10(int n) {
        for (; n >= 9; n -= 9) mulAdd(1000000000u, 0);
        static constexpr std::uint32_t small[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (n > 0) mulAdd(small[n], 0);
    }
    void shiftLeft(int bits) {
        if (limbs_.empty() || bits <= 0) return;
        const int whole = bits / 32;
        const int part = bits % 32;
        if (part) {
            std::uint32_t carry = 0;
            for (auto& l : limbs_) {
                const std::uint32_t next = l >> (32 - part);
                l = (l << part) | carry;
                carry = next;
            }
            if (carry) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(whole), 0u);
    }
    [[nodiscard]] int bitLength() const {
        if (limbs_.empty()) return 0;
        int top = 0;
        for (std::uint32_t v = limbs_.back(); v; v >>= 1) ++top;
        return static_cast<int>(limbs_.size() - 1) * 32 + top;
    }
    [[nodiscard]] bool isZero() const { return limbs_.empty(); }
    [[nodiscard]] bool bit(int i) const {
        const auto limb = static_cast<std::size_t>(i / 32);
        return limb < limbs_.size() && ((limbs_[limb] >> (i % 32)) & 1u);
    }
    // Bits [from, from + 64) as a number.
    [[nodiscard]] std::uint64_t bits64(int from) const {
        std::uint64_t v = 0;
        for (int i = 63; i >= 0; --i) v = (v << 1) | (bit(from + i) ? 1u : 0u);
        return v;
    }
    [[nodiscard]] bool anyBitBelow(int n) const {
        for (int i = 0; i < n; ++i)
            if (bit(i)) return true;
        return false;
    }
    [[nodiscard]] int compare(const Big& o) const {
        if (limbs_.size() != o.limbs_.size()) return limbs_.size() < o.limbs_.size() ? -1 : 1;
        for (std::size_t i = limbs_.size(); i-- > 0;)
            if (limbs_[i] != o.limbs_[i]) return limbs_[i] < o.limbs_[i] ? -1 : 1;
        return 0;
    }
    // *this -= o, where o <= *this.
    void subtract(const Big& o) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t t = static_cast<std::int64_t>(limbs_[i]) - borrow - (i < o.limbs_.size() ? o.limbs_[i] : 0);
            borrow = t < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
        }
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

private:
    std::vector<std::uint32_t> limbs_;
};

// The double nearest to q * 2^scale, where q < 2^64 has its top bit set at 63 and `sticky` says
// a nonzero remainder lies below q's last bit. Gradual underflow below 2^-1022.
NumberRead roundToDouble(std::uint64_t q, bool sticky, int scale) {
    NumberRead r;
    r.error = NumberError::None;
    const int lead = 63 + scale;  // exponent of q's top bit
    if (lead > 1023) {
        r.value = std::numeric_limits<double>::infinity();
        r.error = NumberError::OutOfRange;
        return r;
    }
    const int keep = lead >= -1022 ? 53 : 53 - (-1022 - lead);
    const int drop = 64 - keep;
    std::uint64_t m = 0;
    if (drop >= 65) {
        m = 0;  // below half the smallest step
    } else if (drop == 64) {
        m = (q > (std::uint64_t{1} << 63) || sticky) ? 1 : 0;
    } else {
        m = q >> drop;
        const std::uint64_t rest = q & ((std::uint64_t{1} << drop) - 1);
        const std::uint64_t half = std::uint64_t{1} << (drop - 1);
        if (rest > half || (rest == half && (sticky || (m & 1)))) ++m;
    }
    r.value = std::ldexp(static_cast<double>(m), drop + scale);
    if (std::isinf(r.value) || r.value == 0) r.error = NumberError::OutOfRange;
    return r;
}

// The nearest double to digits * 10^exp10 (digits: significant decimal digits, no leading
// zero), exactly.
NumberRead convert(std::string_view digits, int exp10) {
    std::uint64_t small = 0;
    if (digits.size() <= 19) {
        for (char c : digits) small = small * 10 + static_cast<std::uint64_t>(c - '0');
        // Both operands exact: one rounding, the nearest.
        static constexpr double pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (small <= (std::uint64_t{1} << 53) && exp10 >= -22 && exp10 <= 22) {
            NumberRead r;
            r.error = NumberError::None;
            r.value = exp10 >= 0 ? static_cast<double>(small) * pow10[exp10] : static_cast<double>(small) / pow10[-exp10];
            return r;
        }
    }
    Big n;
    for (char c : digits) n.mulAdd(10, static_cast<std::uint32_t>(c - '0'));
    if (exp10 >= 0) {
        n.mulPow10(exp10);
        const int len = n.bitLength();
        if (len <= 64) {
            const std::uint64_t v = n.bits64(0);
            return roundToDouble(v << (64 - len), false, len - 64);
        }
        return roundToDouble(n.bits64(len - 64), n.anyBitBelow(len - 64), len - 64);
    }
    // n / 10^-exp10: scale n so the quotient has 64 or 65 bits, then take the top 64.
    Big d(1);
    d.mulPow10(-exp10);
    const int shift = 64 + d.bitLength() - n.bitLength();
    if (shift > 0)
        n.shiftLeft(shift);
    else
        d.shiftLeft(-shift);
    // Now 2^63 <= n / d < 2^65: long division, one bit at a time.
    std::uint64_t q = 0;
    bool carry = false;  // the quotient's 65th bit
    for (int i = 64; i >= 0; --i) {
        Big di = d;
        di.shiftLeft(i);
        if (n.compare(di) >= 0) {
            n.subtract(di);
            if (i == 64)
                carry = true;
            else
                q |= std::uint64_t{1} << i;
        }
    }
    bool sticky = !n.isZero();
    int scale = -shift;
    if (carry) {
        sticky = sticky || (q & 1);
        q = (q >> 1) | (std::uint64_t{1} << 63);
        ++scale;
    }
    return roundToDouble(q, sticky, scale);
}

}  // namespace

NumberRead readNumber(std::string_view text) {
    NumberRead out;
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;

    std::string digits;  // significant digits, without leading zeros
    int exp10 = 0;       // the value is digits * 10^exp10
    bool anyDigit = false;
    bool sticky = false;  // a nonzero digit beyond MAX_DIGITS
    auto take = [&](char c, bool fraction) {
        anyDigit = true;
        if (digits.empty() && c == '0') {
            if (fraction) --exp10;
            return;
        }
        if (static_cast<int>(digits.size()) < MAX_DIGITS) {
            digits.push_back(c);
            if (fraction) --exp10;
        } else {
            sticky = sticky || c != '0';
            if (!fraction) ++exp10;
        }
    };
    for (; i < text.size() && isDigit(text[i]); ++i) take(text[i], false);
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        for (; j < text.size() && isDigit(text[j]); ++j) take(text[j], true);
        // A lone "." (or "-.") is no number; "5." is five.
        if (anyDigit) i = j;
    }
    if (!anyDigit) return out;

    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) expNegative = text[j++] == '-';
        if (j < text.size() && isDigit(text[j])) {
            int e = 0;
            for (; j < text.size() && isDigit(text[j]); ++j) e = std::min(e * 10 + (text[j] - '0'), 100000000);
            exp10 += expNegative ? -e : e;
            i = j;
        }
    }
    out.length = i;

    if (sticky) {
        digits.push_back('1');
        --exp10;
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exp10;
    }
    if (digits.empty()) {
        out.value = negative ? -0.0 : 0.0;
        out.error = NumberError::None;
        return out;
    }
    // The leading digit's place decides the easy cases before any arithmetic.
    const int lead = static_cast<int>(digits.size()) - 1 + exp10;
    if (lead > 309) {
        out.value = std::numeric_limits<double>::infinity();
        out.error = NumberError::OutOfRange;
    } else if (lead < -325) {
        out.value = 0;
        out.error = NumberError::OutOfRange;
    } else {
        const NumberRead r = convert(digits, exp10);
        out.value = r.value;
        out.error = r.error;
    }
    if (negative) out.value = -out.value;
    return out;
}

std::optional<double> parseNumber(std::string_view text) {
    const NumberRead r = readNumber(text);
    if (r.error != NumberError::None || r.length != text.size()) return std::nullopt;
    return r.value;
}

namespace {

// `digits` (no leading zero) times 10^(exp - digits + 1) as text in the shorter of the two forms.
std::string layOut(const std::string& digits, int exp) {
    const int n = static_cast<int>(digits.size());
    std::string plain;
    if (exp >= n - 1) {
        plain = digits + std::string(static_cast<std::size_t>(exp - n + 1), '0');
    } else if (exp >= 0) {
        plain = digits.substr(0, static_cast<std::size_t>(exp + 1)) + "." + digits.substr(static_cast<std::size_t>(exp + 1));
    } else {
        plain = "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
    }
    std::string sci = digits.substr(0, 1);
    if (n > 1) sci += "." + digits.substr(1);
    const int e = exp < 0 ? -exp : exp;
    sci += exp < 0 ? "e-" : "e+";
    if (e < 10) sci += '0';
    sci += std::to_string(e);
    return plain.size() <= sci.size() ? plain : sci;
}

// The decimal digits of `text` as the C library writes "%.Ne" (any decimal mark), and its
// exponent.
void splitScientific(const char* text, std::string& digits, int& exp) {
    digits.clear();
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (isDigit(*p)) digits.push_back(*p);
    exp = *p == 'e' ? std::atoi(p + 1) : 0;
}

// Adds `step` (+1 or -1) to the decimal number digits * 10^(exp - n + 1), keeping n digits
// where it can; false when it would lose its leading digit.
bool nudge(std::string& digits, int& exp, int step) {
    std::string d = digits;
    int i = static_cast<int>(d.size()) - 1;
    if (step > 0) {
        for (; i >= 0 && d[static_cast<std::size_t>(i)] == '9'; --i) d[static_cast<std::size_t>(i)] = '0';
        if (i < 0) {
            d.insert(d.begin(), '1');
            d.pop_back();
            ++exp;
        } else {
            ++d[static_cast<std::size_t>(i)];
        }
    } else {
        for (; i >= 0 && d[static_cast<std::size_t>(i)] == '0'; --i) d[static_cast<std::size_t>(i)] = '9';
        if (i < 0) return false;
        --d[static_cast<std::size_t>(i)];
        if (d[0] == '0') return false;
    }
    digits = d;
    return true;
}

double readBack(const std::string& digits, int exp) {
    return convert(digits, exp - static_cast<int>(digits.size()) + 1).value;
}

}  // namespace

std::string formatNumber(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    const std::string sign = std::signbit(value) ? "-" : "";
    const double magnitude = std::fabs(value);
    if (magnitude == 0) return sign + "0";
    // The fewest digits that read back; of those, the nearest. The correctly rounded N digits
    // are the nearest, but next to a power of two the neighbour above may be the only one that
    // reads back.
    char buf[64];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, magnitude);
        std::string digits;
        int exp = 0;
        splitScientific(buf, digits, exp);
        if (readBack(digits, exp) == magnitude) {
            while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
            return sign + layOut(digits, exp);
        }
        for (int step : {1, -1}) {
            std::string d = digits;
            int e = exp;
            if (nudge(d, e, step) && readBack(d, e) == magnitude) {
                while (d.size() > 1 && d.back() == '0') d.pop_back();
                return sign + layOut(d, e);
            }
        }
    }
    std::snprintf(buf, sizeof buf, "%.16e", magnitude);
    std::string digits;
    int exp = 0;
    splitScientific(buf, digits, exp);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return sign + layOut(digits, exp);
}

}  // namespace rt

/*
 * Converts a variant value to text, a real, a 32-bit integer or a Boolean, and keeps named values
 * in an ordered list. Texts become numbers through parseNumber, for which toNumber substitutes NaN
 * on failure, and globalValueText passes reals on to numberText. Failure shows only in the result:
 * no value, NaN or 0.
 */
#include "privacy/GlobalValue.h"

#include <cmath>
#include <limits>

#include "runtime/NumberText.h"

std::string numberText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero as well, because -0.0 == 0 holds, so it gives "0" and not "-0".
    if (d == 0) return "0";
    return rt::formatNumber(d);
}

std::string globalValueText(const GlobalValue& v) {
    struct {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return numberText(d); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return s; }
    } visit;
    return std::visit(visit, v);
}

std::optional<double> parseNumber(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    bool negative = false;
    std::string_view body = text;
    if (body.front() == '-' || body.front() == '+') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        double value = 0;
        for (char c : body.substr(2)) {
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return std::nullopt;
            // The sum is a double, so a long run of digits loses precision instead of overflowing
            // an integer. "0x1F" gives 1 * 16 + 15 = 31.
            value = value * 16 + digit;
        }
        return negative ? -value : value;
    }
    // The sign is read above: only digits and "." may start the rest. Beyond the range of a
    // real the value is infinity or zero, as the digits say.
    if (body.empty() || !((body.front() >= '0' && body.front() <= '9') || body.front() == '.')) return std::nullopt;
    const rt::NumberRead read = rt::readNumber(body);
    // The whole rest must be consumed, so a number with a tail, such as "12px", is refused.
    if (read.error == rt::NumberError::Invalid || read.length != body.size()) return std::nullopt;
    return negative ? -read.value : read.value;
}

double toNumber(const GlobalValue& v) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&v)) return parseNumber(*s).value_or(nan);
    return nan;
}

std::int32_t toInt32(double d) {
    if (!std::isfinite(d)) return 0;
    double t = std::trunc(d);
    // fmod keeps the sign of t, so a negative remainder is raised by 2^32 first; casting a
    // negative real to unsigned would be undefined. For example, -1.5 truncates to -1, becomes
    // 4294967295 and ends as -1.
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    auto u = static_cast<std::uint32_t>(m);
    return static_cast<std::int32_t>(u);
}

bool toBool(const GlobalValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i != 0;
    if (auto* d = std::get_if<double>(&v)) return *d != 0 && !std::isnan(*d);
    // The text is not interpreted: "0" and "false" both count as true.
    if (auto* s = std::get_if<std::string>(&v)) return !s->empty();
    return false;
}

// Null means that no entry has the name; a stored none still gives a pointer. The pointer leads
// into the vector, so it must not be kept across a set that appends or a clear.
const GlobalValue* ValueMap::find(std::string_view name) const {
    for (const auto& [key, value] : entries_)
        if (key == name) return &value;
    return nullptr;
}

// Overwriting leaves the entry in its place, which keeps names unique and the order of first
// writing intact.
void ValueMap::set(const std::string& name, GlobalValue value) {
    for (auto& [key, v] : entries_) {
        if (key == name) {
            v = std::move(value);
            return;
        }
    }
    entries_.emplace_back(name, std::move(value));
}

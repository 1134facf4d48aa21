#pragma once
// Consent values: none, an integer (int_), a real (num_), a boolean (bol_) or a text (str_),
// their text form, and the conversions that descriptions and commands rely on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

using GlobalValue = std::variant<std::monostate, std::int32_t, double, bool, std::string>;

[[nodiscard]] inline bool hasValue(const GlobalValue& v) { return !std::holds_alternative<std::monostate>(v); }

// "null" for none, "true"/"false", numbers in their shortest form without ".0" ("NaN"), texts as they are.
[[nodiscard]] std::string globalValueText(const GlobalValue& v);
// The shortest decimal form of a real ("1", "0.5", "NaN").
[[nodiscard]] std::string numberText(double d);

// A text read as a number: decimal (sign, fraction, exponent) or hexadecimal after "0x";
// surrounding spaces allowed; anything else is none.
[[nodiscard]] std::optional<double> parseNumber(std::string_view text);
// A value as a real: none and texts that are no number give NaN, Booleans 1 and 0.
[[nodiscard]] double toNumber(const GlobalValue& v);
// A real as a 32-bit integer: truncated toward zero, wrapped to 32 bits; NaN and infinities give 0.
[[nodiscard]] std::int32_t toInt32(double d);
// A value as a Boolean: non-empty texts and numbers other than 0 and NaN are true.
[[nodiscard]] bool toBool(const GlobalValue& v);

// A present value of one alternative, built in place (GCC 12 warns falsely when a temporary
// variant holding a text alternative is moved into an optional).
template <class T>
[[nodiscard]] std::optional<GlobalValue> someValue(T value) {
    return std::optional<GlobalValue>(std::in_place, std::in_place_type<T>, std::move(value));
}

// The global values in the order they were first written.
class ValueMap {
public:
    using Entry = std::pair<std::string, GlobalValue>;
    [[nodiscard]] const GlobalValue* find(std::string_view name) const;
    void set(const std::string& name, GlobalValue value);
    void clear() { entries_.clear(); }
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }
    [[nodiscard]] bool empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

#pragma once
// A consent value: none, an integer (int_), a real (num_), a boolean (bol_) or a text (str_).
#include <cstdint>
#include <string>
#include <variant>

using GlobalValue = std::variant<std::monostate, std::int32_t, double, bool, std::string>;

[[nodiscard]] inline bool hasValue(const GlobalValue& v) { return !std::holds_alternative<std::monostate>(v); }

// How a value reads in the log: "null" for none.
[[nodiscard]] std::string globalValueText(const GlobalValue& v);

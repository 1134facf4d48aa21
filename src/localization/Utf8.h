#pragma once
// Small UTF-8 helpers for the text service: code points, UTF-16 lengths, repair of bad bytes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/TextUtf.h"

namespace locutf8 {

// Decodes one code point at i and advances i; a malformed sequence yields U+FFFD and one byte.
char32_t next(std::string_view s, std::size_t& i);
using rt::text::append;
[[nodiscard]] std::vector<char32_t> decode(std::string_view s);
[[nodiscard]] std::string encode(const std::vector<char32_t>& cps);
// Number of UTF-16 code units the text would take.
[[nodiscard]] std::size_t utf16Length(std::string_view s);
// Byte offset where the last code point begins (s.size() for an empty text).
[[nodiscard]] std::size_t lastCodePointStart(std::string_view s);
// Malformed sequences replaced by U+FFFD.
[[nodiscard]] std::string repaired(std::string_view s);

}  // namespace locutf8

#pragma once
// UTF-8 helpers for text fields, which count positions in UTF-16 code units.
#include <cstdint>
#include <string>
#include <string_view>

namespace rt::text {

// Valid UTF-8 with every bad sequence replaced by U+FFFD, and "\r\n" / "\r" turned into "\n".
std::string sanitize(std::string_view in);
// Decodes the code point at s[i] (s must be valid UTF-8); advances i.
char32_t next(std::string_view s, std::size_t& i);
void append(std::string& out, char32_t cp);
int utf16Length(std::string_view s);
// Byte offset of UTF-16 position u16 in s, clamped to the string.
std::size_t byteOffset(std::string_view s, int u16);

}  // namespace rt::text

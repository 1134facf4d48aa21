#pragma once
// Upper- and lower-case mapping for the scripts of the game's languages (Latin, Greek, Cyrillic,
// Armenian), with the Turkish dotted and dotless i. Characters of caseless scripts stay as they are.
#include <string>

namespace loccase {

[[nodiscard]] std::u32string toUpper(char32_t c, bool turkish);  // "ß" gives "SS"
[[nodiscard]] char32_t toLower(char32_t c, bool turkish);
[[nodiscard]] bool isLetter(char32_t c);

[[nodiscard]] std::string upper(const std::string& utf8, bool turkish);
[[nodiscard]] std::string lower(const std::string& utf8, bool turkish);
// Upper-cases the first non-space character of the text (all: of every word, a word beginning
// after a space).
[[nodiscard]] std::string upperFirst(const std::string& utf8, bool everyWord, bool turkish);

}  // namespace loccase

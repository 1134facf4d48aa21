#pragma once
// The grammar of a popup description: the two sections, quoted items, brace blocks and the
// backward scan that finds an item's name.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace description {

using Item = std::pair<std::string, std::string>;  // name, value or body

// Everything before the first "popup_group", and everything from there on ("" when absent).
[[nodiscard]] std::pair<std::string, std::string> splitSections(std::string_view text);
// name:'value' items, quotes paired from left to right.
[[nodiscard]] std::vector<Item> quotedItems(std::string_view text);
// name:{body} blocks at the top level of the text; braces nest, quotes are not considered.
[[nodiscard]] std::vector<Item> blocks(std::string_view text);

}  // namespace description

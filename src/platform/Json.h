#pragma once
// JSON from outside (server replies, cache files): parsed only when its nesting is shallow
// enough for the library's recursive copy, comparison and writing.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace platform {

// Far deeper than any reply or record of ours; deep enough to be harmless to recurse.
constexpr int MAX_JSON_DEPTH = 256;

// True when no array or object in text opens more than limit deep (brackets inside texts
// do not count). Looks only at brackets, so it is cheap enough to run before any parse.
[[nodiscard]] bool jsonNestingWithin(std::string_view text, int limit = MAX_JSON_DEPTH);

// The parsed value, or why there is none: "nested deeper than 256 levels" or "not JSON".
// Never throws.
[[nodiscard]] Result<nlohmann::json> parseJson(std::string_view text, int maxDepth = MAX_JSON_DEPTH);

}  // namespace platform

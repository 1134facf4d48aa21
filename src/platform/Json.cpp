/*
 * Scans raw text for bracket depth before nlohmann's parser sees it, so a value nested too deeply
 * is never built.
 */
#include "platform/Json.h"

namespace platform {

bool jsonNestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 2, the text "[[[" raises depth to 3 at its third bracket and the scan
            // stops there.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

Result<nlohmann::json> parseJson(std::string_view text, int maxDepth) {
    if (!jsonNestingWithin(text, maxDepth))
        return Result<nlohmann::json>::failure("nested deeper than " + std::to_string(maxDepth) + " levels");
    // The last argument turns exceptions off, so malformed or empty text comes back as a discarded
    // value.
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return Result<nlohmann::json>::failure("not JSON");
    return parsed;
}

}  // namespace platform

/*
 * Scans the embedded table linearly up to its null path and returns views into it, without
 * copying.
 */
#include "assets/Assets.h"

namespace assets {

std::optional<std::string_view> find(std::string_view path) {
    for (const Entry* e = kEntries; e->path; ++e) {
        if (path == e->path) return std::string_view(reinterpret_cast<const char*>(e->data), e->size);
    }
    return std::nullopt;
}

std::vector<std::string_view> list(std::string_view prefix) {
    std::vector<std::string_view> out;
    for (const Entry* e = kEntries; e->path; ++e) {
        std::string_view p(e->path);
        // substr clamps, so a path shorter than prefix just compares unequal.
        if (p.substr(0, prefix.size()) == prefix) out.push_back(p);
    }
    return out;
}

}  // namespace assets

/*
 * Reads fields of a banner set leniently, so that a missing or oddly typed value gives null, an
 * empty text or 0 instead of an exception.
 */
#include "promo/BannerSet.h"

#include <algorithm>
#include <exception>

#include "runtime/NumericCast.h"

namespace bannerset {

const nlohmann::json* gamesOf(const std::optional<nlohmann::json>& set) {
    if (!set || !set->is_object()) return nullptr;
    auto it = set->find("games");
    return it != set->end() && it->is_array() ? &*it : nullptr;
}

std::string idText(const nlohmann::json& game, const char* name) {
    if (!game.is_object()) return "";
    auto it = game.find(name);
    if (it == game.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    // Invalid UTF-8 is replaced, as dump() would otherwise throw.
    return it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::int32_t totalOf(const nlohmann::json& set) {
    auto it = set.find("total");
    if (it == set.end()) return 0;
    if (it->is_number()) {
        const double d = it->get<double>();
        // NaN fails both comparisons and gives 0, as does 1e6 or more.
        return d > 0 && d < 1e6 ? rt::saturatingCast<std::int32_t>(d) : 0;
    }
    if (it->is_string()) {
        try {
            // stoi reads leading digits, so "12 games" gives 12; no digits or an overflow throws
            // and gives 0.
            return std::max(0, std::stoi(it->get<std::string>()));
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

}  // namespace bannerset

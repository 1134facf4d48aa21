#pragma once
// Reading a banner set of the promotion service: "total" and "games", each game with
// "game_id", "campaign_id", "icon", "market_url" and "name".
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace bannerset {

// The set's games, or null when it has none as an array.
const nlohmann::json* gamesOf(const std::optional<nlohmann::json>& set);
// An id as text: texts as they are, numbers in their JSON form.
std::string idText(const nlohmann::json& game, const char* name);
// The set's "total" as a count; 0 when it is missing, negative or not a count.
std::int32_t totalOf(const nlohmann::json& set);

}  // namespace bannerset

#pragma once
// The promotion service's content: the maker's other games and the replies built from them.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace devserver {

enum class Face { Cat, Bear, Bunny, Duck, Owl };

struct PromoGame {
    int campaignId;
    int gameId;
    int creativeId;
    std::string key;  // the game's own key, as it appears in installed_games
    std::string slug;
    std::string title;
    int featured;
    int priority;
    Face face;
    std::uint32_t colour;  // 0xRRGGBB of the icon's background
};

const std::vector<PromoGame>& promoGames();
const PromoGame* findGame(const std::string& slug);

// What the replies are made of; `base` is the service's base URL ending in "/".
struct PromoContext {
    std::string base;
    std::string gameKey;                      // the asking game, never listed
    std::vector<std::string> installedGames;  // keys of games the device already has
    int moreGames = -1;                       // how many games the lists hold; -1 all
    int rotation = 0;                         // which games come first
};

nlohmann::json bannerSet(const PromoContext& c);
nlohmann::json moreGamesList(const PromoContext& c);
nlohmann::json interstitialSet(const PromoContext& c);

}  // namespace devserver

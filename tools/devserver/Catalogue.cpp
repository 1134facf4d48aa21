/*
 * Turns one fixed table of games into the JSON replies of the promotion service. Each reply
 * builder first asks offered() for the games the caller may see, in rotated order, and then writes
 * them out in the shape its reply needs. The caller's choices arrive in a PromoContext, and
 * nothing is remembered between calls, so equal contexts give equal replies. Lists hold pointers
 * into the table, which lives until the program ends.
 */
#include "Catalogue.h"

#include <algorithm>

namespace devserver {

using nlohmann::json;

const std::vector<PromoGame>& promoGames() {
    // Built on the first call. The order here is the order of the replies before rotation;
    // priority is sent to the client but sorts nothing here.
    static const std::vector<PromoGame> games = {
        {7, 31, 501, "a1c3e5f7091b2d4f6a8c0e2f4b6d8a01", "bunny-garden", "Bunny Garden", 1, 10, Face::Bunny, 0x8FD16A},
        {7, 32, 502, "b2d4f6a8c0e2a4c6e8f0b2d4f6a8c012", "puppy-bath", "Puppy Bath Time", 0, 9, Face::Bear, 0x6EC1F0},
        {8, 33, 503, "c3e5a7b9d1f3c5e7a9b1d3f5a7c9e123", "duckling-pond", "Duckling Pond", 1, 8, Face::Duck, 0x5AB8D8},
        {8, 34, 504, "d4f6b8c0e2a4d6f8b0c2e4a6d8f0b234", "hamster-hotel", "Hamster Hotel", 0, 7, Face::Bear, 0xF4B860},
        {9, 35, 505, "e5a7c9d1f3b5e7a9c1d3f5b7e9a1c345", "owl-night-lights", "Owl Night Lights", 0, 6, Face::Owl,
         0x7C6FD8},
        {9, 36, 506, "f6b8d0e2a4c6f8b0d2e4a6c8f0b2d456", "kitten-cafe", "Kitten Cafe", 0, 5, Face::Cat, 0xF08A9A},
        {10, 37, 507, "a7c9e1f3b5d7a9c1e3f5b7d9a1c3e567", "piglet-picnic", "Piglet Picnic", 1, 4, Face::Bear, 0xF7A8B8},
        {10, 38, 508, "b8d0f2a4c6e8b0d2f4a6c8e0b2d4f678", "fox-forest", "Fox Cub Forest", 0, 3, Face::Cat, 0xF29B4B},
        {11, 39, 509, "c9e1a3b5d7f9c1e3a5b7d9f1c3e5a789", "lamb-meadow", "Lamb Meadow", 0, 2, Face::Bunny, 0xA8D86E},
        {11, 40, 510, "d0f2b4c6e8a0d2f4b6c8e0a2d4f6b890", "bear-bakery", "Little Bear Bakery", 0, 1, Face::Bear,
         0xC89B6D},
    };
    return games;
}

// Exact match on the slug. Null means no such game, which the store route answers with a 404.
const PromoGame* findGame(const std::string& slug) {
    for (const auto& g : promoGames()) {
        if (g.slug == slug) return &g;
    }
    return nullptr;
}

namespace {

// The games a reply may offer: not the asking game, not those installed, rotated, capped.
std::vector<const PromoGame*> offered(const PromoContext& c) {
    std::vector<const PromoGame*> out;
    for (const auto& g : promoGames()) {
        if (g.key == c.gameKey) continue;
        // Installed keys that match no game in the table simply have no effect.
        if (std::find(c.installedGames.begin(), c.installedGames.end(), g.key) != c.installedGames.end()) continue;
        out.push_back(&g);
    }
    // The guard also keeps the remainder below from dividing by zero when each game was filtered
    // out.
    if (!out.empty()) {
        // Rotation may grow without limit because it wraps: with 9 games left, rotation 12 shifts
        // by 3 and the fourth game comes first.
        auto shift = static_cast<std::size_t>(c.rotation) % out.size();
        std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(shift), out.end());
    }
    // Capping after the rotation lets a short list move through the catalogue: a cap of 3 with
    // rotation 1 gives the second to fourth games. A cap of -1 keeps the whole list, 0 empties it.
    if (c.moreGames >= 0 && static_cast<std::size_t>(c.moreGames) < out.size()) {
        out.resize(static_cast<std::size_t>(c.moreGames));
    }
    return out;
}

// Both helpers append directly, so base must end in "/". The slug comes back later as the store
// route's argument to findGame().
std::string storeUrl(const PromoContext& c, const PromoGame& g) { return c.base + "store/" + g.slug; }
std::string picture(const PromoContext& c, const std::string& id) { return c.base + "images/uploads/" + id; }

}  // namespace

json bannerSet(const PromoContext& c) {
    json games = json::array();
    auto list = offered(c);
    // A strip holds at most five games, even when moreGames allows more. The total below is
    // counted after this cut.
    if (list.size() > 5) list.resize(5);
    for (const auto* g : list) {
        // Banner ids travel as text: the strip keeps them as text and converts them for reports.
        games.push_back({{"game_id", std::to_string(g->gameId)},
                         {"campaign_id", std::to_string(g->campaignId)},
                         {"icon", "icon_" + g->slug + ".png"},
                         {"market_url", storeUrl(c, *g)},
                         {"name", g->title}});
    }
    return {{"total", games.size()}, {"games", games}};
}

json moreGamesList(const PromoContext& c) {
    json games = json::array();
    for (const auto* g : offered(c)) {
        // The ids stay numbers here, unlike in bannerSet(), and there is no limit of five.
        games.push_back({{"campaign_id", g->campaignId},
                         {"id_game", g->gameId},
                         {"title", g->title},
                         {"icon_url", picture(c, "icon_" + g->slug + ".png")},
                         {"icon_last_update", "2"},
                         {"market_url", storeUrl(c, *g)},
                         {"featured", g->featured},
                         {"priority", g->priority}});
    }
    return {{"total", games.size()}, {"games", games}};
}

json interstitialSet(const PromoContext& c) {
    json games = json::array();
    auto list = offered(c);
    // With nothing to offer the reply has an empty games array and no frame_template key.
    if (list.empty()) return {{"games", games}};
    // One game per set, so the rotation alone decides which of the offered games is shown.
    const PromoGame& g = *list.front();
    json creatives = json::array();
    // One picture per ratio, with ids such as "creative_bunny-garden_100.jpg".
    for (int ratio : {100, 133, 150, 177}) {
        creatives.push_back(
            {{"ratio", ratio},
             {"creative_url", picture(c, "creative_" + g.slug + "_" + std::to_string(ratio) + ".jpg")}});
    }
    games.push_back({{"campaign_id", g.campaignId},
                     {"interstitial_creative_id", g.creativeId},
                     {"game_id", g.gameId},
                     {"market_url", storeUrl(c, g)},
                     {"creative_set", creatives}});
    // Every other set uses the client's own built-in frame and close pictures.
    const bool own = c.rotation % 2 == 0;
    // The field changes type with the rotation: an array of two URLs when it is even, the plain
    // string "default" when it is odd.
    json frames = own ? json{picture(c, "frame_150.png"), picture(c, "frame_177.png")} : json("default");
    json closes = own ? json{picture(c, "close_150.png"), picture(c, "close_177.png")} : json("default");
    json extras = json::array();
    // Further elements drawn with the frame. json::array is spelled out for filtersArr so that a
    // single filter still goes out as an array.
    extras.push_back(
        {{"type", "txt"},
         {"text", "New: " + g.title},
         {"xi", 4},
         {"yi", 4},
         {"x", 0},
         {"y", 0},
         {"width", 700},
         {"height", 70},
         {"font", "_sans"},
         {"size", 48},
         {"color", 0xFFFFFF},
         {"bold", true},
         {"italic", false},
         {"underline", false},
         {"align", "left"},
         {"filtersArr",
          json::array({{{"type", "shadow"}, {"distance", 3}, {"angle", 45}, {"color", 0x3A2410}, {"alpha", 0.7}}})}});
    // Uses the same picture id as the icon in moreGamesList(), so both lead to one picture.
    extras.push_back(
        {{"type", "bmp"},
         {"bmd", picture(c, "icon_" + g.slug + ".png")},
         {"width", 160},
         {"height", 160},
         {"xi", 4},
         {"yi", 72},
         {"x", 0},
         {"y", 0},
         {"filtersArr", json::array({{{"type", "glow"}, {"color", 0xFFFFFF}, {"blurX", 8}, {"blurY", 8}}})}});
    extras.push_back({{"type", "sparkle"}});  // an unknown type, which the client skips
    json frameTemplate = {{"fill_width", 90},       {"fill_height", 90},
                          {"x_offset", 0},          {"y_offset", 0},
                          {"x_align", "center"},    {"y_align", "center"},
                          {"bg_color", 0x1E1208},   {"bg_alpha", 70},
                          {"pic_frame", frames},    {"pic_btn_close", closes},
                          {"btn_close_scale", 100}, {"btn_close_x", 97},
                          {"btn_close_y", 4},       {"additional_elements", extras}};
    return {{"games", games}, {"frame_template", frameTemplate}};
}

}  // namespace devserver

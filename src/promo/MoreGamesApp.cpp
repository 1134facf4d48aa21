#include "promo/MoreGamesApp.h"

#include "promo/Tavimo.h"

namespace {
std::int32_t intField(const nlohmann::json& o, const char* name) {
    auto it = o.find(name);
    if (it == o.end()) return 0;
    if (it->is_number_integer()) return static_cast<std::int32_t>(it->get<std::int64_t>());
    if (it->is_number()) return static_cast<std::int32_t>(it->get<double>());
    if (it->is_string()) {
        try {
            return static_cast<std::int32_t>(std::stol(it->get<std::string>()));
        } catch (...) {
            return 0;
        }
    }
    return 0;
}
std::string textField(const nlohmann::json& o, const char* name) {
    auto it = o.find(name);
    if (it == o.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number() || it->is_boolean()) return it->dump();
    return {};
}
}  // namespace

GameInfo GameInfo::fromJson(const nlohmann::json& e) {
    GameInfo g;
    if (!e.is_object()) return g;
    g.campaign_id = intField(e, "campaign_id");
    g.id_game = intField(e, "id_game");
    g.title = textField(e, "title");
    g.icon_url = textField(e, "icon_url");
    g.icon_last_update = textField(e, "icon_last_update");
    g.market_url = textField(e, "market_url");
    g.featured = intField(e, "featured");
    g.priority = intField(e, "priority");
    auto it = e.find("icon_loaded");
    g.icon_loaded = it != e.end() && it->is_boolean() && it->get<bool>();
    return g;
}

MoreGamesApp::MoreGamesApp(std::string tavimoID, SendClick sendClickFun)
    : _tavimoID(std::move(tavimoID)), _sendClickFun(std::move(sendClickFun)) {}

void MoreGamesApp::newGamesListFromServer(const nlohmann::json& list) {
    if (!list.is_object()) return;
    auto games = list.find("games");
    if (games == list.end() || !games->is_array()) return;
    _games.clear();
    for (const auto& e : *games) _games.push_back(GameInfo::fromJson(e));
}

void MoreGamesApp::show(const std::shared_ptr<rt::DisplayObject>&) { _open = true; }

bool MoreGamesApp::hide() {
    if (!_open) return false;
    _open = false;
    rt::Event e(Tavimo::MOREAPPS_DISMISSED);
    Tavimo::DISPACHER().dispatchEvent(e);
    return true;
}

void MoreGamesApp::rowClicked(std::size_t index) {
    if (index < _games.size() && _sendClickFun) _sendClickFun(_games[index]);
}

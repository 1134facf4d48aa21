#pragma once
// The more-games list's data side: the latest list, whether it is open, and the click function.
// The list view and its disk cache build on this.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/DisplayObject.h"

// One game of the list.
struct GameInfo {
    std::int32_t campaign_id = 0;
    std::int32_t id_game = 0;
    std::string title;
    std::string icon_url;
    std::string icon_last_update;
    std::string market_url;
    std::int32_t featured = 0;
    std::int32_t priority = 0;
    bool icon_loaded = false;

    // A record from a list element; integers that are missing or not numbers read as 0.
    static GameInfo fromJson(const nlohmann::json& element);
};

class MoreGamesApp {
public:
    using SendClick = std::function<void(const GameInfo&)>;

    MoreGamesApp(std::string tavimoID, SendClick sendClickFun);

    // Takes a list of the service ({"total", "games"}).
    void newGamesListFromServer(const nlohmann::json& list);
    void show(const std::shared_ptr<rt::DisplayObject>& dsp);
    // Closes the list; true when it was open ("moreAppsDismissed" is fired then).
    bool hide();
    [[nodiscard]] bool isOpen() const { return _open; }
    [[nodiscard]] std::size_t gameCount() const { return _games.size(); }
    // A row was tapped.
    void rowClicked(std::size_t index);

private:
    std::string _tavimoID;
    SendClick _sendClickFun;
    std::vector<GameInfo> _games;
    bool _open = false;
};

#pragma once
// The house interstitial's data side: the current set and the click function. Until its view
// exists a show puts nothing on screen and ends as dismissed after its delay, so the host
// never waits for a picture that cannot come.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "runtime/DisplayObject.h"
#include "runtime/ListenerOwner.h"

class InterstitialAds : public rt::ListenerOwner {
public:
    using SendClick = std::function<void(const nlohmann::json*)>;

    InterstitialAds(std::string key, SendClick sendClickFun);
    ~InterstitialAds();

    // Takes a set ({"games": [...]}); anything that is not an object is ignored.
    void newGamesListFromServer(const nlohmann::json& set, bool redrawV = true);
    void show(const std::shared_ptr<rt::DisplayObject>& dsp, int delayMilSec);
    // The picture was tapped.
    void pictureClicked();

    std::optional<nlohmann::json> DATA;
    bool redrawn = false;

private:
    std::string _key;
    SendClick _sendClickFun;
    std::uint64_t _pending = 0;
};

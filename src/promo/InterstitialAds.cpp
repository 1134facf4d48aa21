#include "promo/InterstitialAds.h"

#include "promo/Tavimo.h"
#include "runtime/Runtime.h"
#include "runtime/Timer.h"

InterstitialAds::InterstitialAds(std::string key, SendClick sendClickFun)
    : _key(std::move(key)), _sendClickFun(std::move(sendClickFun)) {}

InterstitialAds::~InterstitialAds() {
    if (_pending)
        if (auto* r = rt::Runtime::currentOrNull()) r->cancel(_pending);
}

void InterstitialAds::newGamesListFromServer(const nlohmann::json& set, bool redrawV) {
    if (!set.is_object()) return;
    DATA = set;
    redrawn = redrawV;
}

void InterstitialAds::show(const std::shared_ptr<rt::DisplayObject>&, int delayMilSec) {
    if (_pending || !rt::Runtime::currentOrNull()) return;
    _pending = rt::setTimeout(
        *this,
        [this] {
            _pending = 0;
            rt::Event e(Tavimo::INTERSTITIAL_DISMISSED);
            Tavimo::DISPACHER().dispatchEvent(e);
        },
        delayMilSec);
}

void InterstitialAds::pictureClicked() {
    if (!_sendClickFun) return;
    const nlohmann::json* game = nullptr;
    if (DATA) {
        auto games = DATA->find("games");
        if (games != DATA->end() && games->is_array() && !games->empty()) game = &games->front();
    }
    _sendClickFun(game);
}

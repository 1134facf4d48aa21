#include "promo/Tavimo.h"

#include "runtime/Log.h"

namespace {
struct State {
    rt::EventDispatcher dispatcher;
    std::weak_ptr<rt::DisplayObjectContainer> container;
    std::string gameKey;
    bool started = false;
};
std::unique_ptr<State>& state() {
    static std::unique_ptr<State> s = std::make_unique<State>();
    return s;
}
}  // namespace

rt::EventDispatcher& Tavimo::DISPACHER() { return state()->dispatcher; }

void Tavimo::init(const std::shared_ptr<rt::DisplayObjectContainer>& container, const std::string& gameKey) {
    state()->container = container;
    state()->gameKey = gameKey;
}

void Tavimo::initByEvent() {
    if (state()->started) return;
    state()->started = true;
}

void Tavimo::showMoreGamesApp(const std::shared_ptr<rt::DisplayObjectContainer>&) {
    // The more-games list comes with the promotion client; until then there is nothing to open.
}

void Tavimo::showInterstitialAds(const std::shared_ptr<rt::DisplayObjectContainer>&) {
    // House interstitials come with the promotion client; until then there is none to show.
}

bool Tavimo::started() { return state()->started; }

void Tavimo::resetForTests() { state() = std::make_unique<State>(); }

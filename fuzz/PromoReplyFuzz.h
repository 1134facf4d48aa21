#pragma once
// Shared set-up of the promotion reply targets: a started client on fake services, then one
// reply handler fed the input as a successful reply's body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/FakeServices.h"
#include "promo/InterstitialAds.h"
#include "promo/MoreGamesApp.h"
#include "promo/Tavimo.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace promofuzz {

inline void startOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    static auto services = platform::makeFakeServices();
    platform::setServices(services.get());
    // As a session does at its end: the client's class state outlives these statics, and what it
    // drops late must find no services rather than freed ones.
    std::atexit([] { platform::setServices(nullptr); });
    static rt::Runtime runtime;
    static auto root = std::make_shared<rt::DisplayObjectContainer>();
    Tavimo::state().client.hostGate = [] { return std::optional<TavimoHostGate>(TavimoHostGate{true, "fuzz-device"}); };
    Tavimo::state().client.consentAge = [] { return 7; };
    Tavimo::init(root, "5f0c2a9e7d41b38c6a2e90f14d7b3c58");
    Tavimo::initByEvent();
    if (!Tavimo::state().client.inited) std::abort();
    // The client's managers go before the services and the runtime they use.
    std::atexit([] {
        Tavimo::state().client.interstitialAds.reset();
        Tavimo::state().client.moreGamesApp.reset();
        Tavimo::state().client.storageInstalledGames.reset();
    });
}

inline platform::HttpResult reply(const std::uint8_t* data, std::size_t size) {
    platform::HttpResult r;
    r.ok = true;
    r.status = 200;
    r.body.assign(reinterpret_cast<const char*>(data), size);
    return r;
}

}  // namespace promofuzz

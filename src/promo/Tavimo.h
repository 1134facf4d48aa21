#pragma once
// The promotion service client: its event source and the entry points start-up uses.
#include <memory>
#include <string>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/EventDispatcher.h"

class Tavimo {
public:
    static constexpr const char* MOREAPPS_CLICKED = "moreAppsClicked";
    static constexpr const char* MOREAPPS_DISMISSED = "moreAppsDismissed";
    static constexpr const char* BANNER_CLICKED = "bannerClicked";
    static constexpr const char* INTERSTITIAL_CLICKED = "interstitialClicked";
    static constexpr const char* INTERSTITIAL_DISPLAYED = "interstitialDisplayed";
    static constexpr const char* INTERSTITIAL_DISMISSED = "interstitialDismissed";

    static rt::EventDispatcher& DISPACHER();
    // Stores the container and the game key; nothing starts yet.
    static void init(const std::shared_ptr<rt::DisplayObjectContainer>& container, const std::string& gameKey);
    // Starts the client once; later calls return at once.
    static void initByEvent();
    static void showMoreGamesApp(const std::shared_ptr<rt::DisplayObjectContainer>& container);
    // Shows the service's full-screen house interstitial over the container when it has one;
    // nobody waits for an answer.
    static void showInterstitialAds(const std::shared_ptr<rt::DisplayObjectContainer>& container);
    [[nodiscard]] static bool started();
    static void resetForTests();
};

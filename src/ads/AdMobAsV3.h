#pragma once
// The ad service wrapper: interstitials, banners and rewarded videos of the ad network.
#include <memory>
#include <string>

#include "runtime/EventDispatcher.h"
#include "runtime/Stage.h"

class AdMobAsV3 : public rt::EventDispatcher {
public:
    static constexpr const char* FAILED_LOAD = "FAILED_LOAD";
    static constexpr const char* SCREEN_DISMISSED = "SCREEN_DISMISSED";

    AdMobAsV3(rt::Stage& stage, std::string bannerAndroid, std::string interstitialAndroid, std::string bannerIos,
              std::string interstitialIos, int stageWidth, int stageHeight, bool childDirected, bool testAds,
              bool preloadInterstitial);

    [[nodiscard]] bool isSupported() const;
    void destroyAd();
    void setVisibility(bool visible);

private:
    std::string _bannerId, _interstitialId;
    bool _visible = true;
};

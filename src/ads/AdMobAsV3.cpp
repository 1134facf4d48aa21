#include "ads/AdMobAsV3.h"

AdMobAsV3::AdMobAsV3(rt::Stage&, std::string bannerAndroid, std::string interstitialAndroid, std::string, std::string,
                     int, int, bool, bool, bool)
    : _bannerId(std::move(bannerAndroid)), _interstitialId(std::move(interstitialAndroid)) {}

bool AdMobAsV3::isSupported() const {
    // The wrapper over the ad SDK comes later; until then the game runs as on a desktop without ads.
    return false;
}

void AdMobAsV3::destroyAd() {}

void AdMobAsV3::setVisibility(bool visible) { _visible = visible; }

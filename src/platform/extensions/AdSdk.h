#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Callbacks of the ad objects; always delivered from AdSdk::poll().
enum class AdEventType { Loaded, FailedToLoad, Opened, Closed, LeftApplication, VideoStarted, Rewarded };

struct AdEvent {
    AdEventType type = AdEventType::Loaded;
    int errorCode = 0;       // FailedToLoad
    int rewardAmount = 0;    // Rewarded
    std::string rewardType;  // Rewarded
};

using AdListener = std::function<void(const AdEvent&)>;

// What an ad request asks of the network.
struct AdRequest {
    std::string maxAdContentRating;  // "G", "PG", "T", "MA" or "" (network default)
    bool tagForChildDirectedTreatment = false;
    bool tagForUnderAgeOfConsent = false;
    bool nonPersonalizedAds = false;
    std::vector<std::string> testDevices;
};

[[nodiscard]] bool isAdContentRating(std::string_view rating);

class AdRequestBuilder {
public:
    AdRequestBuilder& maxAdContentRating(std::string rating);
    AdRequestBuilder& tagForChildDirectedTreatment(bool tag);
    AdRequestBuilder& tagForUnderAgeOfConsent(bool tag);
    AdRequestBuilder& nonPersonalizedAds(bool on);
    AdRequestBuilder& addTestDevice(std::string deviceId);
    [[nodiscard]] AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

// Base of the SDK's ad objects: one listener each.
class AdObject {
public:
    virtual ~AdObject() = default;
    void setListener(AdListener listener) { listener_ = std::move(listener); }

protected:
    void emit(const AdEvent& event) {
        if (listener_) listener_(event);
    }

private:
    AdListener listener_;
};

// A full-screen ad: load, then show once. Events: Loaded, FailedToLoad, Opened, Closed,
// LeftApplication.
class Interstitial : public AdObject {
public:
    virtual void setUnitId(std::string unitId) = 0;
    // False when the call itself fails (no unit id, or already showing); the outcome of an
    // accepted load comes as Loaded or FailedToLoad.
    virtual bool load(const AdRequest& request) = 0;
    [[nodiscard]] virtual bool isLoaded() const = 0;
    // False when nothing is loaded.
    virtual bool show() = 0;
};

enum class BannerSize { Smart, Standard };
enum class BannerPlacement { TopCenter, BottomCenter };

struct PixelSize {
    int width = 0;
    int height = 0;
};

// A banner view. Every call after destroy() fails (returns false). Events: Loaded,
// FailedToLoad, Opened, LeftApplication, Closed.
class BannerView : public AdObject {
public:
    virtual bool load(const AdRequest& request) = 0;
    virtual bool setPlacement(BannerPlacement placement) = 0;
    virtual bool show() = 0;
    virtual bool hide() = 0;
    virtual void destroy() = 0;
    // In device pixels; 0 x 0 before the first load.
    [[nodiscard]] virtual PixelSize size() const = 0;
};

// A rewarded video. Events: Loaded, FailedToLoad, Opened, VideoStarted, Rewarded,
// LeftApplication, Closed.
class RewardedVideo : public AdObject {
public:
    virtual bool load(const std::string& unitId, const AdRequest& request) = 0;
    [[nodiscard]] virtual bool isLoaded() const = 0;
    virtual bool show() = 0;
};

// Where an SDK that has no views of its own draws its ads: the app's window. A phone's SDK
// opens views of its own and ignores it.
class AdPresenter {
public:
    enum class Card { Interstitial, RewardedVideo, BannerLanding };

    virtual ~AdPresenter() = default;
    // A full-screen card over the app until hideCard(); onClose runs when the player presses
    // its close button, the card's only way out.
    virtual void showCard(Card card, std::function<void()> onClose) = 0;
    virtual void hideCard() = 0;
    // A banner of `banner` device pixels on a screen of `screen` device pixels; onTap runs when
    // the player presses it.
    virtual void showBanner(BannerPlacement placement, PixelSize banner, PixelSize screen,
                            std::function<void()> onTap) = 0;
    virtual void hideBanner() = 0;
};

// The mobile ad SDK. The create functions give nullptr where the kind is unsupported.
class AdSdk {
public:
    virtual ~AdSdk() = default;
    // The window the ads appear in; kept for the SDK's life.
    virtual void setPresenter(std::shared_ptr<AdPresenter> /*presenter*/) {}
    [[nodiscard]] virtual bool isSupported() const = 0;
    virtual bool initialize(const std::string& appId) = 0;
    [[nodiscard]] virtual bool isInterstitialSupported() const = 0;
    [[nodiscard]] virtual bool isRewardedVideoSupported() const = 0;
    virtual std::unique_ptr<Interstitial> createInterstitial() = 0;
    virtual std::unique_ptr<BannerView> createBanner(BannerSize size, const std::string& unitId) = 0;
    virtual std::unique_ptr<RewardedVideo> createRewardedVideo() = 0;
    virtual void poll() = 0;
};

// What a desktop honestly has: no ad SDK.
class UnsupportedAdSdk : public AdSdk {
public:
    [[nodiscard]] bool isSupported() const override { return false; }
    bool initialize(const std::string&) override { return false; }
    [[nodiscard]] bool isInterstitialSupported() const override { return false; }
    [[nodiscard]] bool isRewardedVideoSupported() const override { return false; }
    std::unique_ptr<Interstitial> createInterstitial() override { return nullptr; }
    std::unique_ptr<BannerView> createBanner(BannerSize, const std::string&) override { return nullptr; }
    std::unique_ptr<RewardedVideo> createRewardedVideo() override { return nullptr; }
    void poll() override {}
};

}  // namespace platform

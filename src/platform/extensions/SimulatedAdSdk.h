#pragma once

#include "platform/Settings.h"
#include "platform/extensions/AdSdk.h"
#include "platform/extensions/PollQueue.h"

#include <functional>
#include <memory>

namespace platform {

struct SimulatedAdOptions {
    int loadPolls = 3;      // polls from load() to Loaded / FailedToLoad
    int showPolls = 5;      // without a presenter: polls an ad stays open before Closed
    int fillPercent = 100;  // share of loads that get an ad, spread evenly, the first one filled
    bool failLoads = false;
    bool leaveApplicationOnShow = false;  // without a presenter: the player taps the ad and leaves the app
    int failErrorCode = 3;                // the network's "no fill"
    int screenWidth = 1280;               // device pixels, for the banner's size
    int screenHeight = 768;
};

// The options that the build settings give (delay, fill, failure code), for one poll a tick.
[[nodiscard]] SimulatedAdOptions simulatedAdOptions(const BuildSettings& settings, int screenWidth, int screenHeight);

// A deterministic stand-in for the ad SDK (tests and --ads simulated): loads succeed or fail a
// few polls later; a shown ad opens on the next poll. With a presenter the ad is a card in the
// window that stays until the player presses its close button; without one it closes by
// itself a few polls later. Every request is recorded.
class SimulatedAdSdk : public AdSdk {
public:
    struct State {
        SimulatedAdOptions options;
        PollQueue queue;
        std::vector<AdRequest> requests;
        std::string appId;
        bool initialized = false;
        int shows = 0;
        int loads = 0;
        std::shared_ptr<AdPresenter> presenter;
        // What the close button of the open card, and a press on the shown banner, do.
        std::function<void()> closeShown;
        std::function<void()> tapBanner;
    };

    explicit SimulatedAdSdk(SimulatedAdOptions options = {});

    void setPresenter(std::shared_ptr<AdPresenter> presenter) override { state_->presenter = std::move(presenter); }
    [[nodiscard]] bool isSupported() const override { return true; }
    bool initialize(const std::string& appId) override;
    [[nodiscard]] bool isInterstitialSupported() const override { return true; }
    [[nodiscard]] bool isRewardedVideoSupported() const override { return true; }
    std::unique_ptr<Interstitial> createInterstitial() override;
    std::unique_ptr<BannerView> createBanner(BannerSize size, const std::string& unitId) override;
    std::unique_ptr<RewardedVideo> createRewardedVideo() override;
    void poll() override { state_->queue.poll(); }

    void setFailLoads(bool fail) { state_->options.failLoads = fail; }
    void setLoadPolls(int polls) { state_->options.loadPolls = polls; }
    void setFillPercent(int percent) { state_->options.fillPercent = percent; }
    [[nodiscard]] const SimulatedAdOptions& options() const { return state_->options; }
    // Every request passed to a load, in order.
    [[nodiscard]] const std::vector<AdRequest>& requests() const { return state_->requests; }
    [[nodiscard]] bool initialized() const { return state_->initialized; }
    [[nodiscard]] const std::string& appId() const { return state_->appId; }
    // Full-screen ads and videos shown so far.
    [[nodiscard]] int showCount() const { return state_->shows; }
    [[nodiscard]] bool presenting() const { return static_cast<bool>(state_->closeShown); }
    // The player presses the close button of the open ad (false: none is open).
    bool closeShown();
    // The player presses the shown banner (false: none is shown).
    bool tapBanner();

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform

#pragma once

#include "platform/extensions/AdSdk.h"
#include "platform/extensions/PollQueue.h"

#include <memory>

namespace platform {

struct SimulatedAdOptions {
    int loadPolls = 3;  // polls from load() to Loaded / FailedToLoad
    int showPolls = 5;  // polls an ad stays open before Closed
    bool failLoads = false;
    bool leaveApplicationOnShow = false;  // the player taps the shown ad and leaves the app
    int failErrorCode = 3;                // the network's "no fill"
    int screenWidth = 1280;               // device pixels, for the banner's size
    int screenHeight = 768;
};

// A deterministic stand-in for the ad SDK (tests and --ads simulated): loads succeed (or
// fail, by switch) a few polls later; a shown ad opens on the next poll and closes a few
// polls after. Every request is recorded.
class SimulatedAdSdk : public AdSdk {
public:
    struct State {
        SimulatedAdOptions options;
        PollQueue queue;
        std::vector<AdRequest> requests;
        std::string appId;
        bool initialized = false;
        int shows = 0;
    };

    explicit SimulatedAdSdk(SimulatedAdOptions options = {});

    [[nodiscard]] bool isSupported() const override { return true; }
    bool initialize(const std::string& appId) override;
    [[nodiscard]] bool isInterstitialSupported() const override { return true; }
    [[nodiscard]] bool isRewardedVideoSupported() const override { return true; }
    std::unique_ptr<Interstitial> createInterstitial() override;
    std::unique_ptr<BannerView> createBanner(BannerSize size, const std::string& unitId) override;
    std::unique_ptr<RewardedVideo> createRewardedVideo() override;
    void poll() override { state_->queue.poll(); }

    void setFailLoads(bool fail) { state_->options.failLoads = fail; }
    [[nodiscard]] const SimulatedAdOptions& options() const { return state_->options; }
    // Every request passed to a load, in order.
    [[nodiscard]] const std::vector<AdRequest>& requests() const { return state_->requests; }
    [[nodiscard]] bool initialized() const { return state_->initialized; }
    [[nodiscard]] const std::string& appId() const { return state_->appId; }
    // Full-screen ads and videos shown so far.
    [[nodiscard]] int showCount() const { return state_->shows; }

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform

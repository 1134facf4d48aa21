#include "platform/extensions/SimulatedAdSdk.h"

namespace platform {

namespace {

using State = SimulatedAdSdk::State;

// Common to the simulated ad objects: the shared state and an owner token, so that the
// events of a destroyed object never arrive.
class Owned {
public:
    explicit Owned(std::shared_ptr<State> state) : state_(std::move(state)), owner_(state_->queue.newOwner()) {}
    ~Owned() { state_->queue.dropOwner(owner_); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

protected:
    void later(int polls, std::function<void()> call) { state_->queue.after(polls, std::move(call), owner_); }
    void cancelPending() { state_->queue.dropOwner(owner_); }

    std::shared_ptr<State> state_;
    PollQueue::Owner owner_;
};

AdEvent event(AdEventType type) {
    AdEvent e;
    e.type = type;
    return e;
}

AdEvent failure(int code) {
    AdEvent e;
    e.type = AdEventType::FailedToLoad;
    e.errorCode = code;
    return e;
}

// What a simulated interstitial and rewarded video share: loading, then one show at a time.
class FullScreen : protected Owned {
protected:
    using Owned::Owned;

    template <class Emit>
    bool startLoad(const std::string& unitId, const AdRequest& request, Emit emit) {
        if (unitId.empty() || showing_) return false;
        state_->requests.push_back(request);
        const bool fail = state_->options.failLoads;
        const int code = state_->options.failErrorCode;
        later(state_->options.loadPolls, [this, fail, code, emit] {
            loaded_ = !fail;
            emit(fail ? failure(code) : event(AdEventType::Loaded));
        });
        return true;
    }

    bool beginShow() {
        if (!loaded_ || showing_) return false;
        loaded_ = false;
        showing_ = true;
        ++state_->shows;
        return true;
    }

    bool loaded_ = false;
    bool showing_ = false;
};

class SimInterstitial final : public Interstitial, FullScreen {
public:
    using FullScreen::FullScreen;

    void setUnitId(std::string unitId) override { unitId_ = std::move(unitId); }

    bool load(const AdRequest& request) override {
        return startLoad(unitId_, request, [this](const AdEvent& e) { emit(e); });
    }

    [[nodiscard]] bool isLoaded() const override { return loaded_; }

    bool show() override {
        if (!beginShow()) return false;
        later(1, [this] { emit(event(AdEventType::Opened)); });
        if (state_->options.leaveApplicationOnShow) later(2, [this] { emit(event(AdEventType::LeftApplication)); });
        later(1 + state_->options.showPolls, [this] {
            showing_ = false;
            emit(event(AdEventType::Closed));
        });
        return true;
    }

private:
    std::string unitId_;
};

class SimBanner final : public BannerView, Owned {
public:
    SimBanner(std::shared_ptr<State> state, BannerSize size, std::string unitId)
        : Owned(std::move(state)), kind_(size), unitId_(std::move(unitId)) {}

    bool load(const AdRequest& request) override {
        if (destroyed_ || unitId_.empty()) return false;
        state_->requests.push_back(request);
        const bool fail = state_->options.failLoads;
        const int code = state_->options.failErrorCode;
        later(state_->options.loadPolls, [this, fail, code] {
            if (!fail) size_ = fullSize();
            emit(fail ? failure(code) : event(AdEventType::Loaded));
        });
        return true;
    }

    bool setPlacement(BannerPlacement placement) override {
        if (destroyed_) return false;
        placement_ = placement;
        return true;
    }

    bool show() override {
        if (destroyed_) return false;
        visible_ = true;
        return true;
    }

    bool hide() override {
        if (destroyed_) return false;
        visible_ = false;
        return true;
    }

    void destroy() override {
        destroyed_ = true;
        visible_ = false;
        cancelPending();
    }

    [[nodiscard]] PixelSize size() const override { return size_; }

private:
    [[nodiscard]] PixelSize fullSize() const {
        if (kind_ == BannerSize::Standard) return {320, 50};
        // The network's smart banner: full width, height by screen height.
        const int h = state_->options.screenHeight;
        return {state_->options.screenWidth, h <= 400 ? 32 : (h <= 720 ? 50 : 90)};
    }

    BannerSize kind_;
    std::string unitId_;
    PixelSize size_;
    BannerPlacement placement_ = BannerPlacement::BottomCenter;
    bool visible_ = false;
    bool destroyed_ = false;
};

class SimRewarded final : public RewardedVideo, FullScreen {
public:
    using FullScreen::FullScreen;

    bool load(const std::string& unitId, const AdRequest& request) override {
        return startLoad(unitId, request, [this](const AdEvent& e) { emit(e); });
    }

    [[nodiscard]] bool isLoaded() const override { return loaded_; }

    bool show() override {
        if (!beginShow()) return false;
        const int open = state_->options.showPolls;
        later(1, [this] { emit(event(AdEventType::Opened)); });
        later(2, [this] { emit(event(AdEventType::VideoStarted)); });
        later(1 + open, [this] {
            AdEvent reward = event(AdEventType::Rewarded);
            reward.rewardAmount = 1;
            reward.rewardType = "reward";
            emit(reward);
        });
        later(2 + open, [this] {
            showing_ = false;
            emit(event(AdEventType::Closed));
        });
        return true;
    }

private:
};

}  // namespace

SimulatedAdSdk::SimulatedAdSdk(SimulatedAdOptions options) : state_(std::make_shared<State>()) {
    state_->options = options;
}

bool SimulatedAdSdk::initialize(const std::string& appId) {
    state_->appId = appId;
    state_->initialized = true;
    return true;
}

std::unique_ptr<Interstitial> SimulatedAdSdk::createInterstitial() { return std::make_unique<SimInterstitial>(state_); }

std::unique_ptr<BannerView> SimulatedAdSdk::createBanner(BannerSize size, const std::string& unitId) {
    return std::make_unique<SimBanner>(state_, size, unitId);
}

std::unique_ptr<RewardedVideo> SimulatedAdSdk::createRewardedVideo() { return std::make_unique<SimRewarded>(state_); }

}  // namespace platform

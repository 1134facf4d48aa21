/*
 * Simulates interstitials, banners and rewarded videos on top of a poll queue. The SDK and its ad
 * objects share one State: a load records the request and queues its outcome, a show or a tap
 * queues the events that follow, and listeners hear of them only when the queue is polled. The
 * presenter's buttons and the SDK's closeShown() and tapBanner() run the same closures. Queued
 * calls capture a plain `this`, so they carry owner tokens by which a dying object withdraws them.
 */
#include "platform/extensions/SimulatedAdSdk.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

using State = SimulatedAdSdk::State;

// Common to the simulated ad objects: the shared state and an owner token, so that the
// events of a destroyed object never arrive.
class Owned {
public:
    // owner_ reads the member state_, because the parameter has been moved from by then. This
    // relies on state_ being declared before owner_.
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

// Whether the n-th load (from 1) gets an ad: fills spread evenly, the first load filled.
bool fills(const SimulatedAdOptions& options, int n) {
    if (options.failLoads) return false;
    const int p = std::clamp(options.fillPercent, 0, 100);
    // upTo(k) is k * p / 100 rounded up, the number of fills among the first k loads; load n gets
    // an ad when that number rises. At 50 percent, upTo gives 0, 1, 1, 2 for k = 0 to 3, so loads
    // 1 and 3 are filled and load 2 is not. At 0 percent it stays 0.
    auto upTo = [p](int k) { return (k * p + 99) / 100; };
    return upTo(n) > upTo(n - 1);
}

// What a simulated interstitial and rewarded video share: loading, then one show at a time,
// as a card of the presenter or closing by itself.
class FullScreen : protected Owned {
public:
    explicit FullScreen(std::shared_ptr<State> state) : Owned(std::move(state)) {}
    // Takes down a card that is still open; the base destructor then drops the queued calls.
    ~FullScreen() { takeDown(); }

protected:
    template <class Emit>
    bool startLoad(const std::string& unitId, const AdRequest& request, Emit emit) {
        // A refused load is neither recorded nor counted, so it does not shift the fill pattern.
        if (unitId.empty() || showing_) return false;
        state_->requests.push_back(request);
        // Outcome and error code are settled now, not when the event arrives: a later
        // setFailLoads() affects later loads only. The load counts even when failLoads is set.
        const bool fill = fills(state_->options, ++state_->loads);
        const int code = state_->options.failErrorCode;
        later(state_->options.loadPolls, [this, fill, code, emit] {
            // A failed load also clears an ad left over from an earlier successful one.
            loaded_ = fill;
            emit(fill ? event(AdEventType::Loaded) : failure(code));
        });
        return true;
    }

    bool beginShow() {
        if (!loaded_ || showing_) return false;
        // The show uses up the ad, so the next one needs another load. showing_ then refuses loads
        // and shows until the close is complete.
        loaded_ = false;
        showing_ = true;
        ++state_->shows;
        return true;
    }

    // With a presenter the card stays until its close button; returns false without one.
    template <class Emit>
    bool present(AdPresenter::Card card, Emit emitClosed) {
        auto presenter = state_->presenter;
        if (!presenter) return false;
        auto close = [this, emitClosed] {
            // Ignores a second press while the first close is waiting for its poll.
            if (!showing_ || closing_) return;
            closing_ = true;
            beforeClose();
            takeDown();
            later(1, [this, emitClosed] {
                // The flags are cleared before the event, so that a listener can load the next ad
                // from within Closed. Until this poll the object still counts as showing.
                showing_ = closing_ = false;
                emitClosed();
            });
        };
        state_->closeShown = close;
        presenter->showCard(card, close);
        presented_ = true;
        return true;
    }

    virtual void beforeClose() {}

    bool loaded_ = false;
    bool showing_ = false;

private:
    void takeDown() {
        // Only the object that put up the card removes it; without this test, destroying an idle
        // ad would hide another ad's card.
        if (!presented_) return;
        presented_ = false;
        state_->closeShown = nullptr;
        if (state_->presenter) state_->presenter->hideCard();
    }

    bool presented_ = false;
    bool closing_ = false;
};

class SimInterstitial final : public Interstitial, FullScreen {
public:
    using FullScreen::FullScreen;

    void setUnitId(std::string unitId) override { unitId_ = std::move(unitId); }

    bool load(const AdRequest& request) override {
        // The lambda hands over the protected emit() of AdObject, which FullScreen does not derive
        // from.
        return startLoad(unitId_, request, [this](const AdEvent& e) { emit(e); });
    }

    [[nodiscard]] bool isLoaded() const override { return loaded_; }

    bool show() override {
        if (!beginShow()) return false;
        later(1, [this] { emit(event(AdEventType::Opened)); });
        // With a presenter, the close button alone ends the ad, so neither the timed close nor
        // LeftApplication is queued.
        if (present(AdPresenter::Card::Interstitial, [this] { emit(event(AdEventType::Closed)); })) return true;
        if (state_->options.leaveApplicationOnShow) later(2, [this] { emit(event(AdEventType::LeftApplication)); });
        // With showPolls 5, Opened comes on poll 1, LeftApplication (if enabled) on poll 2 and
        // Closed on poll 6.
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
        : Owned(std::move(state)), kind_(size), unitId_(std::move(unitId)), landing_(state_->queue.newOwner()) {}

    // Covers an owner that never called destroy(); after an explicit destroy() the call does
    // nothing.
    ~SimBanner() override { destroy(); }

    bool load(const AdRequest& request) override {
        if (destroyed_ || unitId_.empty()) return false;
        // Set on the request, not on its success: show() and hide() work while the load is
        // pending, and the choice is applied when the outcome arrives.
        requested_ = true;
        state_->requests.push_back(request);
        const bool fill = fills(state_->options, ++state_->loads);
        const int code = state_->options.failErrorCode;
        later(state_->options.loadPolls, [this, fill, code] {
            // A failed load keeps the old size, so an ad loaded earlier stays up. With no earlier
            // fill the width is still 0 and present() shows nothing.
            if (fill) size_ = fullSize();
            emit(fill ? event(AdEventType::Loaded) : failure(code));
            present();
        });
        return true;
    }

    bool setPlacement(BannerPlacement placement) override {
        if (destroyed_) return false;
        placement_ = placement;
        present();
        return true;
    }

    // A view never loaded is not in the window yet: showing or hiding it fails.
    bool show() override {
        if (destroyed_ || !requested_) return false;
        visible_ = true;
        present();
        return true;
    }

    bool hide() override {
        if (destroyed_ || !requested_) return false;
        visible_ = false;
        present();
        return true;
    }

    void destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        // With visible_ false, present() removes the banner from the window. Both tokens are
        // dropped last, so no outcome of a pending load and no landing event follows.
        visible_ = false;
        present();
        closeLanding();
        cancelPending();
        state_->queue.dropOwner(landing_);
    }

    [[nodiscard]] PixelSize size() const override { return size_; }

private:
    [[nodiscard]] PixelSize fullSize() const {
        if (kind_ == BannerSize::Standard) return {320, 50};
        // The network's smart banner: full width, height by screen height.
        const int h = state_->options.screenHeight;
        // Both limits are inclusive: a height of 400 gives 32, 720 gives 50, and the default 1280
        // x 768 screen gives 1280 x 90.
        return {state_->options.screenWidth, h <= 400 ? 32 : (h <= 720 ? 50 : 90)};
    }

    // Shows a loaded, visible banner in the window; hides it otherwise.
    void present() {
        // A width above 0 means that some load was filled. While the banner is wanted,
        // showBanner() is repeated on each call, which is how a new placement reaches the window.
        const bool wanted = visible_ && size_.width > 0;
        if (wanted)
            state_->tapBanner = [this] { tapped(); };
        else if (shown_)
            state_->tapBanner = nullptr;
        auto presenter = state_->presenter;
        if (!presenter) {
            // Tracked without a presenter too, so that a later hide clears the tap.
            shown_ = wanted;
            return;
        }
        if (wanted)
            presenter->showBanner(placement_, size_, {state_->options.screenWidth, state_->options.screenHeight},
                                  [this] { tapped(); });
        else if (shown_)
            presenter->hideBanner();
        shown_ = wanted;
    }

    // A press opens the ad's landing card in the app (never a link); closing it comes back.
    void tapped() {
        // Presses are ignored while the landing card is open.
        if (landingOpen_ || destroyed_) return;
        landingOpen_ = true;
        state_->queue.after(
            1, [this] { emit(event(AdEventType::Opened)); }, landing_);
        auto close = [this] {
            if (!landingOpen_) return;
            closeLanding();
            state_->queue.after(
                1, [this] { emit(event(AdEventType::Closed)); }, landing_);
        };
        if (auto presenter = state_->presenter) {
            state_->closeShown = close;
            presenter->showCard(AdPresenter::Card::BannerLanding, close);
        } else {
            // Here the timer runs the close itself, and Closed follows one poll later: with
            // showPolls 5 the card closes on poll 6 and the event comes on poll 7.
            state_->queue.after(1 + state_->options.showPolls, close, landing_);
        }
    }

    void closeLanding() {
        if (!landingOpen_) return;
        landingOpen_ = false;
        if (state_->presenter) {
            state_->closeShown = nullptr;
            state_->presenter->hideCard();
        }
    }

    BannerSize kind_;
    std::string unitId_;
    PollQueue::Owner landing_;  // the landing card's events outlive a hide, not a destroy
    PixelSize size_;
    BannerPlacement placement_ = BannerPlacement::BottomCenter;
    bool visible_ = false;
    bool shown_ = false;
    bool requested_ = false;
    bool destroyed_ = false;
    bool landingOpen_ = false;
};

class SimRewarded final : public RewardedVideo, FullScreen {
public:
    explicit SimRewarded(std::shared_ptr<State> state)
        : FullScreen(std::move(state)), rewardOwner_(state_->queue.newOwner()) {}
    // The base destructor drops only owner_, so the reward's own token has to be dropped here.
    ~SimRewarded() override { state_->queue.dropOwner(rewardOwner_); }

    bool load(const std::string& unitId, const AdRequest& request) override {
        return startLoad(unitId, request, [this](const AdEvent& e) { emit(e); });
    }

    [[nodiscard]] bool isLoaded() const override { return loaded_; }

    bool show() override {
        if (!beginShow()) return false;
        // With showPolls 5, Opened comes on poll 1, VideoStarted on 2, Rewarded on 6 and, without
        // a presenter, Closed on 7. With showPolls 1 the video start and the reward share poll 2
        // and keep this queueing order.
        const int open = state_->options.showPolls;
        later(1, [this] { emit(event(AdEventType::Opened)); });
        later(2, [this] { emit(event(AdEventType::VideoStarted)); });
        // The reward comes when the video has played; closing before then forfeits it.
        state_->queue.after(
            1 + open,
            [this] {
                AdEvent reward = event(AdEventType::Rewarded);
                reward.rewardAmount = 1;
                reward.rewardType = "reward";
                emit(reward);
            },
            rewardOwner_);
        if (present(AdPresenter::Card::RewardedVideo, [this] { emit(event(AdEventType::Closed)); })) return true;
        later(2 + open, [this] {
            showing_ = false;
            emit(event(AdEventType::Closed));
        });
        return true;
    }

private:
    // The separate token lets an early close cancel the reward alone; Opened and VideoStarted
    // still arrive if pending. Once the reward has been given, there is nothing left to drop.
    void beforeClose() override { state_->queue.dropOwner(rewardOwner_); }

    PollQueue::Owner rewardOwner_;
};

int pollsFor(int ms, int frameRate) {
    // Rounds to the nearest poll, halves upward, and gives at least 1: 250 ms at 30 frames a
    // second is 7.5, so 8 polls, and 0 ms is 1 poll.
    return std::max(1, static_cast<int>(std::lround(ms * static_cast<double>(frameRate) / 1000.0)));
}

}  // namespace

SimulatedAdOptions simulatedAdOptions(const BuildSettings& settings, int screenWidth, int screenHeight) {
    SimulatedAdOptions options;
    options.loadPolls = pollsFor(settings.simulatedAdDelayMs, settings.frameRate);
    // At 60 frames a second this is 300 polls. failLoads and leaveApplicationOnShow keep their
    // defaults of false.
    options.showPolls = pollsFor(5000, settings.frameRate);
    options.fillPercent = settings.simulatedAdFill;
    options.failErrorCode = settings.simulatedAdError;
    options.screenWidth = screenWidth;
    options.screenHeight = screenHeight;
    return options;
}

// Ad objects hold this state jointly, so it outlives the SDK while one of them exists, and changed
// options reach objects already created.
SimulatedAdSdk::SimulatedAdSdk(SimulatedAdOptions options) : state_(std::make_shared<State>()) {
    state_->options = options;
}

// Only records the call: the create functions below work without it, and a repeated call replaces
// the id.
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

bool SimulatedAdSdk::closeShown() {
    // Runs a copy, because closing sets state_->closeShown to null and would otherwise destroy the
    // function while it runs.
    auto close = state_->closeShown;
    if (!close) return false;
    close();
    return true;
}

bool SimulatedAdSdk::tapBanner() {
    auto tap = state_->tapBanner;
    if (!tap) return false;
    tap();
    return true;
}

}  // namespace platform

#pragma once

#include "platform/Store.h"
#include "platform/extensions/AppRater.h"
#include "platform/extensions/PollQueue.h"

#include <functional>
#include <optional>

namespace platform {

// A rater that counts as the real one does, with its day rules on a clock of its own (days
// since the first use, and since the player chose "later"), and answers its dialog with a
// configured choice. Given a store, it keeps its counts and the player's choices from run to run
// in the record "simulatedAppRater", as a phone's extension keeps its own.
class SimulatedAppRater : public AppRater {
public:
    // Days as a real number; the default reads the system clock.
    using Clock = std::function<double()>;

    struct Options {
        InstallingStore store = InstallingStore::GooglePlay;
        bool inAppReview = false;
        // The player's answer to the dialog; none: the dialog stays open.
        std::optional<RaterEvent> dialogChoice = RaterEvent::LaterChosen;
    };

    SimulatedAppRater() : SimulatedAppRater(Options{}) {}
    explicit SimulatedAppRater(Options options, Clock clock = {}, Store* store = nullptr);

    [[nodiscard]] bool isSupported() const override { return true; }
    [[nodiscard]] InstallingStore installingStore() const override { return options_.store; }
    void setApplicationId(RaterImplementation implementation, const std::string& appId) override;
    [[nodiscard]] std::string applicationId() const override { return appId_; }
    void setAutoPrompt(bool on) override { autoPrompt_ = on; }
    void setRules(const RatingRules& rules) override { rules_ = rules; }
    void setTexts(const RatingTexts& texts) override { texts_ = texts; }
    void reportLaunch() override;
    void reportSignificantEvent() override;
    [[nodiscard]] bool areConditionsMet() const override;
    [[nodiscard]] bool isInAppReviewSupported() const override { return options_.inAppReview; }
    void requestInAppReview() override { ++inAppReviews_; }
    void showRatingDialog() override;
    void openRatingPage() override { ++ratingPages_; }
    void reset() override;
    void poll() override { queue_.poll(); }

    void setOptions(const Options& options) { options_ = options; }
    [[nodiscard]] bool rated() const { return rated_; }
    [[nodiscard]] bool neverAsk() const { return never_; }
    [[nodiscard]] std::optional<RaterImplementation> implementation() const { return implementation_; }
    [[nodiscard]] bool autoPrompt() const { return autoPrompt_; }
    [[nodiscard]] const RatingRules& rules() const { return rules_; }
    [[nodiscard]] const RatingTexts& texts() const { return texts_; }
    [[nodiscard]] int launches() const { return launches_; }
    [[nodiscard]] int significantEvents() const { return events_; }
    [[nodiscard]] int dialogsShown() const { return dialogs_; }
    [[nodiscard]] int inAppReviewsRequested() const { return inAppReviews_; }
    [[nodiscard]] int ratingPagesOpened() const { return ratingPages_; }

private:
    [[nodiscard]] double today() const { return clock_(); }
    void load();
    void save();

    Options options_;
    Clock clock_;
    Store* store_;
    double firstUseDay_ = 0;
    std::optional<double> remindFromDay_;
    PollQueue queue_;
    std::optional<RaterImplementation> implementation_;
    std::string appId_;
    bool autoPrompt_ = false;
    RatingRules rules_;
    RatingTexts texts_;
    int launches_ = 0;
    int events_ = 0;
    int dialogs_ = 0;
    int inAppReviews_ = 0;
    int ratingPages_ = 0;
    bool rated_ = false;
    bool never_ = false;
};

}  // namespace platform

/*
 * Defines the contract for prompting a player to rate the app, with an implementation that does
 * nothing. A caller sets the application id, rules and texts, reports launches and significant
 * events, and hears back through one listener. Implementations raise events through the protected
 * emit(). The inert variant answers with false, Unknown or an empty string, so a caller can keep
 * one code path where no rater exists.
 */
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class InstallingStore { Amazon, GooglePlay, AppStore, Unknown };
enum class RaterImplementation { Android, Ios };
enum class RaterEvent { RateChosen, LaterChosen, NeverChosen, DialogShown };

// When the rating prompt may come.
struct RatingRules {
    int launchesUntilPrompt = 2;
    int significantEventsUntilPrompt = 1;
    int daysUntilPrompt = -1;  // negative: no day rule
    int daysBeforeReminding = 1;
};

struct RatingTexts {
    std::string title;
    std::string message;
    std::string rateLabel;
    std::string laterLabel;
    std::string neverLabel;
};

// The application-rater extension: it keeps the launch and event counts and the player's
// choices itself. Events come from poll().
class AppRater {
public:
    virtual ~AppRater() = default;
    [[nodiscard]] virtual bool isSupported() const = 0;
    [[nodiscard]] virtual InstallingStore installingStore() const = 0;
    virtual void setApplicationId(RaterImplementation implementation, const std::string& appId) = 0;
    [[nodiscard]] virtual std::string applicationId() const = 0;
    virtual void setAutoPrompt(bool on) = 0;
    virtual void setRules(const RatingRules& rules) = 0;
    virtual void setTexts(const RatingTexts& texts) = 0;
    virtual void reportLaunch() = 0;
    virtual void reportSignificantEvent() = 0;
    [[nodiscard]] virtual bool areConditionsMet() const = 0;
    [[nodiscard]] virtual bool isInAppReviewSupported() const = 0;
    virtual void requestInAppReview() = 0;
    virtual void showRatingDialog() = 0;
    virtual void openRatingPage() = 0;
    virtual void reset() = 0;
    // Replaces the previous listener; an empty function turns the events off.
    void setListener(std::function<void(RaterEvent)> listener) { listener_ = std::move(listener); }
    virtual void poll() = 0;

protected:
    void emit(RaterEvent e) {
        // The test is needed because calling an empty std::function throws std::bad_function_call.
        if (listener_) listener_(e);
    }

private:
    std::function<void(RaterEvent)> listener_;
};

// Nothing here calls emit(), so a listener set on this class is never run: do not wait for
// DialogShown after showRatingDialog().
class UnsupportedAppRater : public AppRater {
public:
    [[nodiscard]] bool isSupported() const override { return false; }
    [[nodiscard]] InstallingStore installingStore() const override { return InstallingStore::Unknown; }
    void setApplicationId(RaterImplementation, const std::string&) override {}
    // Stays empty even after setApplicationId(), which discards its arguments.
    [[nodiscard]] std::string applicationId() const override { return {}; }
    void setAutoPrompt(bool) override {}
    void setRules(const RatingRules&) override {}
    void setTexts(const RatingTexts&) override {}
    void reportLaunch() override {}
    void reportSignificantEvent() override {}
    [[nodiscard]] bool areConditionsMet() const override { return false; }
    [[nodiscard]] bool isInAppReviewSupported() const override { return false; }
    void requestInAppReview() override {}
    void showRatingDialog() override {}
    void openRatingPage() override {}
    void reset() override {}
    void poll() override {}
};

}  // namespace platform

#pragma once
// The rating prompt: sets up the app-rater extension with its texts and rules, counts the
// significant events and shows the platform's rating dialog when asked.
#include <array>
#include <optional>
#include <string>

#include "platform/extensions/AppRater.h"
#include "runtime/Event.h"
#include "runtime/ListenerOwner.h"

class RateBoxExample : public rt::ListenerOwner {
public:
    // No app id on Android; elsewhere the store id text ("" here). The labels are the defaults
    // used where the app-wide string set has no text.
    explicit RateBoxExample(std::optional<std::string> appId = std::nullopt, std::string title = "RATE US",
                            std::string message = "Rate and/or Comment this game if you like it!",
                            std::string labelRate = "Rate Now", std::string askMeLater = "Not Now",
                            std::string neverAskAgain = "Don't ask again", int launchesUntilPrompt = 2,
                            int significantEventsUntilPrompt = 1, int daysUntilPrompt = -1,
                            int daysBeforeReminding = 1);
    ~RateBoxExample();
    RateBoxExample(const RateBoxExample&) = delete;
    RateBoxExample& operator=(const RateBoxExample&) = delete;

    // The instance, set at the end of a construction on a supported platform.
    static RateBoxExample* ins();

    [[nodiscard]] bool areRatingConditionsMet() const;
    [[nodiscard]] bool didRateCurrentVersion() const { return false; }
    void incrementEventCounter();
    void showRatingDialog();
    void ratingToStore();
    void setAutoPrompt(bool useAutoPrompt = true);
    void resetRateBox();
    void enableInlineStoreView() {}

    // Takes the labels again from the app-wide string set, after a change of language.
    void relabel();

    std::string Title;
    std::string Message;
    std::string LabelRate;
    std::string AskMeLater;
    std::string NeverAskAgain;

private:
    void onActivate(rt::Event& e);
    void onRaterEvent(platform::RaterEvent e);

    platform::AppRater* _rater = nullptr;
    bool _supported = false;
    std::array<std::string, 5> _defaults;
    bool _appEvents = false;
};

/*
 * Wraps the app-rater extension so that the rest of the app can report events and ask for a rating
 * through one object. The constructor finds the extension, settles the label texts, passes on id,
 * rules and texts, then hooks up the listeners and publishes the object through ins(). Calls after
 * that go straight to the extension, and opening its dialog or the store page first passes the
 * parental gate. Where the extension is absent or unsupported, _supported stays false and the
 * calls do nothing beyond some logging.
 */
#include "ads/RateBoxExample.h"

#include "localization/ClassRegistry.h"
#include "localization/LocalizationGAMETITLE.h"
#include "platform/Services.h"
#include "gate/ParentalGate.h"
#include "runtime/Context.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

namespace {

// The prompt of this run.
rt::ContextPointer<RateBoxExample> current;

void rateLog(const std::string& message) { rt::log("[RateBox] " + message); }

// The set's text for the key, or the default when it has none; first letter upper case.
std::string label(const LocalizationGAMETITLE& loc, const char* key, const std::string& fallback) {
    // A missing text and an empty one both give the fallback, and the case rule is applied to the
    // fallback too.
    auto text = loc.getTxt(key);
    return loc.applyCase(text && !text->empty() ? *text : fallback, LocalizationBase::CASE_UP_FIRST);
}

}  // namespace

RateBoxExample::RateBoxExample(std::optional<std::string> appId, std::string title, std::string message,
                               std::string labelRate, std::string askMeLater, std::string neverAskAgain,
                               int launchesUntilPrompt, int significantEventsUntilPrompt, int daysUntilPrompt,
                               int daysBeforeReminding) {
    auto* services = platform::services();
    // _rater can be set yet unsupported, so later methods test _supported rather than the pointer.
    _rater = services ? services->appRater.get() : nullptr;
    if (!_rater || !_rater->isSupported()) {
        rateLog("RateBox is not supported on this platform (not android or ios!)");
        return;
    }
    _supported = true;
    // Copied before the labels are overwritten below, so relabel() falls back to the constructor's
    // texts and not to those of the previous language.
    _defaults = {title, message, labelRate, askMeLater, neverAskAgain};
    if (ClassRegistry::exists("LocalizationGAMETITLE")) {
        if (auto* loc = ClassRegistry::instance<LocalizationGAMETITLE>("LocalizationGAMETITLE")) {
            title = label(*loc, LocalizationGAMETITLE::IDS_TR_RATE_US, title);
            message = label(*loc, LocalizationGAMETITLE::IDS_TR_RATE_AND_COMMENT, message);
            labelRate = label(*loc, LocalizationGAMETITLE::IDS_TR_RATE_NOW, labelRate);
            askMeLater = label(*loc, LocalizationGAMETITLE::IDS_TR_NOT_NOW, askMeLater);
            neverAskAgain = label(*loc, LocalizationGAMETITLE::IDS_TR_DO_NOT_ASK_AGAIN, neverAskAgain);
        }
    }
    Title = std::move(title);
    Message = std::move(message);
    LabelRate = std::move(labelRate);
    AskMeLater = std::move(askMeLater);
    NeverAskAgain = std::move(neverAskAgain);

    // Only the stores the extension names as Android ones take the Android implementation;
    // a store it cannot name is taken as the App Store.
    using Store = platform::InstallingStore;
    const Store store = _rater->installingStore();
    const auto implementation = (store == Store::AppStore || store == Store::Unknown)
                                    ? platform::RaterImplementation::Ios
                                    : platform::RaterImplementation::Android;
    _rater->setApplicationId(implementation, appId.value_or(""));

    _rater->setAutoPrompt(false);
    // The order counts: launches, events, days, days before reminding. The default arguments
    // arrive as 2, 1, -1, 1.
    _rater->setRules({launchesUntilPrompt, significantEventsUntilPrompt, daysUntilPrompt, daysBeforeReminding});
    _rater->setTexts({Title, Message, LabelRate, AskMeLater, NeverAskAgain});

    // Without a runtime there is no ACTIVATE listener, and so no launch is reported.
    if (auto* rtm = rt::Runtime::currentOrNull()) {
        rtm->application().addEventListener(rt::Event::ACTIVATE, this, &RateBoxExample::onActivate);
        _appEvents = true;
    }
    _rater->setListener([this](platform::RaterEvent e) { onRaterEvent(e); });
    // Set last, so ins() gives out only a box that is fully set up; a later box takes the place of
    // an earlier one.
    current = this;
}

RateBoxExample::~RateBoxExample() {
    // A newer box may have taken the place already, and it must stay reachable.
    if (current.get() == this) current = nullptr;
    if (!_supported) return;
    // The listener captures this, so it must not outlive the box.
    _rater->setListener(nullptr);
    if (_appEvents)
        if (auto* rtm = rt::Runtime::currentOrNull()) rtm->application().removeListenersOf(this);
}

RateBoxExample* RateBoxExample::ins() { return current; }

// Overwrites the public label fields, including any changes callers made to them. Without a string
// set the current labels stay.
void RateBoxExample::relabel() {
    if (!_supported || !ClassRegistry::exists("LocalizationGAMETITLE")) return;
    auto* loc = ClassRegistry::instance<LocalizationGAMETITLE>("LocalizationGAMETITLE");
    if (!loc) return;
    Title = label(*loc, LocalizationGAMETITLE::IDS_TR_RATE_US, _defaults[0]);
    Message = label(*loc, LocalizationGAMETITLE::IDS_TR_RATE_AND_COMMENT, _defaults[1]);
    LabelRate = label(*loc, LocalizationGAMETITLE::IDS_TR_RATE_NOW, _defaults[2]);
    AskMeLater = label(*loc, LocalizationGAMETITLE::IDS_TR_NOT_NOW, _defaults[3]);
    NeverAskAgain = label(*loc, LocalizationGAMETITLE::IDS_TR_DO_NOT_ASK_AGAIN, _defaults[4]);
    _rater->setTexts({Title, Message, LabelRate, AskMeLater, NeverAskAgain});
}

// Reports a launch at each activation, so one run can report several. No check of _supported is
// needed, as the listener is added only after that test.
void RateBoxExample::onActivate(rt::Event&) { _rater->reportLaunch(); }

// The user's choice is only logged; no state here changes with it.
void RateBoxExample::onRaterEvent(platform::RaterEvent e) {
    switch (e) {
    case platform::RaterEvent::RateChosen: rateLog("User did rate!"); break;
    case platform::RaterEvent::LaterChosen: rateLog("user declined to rate."); break;
    case platform::RaterEvent::NeverChosen: rateLog("user will never rate!"); break;
    case platform::RaterEvent::DialogShown: rateLog("Prompt is showing"); break;
    }
}

bool RateBoxExample::areRatingConditionsMet() const { return _supported && _rater->areConditionsMet(); }

void RateBoxExample::incrementEventCounter() {
    if (!_supported) return;
    _rater->reportSignificantEvent();
    rateLog("incremented event count.");
}

void RateBoxExample::showRatingDialog() {
    rateLog("Showing dialog...");
    if (!_supported) return;
    // The in-app review comes first and ends the call, so the extension's own dialog is just the
    // fallback.
    if (_rater->isInAppReviewSupported()) {
        _rater->requestInAppReview();
        return;
    }
    // The extension's own dialog sends "rate now" straight to the store: a grown-up opens it.
    if (ParentalGate::intercept([] {
            // Looks the box up when the callback runs instead of capturing this, so a box
            // destroyed in the meantime is not touched.
            if (auto* box = ins()) box->_rater->showRatingDialog();
        }))
        return;
    _rater->showRatingDialog();
}

void RateBoxExample::ratingToStore() {
    if (!_supported) return;
    // The callback enters this method again, so the store page opens only when intercept returns
    // false on that second pass. showRatingDialog() differs: its callback calls the extension
    // directly.
    if (ParentalGate::intercept([] {
            if (auto* box = ins()) box->ratingToStore();
        }))
        return;
    _rater->openRatingPage();
}

void RateBoxExample::setAutoPrompt(bool useAutoPrompt) {
    if (_supported) _rater->setAutoPrompt(useAutoPrompt);
}

void RateBoxExample::resetRateBox() {
    if (!_supported) return;
    // Resets the extension only; the labels and their defaults in this object stay as they are.
    _rater->reset();
    rateLog("Reset.");
}

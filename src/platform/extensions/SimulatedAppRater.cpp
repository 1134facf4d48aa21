#include "platform/extensions/SimulatedAppRater.h"

namespace platform {

void SimulatedAppRater::setApplicationId(RaterImplementation implementation, const std::string& appId) {
    implementation_ = implementation;
    appId_ = appId;
}

bool SimulatedAppRater::areConditionsMet() const {
    return !rated_ && !never_ && launches_ >= rules_.launchesUntilPrompt &&
           events_ >= rules_.significantEventsUntilPrompt;
}

void SimulatedAppRater::showRatingDialog() {
    ++dialogs_;
    queue_.after(1, [this] { emit(RaterEvent::DialogShown); });
    const auto choice = options_.dialogChoice;
    if (!choice) return;
    queue_.after(2, [this, choice] {
        switch (*choice) {
        case RaterEvent::RateChosen: rated_ = true; break;
        case RaterEvent::NeverChosen: never_ = true; break;
        case RaterEvent::LaterChosen:
            // Reminding starts counting again.
            launches_ = 0;
            events_ = 0;
            break;
        case RaterEvent::DialogShown: break;
        }
        emit(*choice);
    });
}

void SimulatedAppRater::reset() {
    launches_ = 0;
    events_ = 0;
    rated_ = false;
    never_ = false;
}

}  // namespace platform

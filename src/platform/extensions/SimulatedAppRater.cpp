#include "platform/extensions/SimulatedAppRater.h"

#include <chrono>

namespace platform {

SimulatedAppRater::SimulatedAppRater(Options options, Clock clock) : options_(options), clock_(std::move(clock)) {
    if (!clock_)
        clock_ = [] {
            using namespace std::chrono;
            return duration<double, std::ratio<86400>>(system_clock::now().time_since_epoch()).count();
        };
    firstUseDay_ = today();
}

void SimulatedAppRater::setApplicationId(RaterImplementation implementation, const std::string& appId) {
    implementation_ = implementation;
    appId_ = appId;
}

bool SimulatedAppRater::areConditionsMet() const {
    if (rated_ || never_) return false;
    if (launches_ < rules_.launchesUntilPrompt || events_ < rules_.significantEventsUntilPrompt) return false;
    const double now = today();
    if (rules_.daysUntilPrompt >= 0 && now - firstUseDay_ < rules_.daysUntilPrompt) return false;
    return !remindFromDay_ || now - *remindFromDay_ >= rules_.daysBeforeReminding;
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
        case RaterEvent::LaterChosen: remindFromDay_ = today(); break;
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
    remindFromDay_.reset();
    firstUseDay_ = today();
}

}  // namespace platform

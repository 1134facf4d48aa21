/*
 * Counts launches and significant events, decides from them and from elapsed days whether a rating
 * prompt is due, and plays out the dialog with a preset answer. The constructor loads the stored
 * record when a store is given, and changes to the counts or to the player's choice are written
 * back through save(). Dialog events wait in a queue that poll() advances, so a caller sees
 * neither DialogShown nor the answer before polling.
 */
#include "platform/extensions/SimulatedAppRater.h"

#include <chrono>

namespace platform {

namespace {
constexpr const char* RECORD = "simulatedAppRater";
}

SimulatedAppRater::SimulatedAppRater(Options options, Clock clock, Store* store)
    : options_(options), clock_(std::move(clock)), store_(store) {
    if (!clock_)
        clock_ = [] {
            using namespace std::chrono;
            // Fractional days since the clock's epoch: 36 hours give 1.5. The day rules therefore
            // measure elapsed time, not calendar dates.
            return duration<double, std::ratio<86400>>(system_clock::now().time_since_epoch()).count();
        };
    // Must come before load(), which falls back to this value when the record holds no usable
    // "firstUseDay".
    firstUseDay_ = today();
    load();
}

void SimulatedAppRater::load() {
    const Store::Value* r = store_ ? store_->record(RECORD) : nullptr;
    if (!r || !r->is_object() || r->empty()) return;
    // A damaged record starts the counts again rather than failing.
    auto number = [r](const char* key, double fallback) {
        auto it = r->find(key);
        return it != r->end() && it->is_number() ? it->get<double>() : fallback;
    };
    auto flag = [r](const char* key) {
        auto it = r->find(key);
        return it != r->end() && it->is_boolean() && it->get<bool>();
    };
    launches_ = static_cast<int>(number("launches", 0));
    events_ = static_cast<int>(number("events", 0));
    firstUseDay_ = number("firstUseDay", firstUseDay_);
    if (auto it = r->find("remindFromDay"); it != r->end() && it->is_number()) remindFromDay_ = it->get<double>();
    rated_ = flag("rated");
    never_ = flag("never");
}

void SimulatedAppRater::save() {
    if (!store_) return;
    store_->set(RECORD, "launches", launches_);
    store_->set(RECORD, "events", events_);
    store_->set(RECORD, "firstUseDay", firstUseDay_);
    // Null stands for "no reminder": load() accepts only a number here, so the optional stays
    // empty on the next run.
    store_->set(RECORD, "remindFromDay", remindFromDay_ ? Store::Value(*remindFromDay_) : Store::Value());
    store_->set(RECORD, "rated", rated_);
    store_->set(RECORD, "never", never_);
    store_->flush(RECORD);
}

void SimulatedAppRater::reportLaunch() {
    ++launches_;
    save();
}

void SimulatedAppRater::reportSignificantEvent() {
    ++events_;
    save();
}

void SimulatedAppRater::setApplicationId(RaterImplementation implementation, const std::string& appId) {
    implementation_ = implementation;
    appId_ = appId;
}

bool SimulatedAppRater::areConditionsMet() const {
    if (rated_ || never_) return false;
    if (launches_ < rules_.launchesUntilPrompt || events_ < rules_.significantEventsUntilPrompt) return false;
    const double now = today();
    // A negative daysUntilPrompt turns this rule off. With 3 days and a first use at 10.5, day
    // 13.4 is refused (2.9) and day 13.5 passes.
    if (rules_.daysUntilPrompt >= 0 && now - firstUseDay_ < rules_.daysUntilPrompt) return false;
    return !remindFromDay_ || now - *remindFromDay_ >= rules_.daysBeforeReminding;
}

void SimulatedAppRater::showRatingDialog() {
    ++dialogs_;
    queue_.after(1, [this] { emit(RaterEvent::DialogShown); });
    // Copied now, so a later setOptions() does not change the answer to a dialog already queued.
    const auto choice = options_.dialogChoice;
    if (!choice) return;
    // The longer delay puts the answer after DialogShown. State is changed and saved before
    // emit(), so a handler already sees the new state.
    queue_.after(2, [this, choice] {
        switch (*choice) {
        case RaterEvent::RateChosen: rated_ = true; break;
        case RaterEvent::NeverChosen: never_ = true; break;
        case RaterEvent::LaterChosen: remindFromDay_ = today(); break;
        case RaterEvent::DialogShown: break;
        }
        save();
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
    save();
}

}  // namespace platform

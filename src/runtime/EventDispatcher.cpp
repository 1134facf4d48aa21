/*
 * Stores listeners per event type, sorted by priority, and runs them for an event. A dispatch
 * resets the event, takes a snapshot of the matching listeners and calls them in turn, so a
 * listener may add or remove others without disturbing the loop. Listeners bound to an owner count
 * as absent once it is gone, even while their entries are still stored.
 */
#include "runtime/EventDispatcher.h"

#include <algorithm>

namespace rt {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListener(const std::string& type, ListenerKey key, Callback fn, bool useCapture,
                                       int priority) {
    auto& list = listeners_[type];
    // Listeners of owners that are gone are dropped here, so a list that owners keep joining and
    // leaving without removing themselves stays as long as its live listeners.
    std::erase_if(list, [](const Entry& e) { return e.key.ownerGone(); });
    // Dead entries had to go first: key equality ignores lifetime, so a new owner at a dead one's
    // address could match the old entry and never be registered. A duplicate keeps its first
    // callback and priority.
    for (const auto& e : list)
        if (e.key == key && e.useCapture == useCapture) return;
    Entry entry{key, std::make_shared<Callback>(std::move(fn)), priority, useCapture, nextOrder_++};
    // Kept sorted: higher priority first, then registration order.
    auto pos = std::find_if(list.begin(), list.end(), [priority](const Entry& e) { return e.priority < priority; });
    // With priorities 5, 0, 0 a new 3 goes before the first 0, and a new 0 goes last.
    list.insert(pos, std::move(entry));
    onListenerAdded(type);
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerKey key, bool useCapture) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    auto n = std::erase_if(list, [&](const Entry& e) { return e.key == key && e.useCapture == useCapture; });
    if (list.empty()) listeners_.erase(it);
    // Runs even if other listeners of the type remain, so an override that cares has to ask
    // hasEventListener.
    if (n) onListenerRemoved(type);
}

void EventDispatcher::removeListenersOf(const void* owner) {
    std::vector<std::string> touched;
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        auto n = std::erase_if(it->second, [owner](const Entry& e) { return e.key.owner == owner; });
        if (n) touched.push_back(it->first);
        if (it->second.empty())
            it = listeners_.erase(it);
        else
            ++it;
    }
    // The hooks wait until the walk is over, because an override that changed listeners_ could
    // invalidate the iterator.
    for (const auto& t : touched) onListenerRemoved(t);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [](const Entry& e) { return !e.key.ownerGone(); });
}

bool EventDispatcher::dispatchEvent(Event& event) {
    prepare(event, this);
    setPhase(event, EventPhase::AtTarget, this);
    invokeListeners(event, false);
    setPhase(event, EventPhase::None, nullptr);
    return !event.isDefaultPrevented();
}

EventDispatcher::Snapshot EventDispatcher::listenersFor(const std::string& type, bool capturePhase) const {
    Snapshot snapshot;
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return snapshot;
    snapshot.reserve(it->second.size());
    // The snapshot shares each callback, so one removed during the dispatch stays alive until the
    // snapshot is gone.
    for (const auto& e : it->second)
        if (e.useCapture == capturePhase && !e.key.ownerGone()) snapshot.push_back({e.fn, e.key.life, e.key.bound});
    return snapshot;
}

void EventDispatcher::invoke(Event& event, const Snapshot& listeners) {
    for (const auto& call : listeners) {
        if (event.immediatePropagationStopped()) break;
        // An earlier listener of this event may have destroyed the owner.
        if (call.bound && call.life.expired()) continue;
        (*call.fn)(event);
    }
}

// Clearing the flags lets one event object be sent again; a leftover immediate stop would silence
// every listener.
void EventDispatcher::prepare(Event& e, EventDispatcher* target) {
    e.target_ = target;
    e.currentTarget_ = nullptr;
    e.phase_ = EventPhase::None;
    e.stopped_ = e.stoppedImmediate_ = false;
    e.defaultPrevented_ = false;
}

void EventDispatcher::setPhase(Event& e, EventPhase phase, EventDispatcher* current) {
    e.phase_ = phase;
    e.currentTarget_ = current;
}

}  // namespace rt

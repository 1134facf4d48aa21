/*
 * Runs repeating timers, delayed calls and alpha fades as entries of the runtime's scheduler; in
 * both classes a nonzero id_ means running. A Timer's entry only points at the timer and names it
 * as owner, while a tween's entry holds the tween itself. Starting needs a current runtime, but
 * stopping works without one.
 */
#include "runtime/Timer.h"

#include <algorithm>
#include <cmath>

#include "runtime/Event.h"

namespace rt {

Timer::Timer(double delayMs, int repeatCount) : delay_(delayMs), repeat_(repeatCount) {}

Timer::~Timer() { stop(); }

void Timer::schedule() {
    id_ = Runtime::current().schedule(
        delay_, true, [this] { fire(); }, this);
}

// Keeps count_, so a stopped timer counts on from where it was; call reset() first for a full
// series.
void Timer::start() {
    if (id_) return;
    schedule();
}

void Timer::stop() {
    if (!id_) return;
    if (auto* r = Runtime::currentOrNull()) r->cancel(id_);
    id_ = 0;
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::setDelay(double ms) {
    delay_ = ms;
    if (id_) {
        // The old entry must be cancelled first, because schedule() overwrites id_ and it could no
        // longer be reached.
        stop();
        schedule();
    }
}

void Timer::fire() {
    const auto alive = lifetime();  // a listener may destroy this timer
    ++count_;
    bool done = repeat_ > 0 && count_ >= repeat_;
    // Stopping before the last TIMER event lets a listener call start() again; afterwards, this
    // stop would undo that restart.
    if (done) stop();
    TimerEvent tick(TimerEvent::TIMER);
    dispatchEvent(tick);
    // If a listener destroyed the timer, dispatching again would use a dead object.
    if (!done || alive.expired()) return;
    TimerEvent complete(TimerEvent::TIMER_COMPLETE);
    dispatchEvent(complete);
}

TimerId setTimeout(std::function<void()> fn, double ms) {
    return Runtime::current().schedule(ms, false, std::move(fn));
}

void clearTimeout(TimerId id) {
    if (auto* r = Runtime::currentOrNull()) r->cancel(id);
}

TimerId setInterval(std::function<void()> fn, double ms) {
    return Runtime::current().schedule(ms, true, std::move(fn));
}

TimerId setTimeout(const ListenerOwner& owner, std::function<void()> fn, double ms) {
    return Runtime::current().schedule(ms, false, std::move(fn), &owner);
}

TimerId setInterval(const ListenerOwner& owner, std::function<void()> fn, double ms) {
    return Runtime::current().schedule(ms, true, std::move(fn), &owner);
}

void clearInterval(TimerId id) { clearTimeout(id); }

std::shared_ptr<AlphaTween> AlphaTween::start(const std::shared_ptr<DisplayObject>& target, double seconds, double from,
                                              double to) {
    // The constructor is private, so std::make_shared cannot be used.
    std::shared_ptr<AlphaTween> t(new AlphaTween());
    auto& rt = Runtime::current();
    t->target_ = target;
    t->from_ = from;
    t->to_ = to;
    t->startMs_ = rt.now();
    // Negative or non-finite durations become 0, and the first step then goes straight to the end
    // value.
    t->durationMs_ = std::isfinite(seconds) ? std::max(seconds, 0.0) * 1000.0 : 0.0;
    if (target) target->setAlpha(from);
    // Every tick until done; the entry holds the tween, so it lives while it runs.
    t->id_ = rt.schedule(0, true, [t] { t->step(); });
    return t;
}

AlphaTween::~AlphaTween() = default;

void AlphaTween::stop() {
    if (!id_) return;
    // id_ is cleared before the cancel, since no member may be touched once the tween could be
    // gone.
    TimerId id = id_;
    id_ = 0;
    if (auto* r = Runtime::currentOrNull()) r->cancel(id);  // may release the last reference
}

void AlphaTween::step() {
    // The tween does not keep its target alive; if the target is gone, it ends without COMPLETE.
    auto target = target_.lock();
    if (!target) {
        stop();
        return;
    }
    // Progress comes from the clock, not from counting ticks: 500 ms into a 2-second fade from 0
    // to 1, k and alpha are 0.25.
    double elapsed = Runtime::current().now() - startMs_;
    // Frame times are thirds of a millisecond: without the tolerance of the timers, a tween
    // started off the grid would end one tick late.
    double k = durationMs_ > 0 && elapsed + 1e-6 < durationMs_ ? std::clamp(elapsed / durationMs_, 0.0, 1.0) : 1.0;
    target->setAlpha(from_ + (to_ - from_) * k);
    if (k < 1.0) return;
    stop();
    Event done(Event::COMPLETE);
    dispatchEvent(done);
}

}  // namespace rt

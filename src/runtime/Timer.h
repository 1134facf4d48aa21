#pragma once
// Millisecond timers on the runtime's clock, delayed calls, intervals and alpha tweens.
#include <functional>
#include <memory>

#include "runtime/DisplayObject.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Runtime.h"

namespace rt {

// Sends TimerEvent::TIMER every `delay` ms, and TIMER_COMPLETE after repeatCount of them
// (0: forever). Stopped when destroyed.
class Timer : public EventDispatcher {
public:
    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;
    void start();
    void stop();
    void reset();  // stops and sets currentCount to 0
    [[nodiscard]] bool running() const { return id_ != 0; }
    [[nodiscard]] int currentCount() const { return count_; }
    [[nodiscard]] double delay() const { return delay_; }
    void setDelay(double ms);
    [[nodiscard]] int repeatCount() const { return repeat_; }
    void setRepeatCount(int n) { repeat_ = n; }

private:
    void fire();
    void schedule();
    double delay_;
    int repeat_;
    int count_ = 0;
    TimerId id_ = 0;
};

// One call after ms milliseconds; clearTimeout before then cancels it. A callback that captures
// an object passes it as owner: once the owner is destroyed the call is never made.
TimerId setTimeout(std::function<void()> fn, double ms);
TimerId setTimeout(const ListenerOwner& owner, std::function<void()> fn, double ms);
void clearTimeout(TimerId id);
// A call every ms milliseconds until clearInterval, or until its owner is destroyed.
TimerId setInterval(std::function<void()> fn, double ms);
TimerId setInterval(const ListenerOwner& owner, std::function<void()> fn, double ms);
void clearInterval(TimerId id);

// Animates a display object's alpha from `from` to `to` over `seconds`, then sends
// Event::COMPLETE. The runtime keeps a running tween alive; stop() ends it without the event.
class AlphaTween : public EventDispatcher {
public:
    static std::shared_ptr<AlphaTween> start(const std::shared_ptr<DisplayObject>& target, double seconds, double from,
                                             double to);
    ~AlphaTween() override;
    void stop();
    [[nodiscard]] bool running() const { return id_ != 0; }

private:
    AlphaTween() = default;
    void step();
    std::weak_ptr<DisplayObject> target_;  // the scheduler's entry owns a running tween
    double from_ = 0, to_ = 1, startMs_ = 0, durationMs_ = 0;
    TimerId id_ = 0;
};

}  // namespace rt

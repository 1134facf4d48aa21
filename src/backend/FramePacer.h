#pragma once
// When the next tick is due, on the wall clock, at the stage's frame rate.
#include <chrono>

namespace backend {

// Keeps a steady cadence while ticks come a little late, and drops the schedule when a whole
// frame was missed (the program was suspended or a tick was slow): a late tick counts as one,
// never followed by a burst of catch-up ticks.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(Clock::time_point start) : due_(start) {}

    // One frame at `fps` (30 when it is not positive).
    [[nodiscard]] static Clock::duration period(double fps);

    [[nodiscard]] Clock::time_point due() const { return due_; }
    // A tick started at `started`; schedules the next one for `fps`.
    void ticked(Clock::time_point started, double fps);

private:
    Clock::time_point due_;
};

}  // namespace backend

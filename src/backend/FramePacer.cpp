/*
 * Moves the due time on by one frame period per tick, or restarts it from a late tick's start.
 */
#include "backend/FramePacer.h"

namespace backend {

FramePacer::Clock::duration FramePacer::period(double fps) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 30.0)));
}

void FramePacer::ticked(Clock::time_point started, double fps) {
    const auto period = FramePacer::period(fps);
    // With a 20 ms period and a tick due at 100, a start at 105 gives 120, but one at 125 gives
    // 145.
    if (started - due_ >= period)
        due_ = started + period;
    else
        due_ += period;
}

}  // namespace backend

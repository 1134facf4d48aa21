/*
 * Moves the next due time one frame on from the old one, or from the tick's start after a delay of
 * a frame or more.
 */
#include "backend/sdl/FramePacer.h"

namespace backend {

void FramePacer::ticked(Clock::time_point started, double fps) {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 30.0)));
    if (started - due_ >= period)
        due_ = started + period;
    else
        due_ += period;
}

}  // namespace backend

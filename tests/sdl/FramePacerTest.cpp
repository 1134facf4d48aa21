#include <gtest/gtest.h>

#include <chrono>

#include "backend/FramePacer.h"

namespace {

using backend::FramePacer;
using std::chrono::duration;
using std::chrono::duration_cast;
using std::chrono::milliseconds;

TEST(FramePacer, KeepsTheCadenceWhenALittleLateAndStartsOverAfterAMissedFrame) {
    const FramePacer::Clock::time_point t0{};
    auto at = [&](double ms) {
        return t0 + duration_cast<FramePacer::Clock::duration>(duration<double, std::milli>(ms));
    };
    struct Step {
        double startedMs;
        double fps;
        double nextDueMs;
    };
    const double f = 1000.0 / 30;
    const Step steps[] = {
        {0, 30, f},                        // on time
        {f, 30, 2 * f},                    // on time
        {2 * f + 10, 30, 3 * f},           // late by less than a frame: the cadence holds
        {3 * f + 30, 30, 4 * f},           // late again, still within the frame
        {5 * f + 1, 30, 6 * f + 1},        // a whole frame missed: one tick, then a fresh schedule
        {5000, 30, 5000 + f},              // suspended for seconds: no catch-up burst
        {5000 + f, 15, 5000 + f + 2 * f},  // the frame rate changed
    };
    FramePacer pacer(at(0));
    EXPECT_EQ(pacer.due(), at(0));
    for (const Step& s : steps) {
        pacer.ticked(at(s.startedMs), s.fps);
        const double dueMs = duration<double, std::milli>(pacer.due() - t0).count();
        EXPECT_NEAR(dueMs, s.nextDueMs, 1e-3) << "tick started at " << s.startedMs << " ms";
        // A schedule is never left in the past: the next tick always waits for its time.
        EXPECT_GT(pacer.due(), at(s.startedMs));
    }
}

}  // namespace

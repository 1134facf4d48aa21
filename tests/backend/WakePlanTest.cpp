/*
 * Checks how many ticks a wake may cover. A helper plays a history of ticks, picture changes and
 * at most one input into a WakePlan, and the tests then ask the finished plan for its stride or
 * whether it wants every tick. A table pairs histories with strides.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "backend/WakePlan.h"

namespace {

using backend::WakePlan;

// Ticks 1..done run; the picture changes on `changes`; input comes after tick `input`.
WakePlan after(std::uint64_t done, const std::vector<std::uint64_t>& changes, std::optional<std::uint64_t> input) {
    WakePlan plan;
    // Walks the changes once, so they must be in ascending order; a change later than done is not
    // played.
    std::size_t next = 0;
    for (std::uint64_t t = 1; t <= done; ++t) {
        const bool changed = next < changes.size() && changes[next] == t;
        if (changed) ++next;
        plan.ticked(t, changed);
        // After ticked(), because the input arrives once that tick has run.
        if (input && *input == t) plan.input(t);
    }
    return plan;
}

TEST(WakePlan, LeavesTicksToOneWakeOnlyWhereNothingIsMissed) {
    struct Case {
        const char* what;
        std::vector<std::uint64_t> changes;
        std::optional<std::uint64_t> input;
        std::uint64_t done;
        std::uint64_t stride;
    };
    const std::vector<std::uint64_t> beat4{10, 14, 18, 22};
    // A beat is carried forward from its last change: 10, 14, 18, 22 points to 26, so the stride
    // is 4 at tick 22, 3 at 23 and 1 at 25. With a beat of 9 the next change after 28 is 37: 9
    // ticks away is cut to 4, and at 34 it is 3. The SETTLE rows test both sides of the limit.
    const Case cases[] = {
        {"never changed", {}, {}, 30, WakePlan::MAX_STRIDE},
        {"a beat of 4, on its change", beat4, {}, 22, 4},
        {"a beat of 4, woken early by a touch that did nothing", beat4, {}, 23, 3},
        {"a beat of 4, the tick before its change", beat4, {}, 25, 1},
        {"a beat of 2", {20, 22, 24, 26}, {}, 26, 2},
        {"a beat of 9: at most the longest stride, then onto the change", {1, 10, 19, 28}, {}, 28, 4},
        {"a beat of 9, near its change", {1, 10, 19, 28}, {}, 34, 3},
        {"every tick changes", {20, 21, 22, 23}, {}, 23, 1},
        {"the beat broke: no wake spans the shortest gap", {10, 14, 18, 21}, {}, 21, 3},
        {"... until it has been still a while", {10, 14, 18, 21}, {}, 21 + WakePlan::SETTLE, WakePlan::MAX_STRIDE},
        {"now and then, never closer than 5 ticks", {10, 16, 21, 30}, {}, 30, 4},
        {"now and then, once only 2 ticks apart", {10, 12, 17, 21}, {}, 22, 2},
        {"changes on every tick a while ago, then one", {20, 21, 22, 40}, {}, 41, 1},
        {"one change, just now", {25}, {}, 26, 1},
        {"a touch on a beat", beat4, 22, 22, 1},
        {"a touch on a still screen, answered on every tick", {}, 40, 40 + WakePlan::SETTLE - 1, 1},
        {"... then still again", {}, 40, 40 + WakePlan::SETTLE, WakePlan::MAX_STRIDE},
    };
    for (const Case& c : cases) {
        const WakePlan plan = after(c.done, c.changes, c.input);
        EXPECT_EQ(plan.stride(c.done), c.stride) << c.what;
    }
}

// Two changes in a row must be the latest ticks: 28 and 30 leave a gap, and 29 alone is followed
// by a still tick.
TEST(WakePlan, TakesEveryFrameOnlyWhileTheLastTwoTicksChanged) {
    EXPECT_TRUE(after(30, {29, 30}, {}).everyTick());
    EXPECT_FALSE(after(30, {28, 30}, {}).everyTick());
    EXPECT_FALSE(after(30, {29}, {}).everyTick());
}

}  // namespace

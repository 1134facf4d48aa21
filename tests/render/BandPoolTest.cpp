#include "render/BandPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

TEST(BandPool, RunsEveryJobOnceAndIsSizedToTheMachine) {
    for (int threads : {1, 2, 4}) {
        render::BandPool pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        for (int count : {0, 1, 3, 40}) {
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
            pool.run(count, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
            for (const auto& r : runs) EXPECT_EQ(r.load(), 1) << threads << " threads, " << count << " jobs";
        }
    }
    // Workers woken ahead wait awake for the next batch, or give up and sleep: either way every
    // job runs once.
    render::BandPool pool(4);
    for (auto ahead : {std::chrono::microseconds{0}, std::chrono::microseconds{20000}}) {
        pool.warmUp(ahead);
        std::vector<std::atomic<int>> runs(12);
        pool.run(12, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
        for (const auto& r : runs) EXPECT_EQ(r.load(), 1) << ahead.count();
    }
    pool.warmUp(std::chrono::microseconds{200});  // nobody comes: the pool still stops cleanly
    const std::vector<std::pair<unsigned, int>> sizes = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {8, 4}, {64, 4}};
    for (const auto& [cores, threads] : sizes) EXPECT_EQ(render::BandPool::sizeFor(cores), threads) << cores;
}

#include "render/BandPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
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

TEST(BandPool, AJobThatThrowsIsRethrownAndThePoolGoesOn) {
    for (int threads : {1, 4}) {
        render::BandPool pool(threads);
        std::atomic<int> ran{0};
        EXPECT_THROW(pool.run(16,
                              [&](int i) {
                                  ++ran;
                                  if (i % 5 == 2) throw std::runtime_error("band failed");
                              }),
                     std::runtime_error)
            << threads;
        EXPECT_EQ(ran.load(), 16) << "every other band still ran";
        // The next frame neither hangs nor sees the old failure.
        std::vector<std::atomic<int>> runs(16);
        pool.run(16, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
        for (const auto& r : runs) EXPECT_EQ(r.load(), 1) << threads;
    }
}

TEST(BandPool, OnlyBackToBackFramesWakeTheWorkersAhead) {
    // The windows are set so that no pause of a loaded machine changes the answer.
    render::BandPool pool(3);
    pool.setBackToBack(std::chrono::hours(1));
    pool.run(4, [](int) {});
    pool.warmUp(std::chrono::microseconds{100});
    EXPECT_EQ(pool.warmUps(), 1u) << "a frame right after the last one warms up";
    pool.setBackToBack(std::chrono::microseconds{0});
    pool.run(4, [](int) {});
    for (const auto ran = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() == ran;) {}
    pool.warmUp(std::chrono::microseconds{100});
    EXPECT_EQ(pool.warmUps(), 1u) << "a paced frame leaves the workers asleep";
}

#include <gtest/gtest.h>

#include <vector>

#include "runtime/Random.h"

namespace {

std::vector<std::uint32_t> draws(std::uint64_t seed) {
    rt::seedRandom(seed);
    std::vector<std::uint32_t> out;
    for (int i = 0; i < 8; ++i) out.push_back(rt::rng()());
    return out;
}

TEST(Random, TheSameSeedRepeatsTheDraws) {
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
    // Seeds that differ only in their upper half are different seeds too.
    EXPECT_NE(draws(1), draws(1 + (std::uint64_t{1} << 32)));
}

// Recorded runs and tests replay desktop seeds: the spelled-out draws must stay the ones the
// desktop's standard library gives.
TEST(Random, DrawsMatchTheDesktopsStandardDistributions) {
    std::mt19937 reference;
    for (std::size_t count : {1u, 2u, 3u, 7u, 12u, 1000u, 0x80000001u}) {
        rt::seedRandom(count);
        std::seed_seq seq{static_cast<std::uint32_t>(count), 0u};
        reference.seed(seq);
        for (int i = 0; i < 200; ++i) {
            EXPECT_EQ(rt::random01(), std::uniform_real_distribution<double>(0.0, 1.0)(reference));
            EXPECT_EQ(rt::randomIndex(count), std::uniform_int_distribution<std::size_t>(0, count - 1)(reference));
        }
    }
}

}  // namespace

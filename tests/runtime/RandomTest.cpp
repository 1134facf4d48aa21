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

// Recorded runs and tests replay desktop seeds: every build draws what the desktop drew
// (its standard library's distributions, recorded here).
TEST(Random, DrawsAreTheDesktopsOnEveryBuild) {
    rt::seedRandom(7);
    for (double want : {0.30544293211730378, 0.88339678132144683, 0.012696536930545706, 0.32784946334732717})
        EXPECT_EQ(rt::random01(), want);
    std::vector<std::size_t> indexes;
    for (std::size_t count : {2u, 3u, 12u, 1000u}) indexes.push_back(rt::randomIndex(count));
    EXPECT_EQ(indexes, (std::vector<std::size_t>{0, 1, 9, 574}));
#if defined(__GLIBCXX__)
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
#endif
}

}  // namespace

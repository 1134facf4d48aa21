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

}  // namespace

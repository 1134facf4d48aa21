#include "runtime/Random.h"

namespace rt {

std::mt19937& rng() {
    static std::mt19937 engine(5489u);
    return engine;
}

void seedRandom(std::uint64_t seed) {
    // Both halves of the seed count, so seeds that differ only above bit 31 still differ.
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    rng().seed(seq);
}

std::uint64_t freshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) | device();
}

}  // namespace rt

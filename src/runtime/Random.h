#pragma once
// The one random source of the program; seeded from the command line so headless runs repeat.
#include <cstdint>
#include <random>

namespace rt {

// Every random draw of the game comes from here.
[[nodiscard]] std::mt19937& rng();
// Restarts the sequence: the same seed gives the same draws.
void seedRandom(std::uint64_t seed);
// A seed from the system, for runs without --seed.
[[nodiscard]] std::uint64_t freshSeed();

}  // namespace rt

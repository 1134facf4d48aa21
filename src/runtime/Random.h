#pragma once
// The one random source of a run (each context has its own); seeded from the command line so
// headless runs repeat.
#include <cstddef>
#include <cstdint>
#include <random>

namespace rt {

// Every random draw of the game comes from here.
[[nodiscard]] std::mt19937& rng();
// Restarts the sequence: the same seed gives the same draws.
void seedRandom(std::uint64_t seed);
// A number in [0, 1) and an index in [0, count). The standard distributions are left to each
// library to define, so these spell out one way: the same seed gives the same game on every
// platform (the desktop's draws are kept as they were).
[[nodiscard]] double random01();
[[nodiscard]] std::size_t randomIndex(std::size_t count);
// A seed from the system, for runs without --seed.
[[nodiscard]] std::uint64_t freshSeed();

}  // namespace rt

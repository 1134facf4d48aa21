#include "runtime/Random.h"

#include <cmath>

#include "runtime/Context.h"

namespace rt {

namespace {
struct RandomState {
    std::mt19937 engine{5489u};
};
}  // namespace

std::mt19937& rng() { return contextual<RandomState>().engine; }

void seedRandom(std::uint64_t seed) {
    // Both halves of the seed count, so seeds that differ only above bit 31 still differ.
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    rng().seed(seq);
}

double random01() {
    // Two 32-bit draws make the 53 bits of a double, low draw first.
    auto& g = rng();
    const double low = static_cast<double>(g());
    const double high = static_cast<double>(g());
    const double r = (low + high * 4294967296.0) / 18446744073709551616.0;
    return r < 1.0 ? r : std::nextafter(1.0, 0.0);
}

std::size_t randomIndex(std::size_t count) {
    if (count == 0) return 0;
    if (count > 0xFFFFFFFFu) return static_cast<std::size_t>(random01() * static_cast<double>(count));
    // Multiply and keep the high half, redrawing the few low halves that would bias the result.
    auto& g = rng();
    const auto range = static_cast<std::uint32_t>(count);
    std::uint64_t product = std::uint64_t{g()} * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-range) % range;
        while (low < threshold) {
            product = std::uint64_t{g()} * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::size_t>(product >> 32);
}

std::uint64_t freshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) | device();
}

}  // namespace rt

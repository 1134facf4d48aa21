#pragma once
// How many ticks a page may leave to one wake of its timer while its picture changes seldom.
// Every wake costs the browser a task of its own, which on a still screen is most of what the
// page spends. A wake runs the ticks due since the last one, each drawn, and the browser shows
// the last picture; so a wake may cover as many ticks as the picture lets pass without a
// change, and no picture is lost while the changes keep their pace.
#include <array>
#include <cstddef>
#include <cstdint>

namespace backend {

class WakePlan {
public:
    // The most ticks one wake runs: what starts on its own shows at most this many ticks late.
    static constexpr std::uint64_t MAX_STRIDE = 4;
    // Ticks after input, or after a change with no pace yet, during which every tick is watched.
    static constexpr std::uint64_t SETTLE = 8;

    // Tick number `tick` (the count after it) ran and `changed` the picture or not.
    void ticked(std::uint64_t tick, bool changed);
    // Input came in after `tick` ticks: it is answered on the next tick, and the ones after too.
    void input(std::uint64_t tick);
    // Ticks the next wake runs, `done` ticks having run: 1 while things move on every tick or
    // a finger is there; otherwise as many as the shortest recent gap between changes, up to
    // MAX_STRIDE, landing on the tick a steady beat changes next.
    [[nodiscard]] std::uint64_t stride(std::uint64_t done) const;
    // The last two ticks both changed the picture: it moves on every tick.
    [[nodiscard]] bool everyTick() const { return (recent_ & 3) == 3; }

private:
    // The ticks of the last changes, newest at [count_ - 1 mod N].
    static constexpr std::size_t N = 4;
    std::array<std::uint64_t, N> changes_{};
    std::size_t count_ = 0;
    std::uint64_t lastInput_ = 0;
    bool anyInput_ = false;
    // Whether each of the last ticks changed, bit 0 the last.
    unsigned recent_ = 3;
};

}  // namespace backend

#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// Deferred calls for the simulated extensions: each runs on the n-th poll from when it
// was scheduled, in the order scheduled, so simulated events never arrive inside the call
// that caused them and runs repeat exactly.
class PollQueue {
public:
    using Owner = std::uint64_t;

    // polls >= 1. An owner's calls can be dropped together (an ad object destroyed).
    void after(int polls, std::function<void()> call, Owner owner = 0);
    void dropOwner(Owner owner);
    void poll();
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] Owner newOwner() { return ++lastOwner_; }

private:
    struct Entry {
        std::uint64_t due;
        std::uint64_t order;
        Owner owner;
        std::function<void()> call;
    };
    std::uint64_t polls_ = 0;
    std::uint64_t order_ = 0;
    Owner lastOwner_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace platform

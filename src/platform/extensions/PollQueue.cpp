/*
 * Counts polls and runs stored calls once their due count is reached.
 */
#include "platform/extensions/PollQueue.h"

#include <algorithm>

namespace platform {

void PollQueue::after(int polls, std::function<void()> call, Owner owner) {
    // Counts below 1 become 1: with polls_ at 7, both after(0) and after(1) fall due at 8, never
    // within the current poll.
    entries_.push_back({polls_ + static_cast<std::uint64_t>(std::max(polls, 1)), order_++, owner, std::move(call)});
}

void PollQueue::dropOwner(Owner owner) {
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}

void PollQueue::poll() {
    ++polls_;
    std::vector<std::uint64_t> due;
    for (const auto& e : entries_)
        if (e.due <= polls_) due.push_back(e.order);
    std::sort(due.begin(), due.end());
    // Run one at a time: a call may drop or add entries.
    for (std::uint64_t order : due) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [order](const Entry& e) { return e.order == order; });
        // An earlier call of this same poll dropped the entry.
        if (it == entries_.end()) continue;
        // Moved out and erased first, since the call may change entries_ and invalidate the
        // iterator.
        auto call = std::move(it->call);
        entries_.erase(it);
        if (call) call();
    }
}

}  // namespace platform

#include "backend/WakePlan.h"

#include <algorithm>

namespace backend {

void WakePlan::ticked(std::uint64_t tick, bool changed) {
    recent_ = ((recent_ << 1) | (changed ? 1U : 0U)) & 3U;
    if (!changed) return;
    changes_[count_ % N] = tick;
    ++count_;
}

void WakePlan::input(std::uint64_t tick) {
    lastInput_ = tick;
    anyInput_ = true;
}

std::uint64_t WakePlan::stride(std::uint64_t done) const {
    if (anyInput_ && done < lastInput_ + SETTLE) return 1;
    if (count_ == 0) return MAX_STRIDE;
    const std::uint64_t last = changes_[(count_ - 1) % N];
    const std::size_t known = std::min(count_, N);
    // The gaps between the last changes, oldest first.
    std::uint64_t shortest = UINT64_MAX;
    bool steady = known == N;
    std::uint64_t beat = 0;
    for (std::size_t k = 1; k < known; ++k) {
        const std::uint64_t gap = changes_[(count_ - known + k) % N] - changes_[(count_ - known + k - 1) % N];
        shortest = std::min(shortest, gap);
        if (k == 1) beat = gap;
        steady = steady && gap == beat;
    }
    // A steady beat: the wake lands on its next change.
    if (steady && beat >= 2) {
        const std::uint64_t next = last + beat * ((done - last) / beat + 1);
        return std::min(MAX_STRIDE, next - done);
    }
    if (done >= last + SETTLE) return MAX_STRIDE;
    // No two changes in one wake while they keep their pace.
    if (known >= 2 && shortest >= 2) return std::min(MAX_STRIDE, shortest);
    return 1;
}

}  // namespace backend

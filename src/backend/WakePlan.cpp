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
    // A steady beat: the last N changes equally far apart. The wake lands on its next change.
    if (count_ >= N) {
        const std::uint64_t first = changes_[count_ % N];
        const std::uint64_t gap = (last - first) / (N - 1);
        bool steady = gap >= 2;
        for (std::size_t k = 1; steady && k < N; ++k)
            steady = changes_[(count_ + k) % N] - changes_[(count_ + k - 1) % N] == gap;
        if (steady) {
            const std::uint64_t next = last + gap * ((done - last) / gap + 1);
            return std::min(MAX_STRIDE, next - done);
        }
    }
    return done >= last + SETTLE ? MAX_STRIDE : 1;
}

}  // namespace backend

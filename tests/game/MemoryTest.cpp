// Nothing of a level lives on after the next one starts.
#include <malloc.h>

#include "GameFixture.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}
}  // namespace

TEST_F(GameTest, MemoryDoesNotGrowFromLevelToLevel) {
    runtime.setAudioSink(nullptr);  // the recording sink keeps every channel it was given
    const int levels[] = {2, 5, 9, 13, 16, 20};
    auto play = [&](int i) {
        startLevel(levels[i % 6]);
        // Some of everything: puddles, marks, a pet at the mother.
        game->addPiss(300, 300);
        game->errorShow(200, 200);
        ticks(90);
        lines.clear();
    };
    for (int i = 0; i < 6; ++i) play(i);
    const std::size_t before = heapInUse();
    for (int i = 6; i < 26; ++i) play(i);
    const std::size_t after = heapInUse();
    EXPECT_LT(after, before + 16 * 1024) << "before " << before << " after " << after;
    // The pets of a level are gone once the next starts.
    std::vector<std::weak_ptr<Kitn>> old(game->kitnArr().begin(), game->kitnArr().end());
    play(26);
    for (auto& w : old) EXPECT_TRUE(w.expired());
}

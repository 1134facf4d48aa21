/*
 * Checks when rt::TextLayoutCache rebuilds a stored layout, adjusts it or drops it. A probe with
 * room for four layouts passes get() one callback that builds and one that hears of a new box
 * width. Both leave counts behind, so the tests read the cache's decision from numbers and need no
 * real layout work.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/TextLayoutCache.h"

namespace {

struct CountedLayout : rt::TextLayoutInputs {
    int built = 0;     // which build made it
    int rewidths = 0;  // box width changes told to it
};

struct CacheProbe {
    rt::TextLayoutCache<CountedLayout> cache{4};
    int builds = 0;
    CountedLayout& get(const rt::TextField& f) {
        // built takes the running total of builds, so within one probe a layout that reads 1 comes
        // from the first build and one that reads 2 was rebuilt.
        return cache.get(f, [this](CountedLayout& l) { l.built = ++builds; }, [](CountedLayout& l) { ++l.rewidths; });
    }
};

}  // namespace

TEST(TextLayoutCacheTest, RebuildsOnlyWhenWhatTheLayoutDependsOnChanges) {
    struct Case {
        const char* what;
        bool wrap;
        void (*change)(rt::TextField&);
        bool rebuilt;
        int rewidths;
    };
    // Box width matters to line breaks only when the field wraps. The same change from the default
    // width to 300 therefore costs one width callback when unwrapped and a full rebuild when
    // wrapped.
    const std::vector<Case> cases = {
        {"nothing", false, [](rt::TextField&) {}, false, 0},
        {"the same text again", false, [](rt::TextField& f) { f.setText("kitten"); }, false, 0},
        {"other text", false, [](rt::TextField& f) { f.setText("puppy"); }, true, 0},
        {"the same text in another default format", false,
         [](rt::TextField& f) {
             rt::TextFormat fmt;
             fmt.size = 30;
             f.setDefaultTextFormat(fmt);
             f.setText("kitten");
         },
         true, 0},
        {"unwrapped box width", false, [](rt::TextField& f) { f.setBoxSize(300, 100); }, false, 1},
        {"wrapped box width", true, [](rt::TextField& f) { f.setBoxSize(300, 100); }, true, 0},
        {"wrapping turned on", false, [](rt::TextField& f) { f.setWordWrap(true); }, true, 0},
    };
    for (const Case& c : cases) {
        CacheProbe probe;
        rt::TextField field;
        field.setText("kitten");
        field.setWordWrap(c.wrap);
        const CountedLayout& first = probe.get(field);
        EXPECT_EQ(first.runs, field.runs()) << c.what << ": the inputs are set before the build";
        EXPECT_EQ(first.wordWrap, c.wrap) << c.what;
        c.change(field);
        const CountedLayout& after = probe.get(field);
        EXPECT_EQ(after.built, c.rebuilt ? 2 : 1) << c.what;
        EXPECT_EQ(after.rewidths, c.rewidths) << c.what << ": a rebuilt layout starts fresh";
        // The stored width has to match the field in each row, whether or not anything was
        // rebuilt.
        EXPECT_EQ(after.boxWidth, field.boxWidth()) << c.what;
    }
}

TEST(TextLayoutCacheTest, AFullCacheDropsTheLeastRecentlyUsedHalf) {
    CacheProbe probe;
    // Fields are held by pointer so that growing the vector does not move one the cache has
    // already seen.
    std::vector<std::unique_ptr<rt::TextField>> fields;
    for (int i = 0; i < 4; ++i) {
        fields.push_back(std::make_unique<rt::TextField>());
        probe.get(*fields.back());
    }
    probe.get(*fields[0]);  // the first is used again: now the newest
    rt::TextField extra;
    // From oldest to newest the order is now 1, 2, 3, 0. The fifth field finds the cache full, so
    // 1 and 2 go, and 3, 0 and the new one make three.
    probe.get(extra);
    EXPECT_EQ(probe.cache.size(), 3u);
    EXPECT_EQ(probe.builds, 5);
    probe.get(*fields[0]);
    probe.get(*fields[3]);
    EXPECT_EQ(probe.builds, 5) << "the recent ones are kept";
    probe.get(*fields[1]);
    EXPECT_EQ(probe.builds, 6) << "an old one was dropped";
}

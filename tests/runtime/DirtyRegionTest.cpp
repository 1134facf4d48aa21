/*
 * Exercises rt::simplifyRegion, which turns a list of changed rectangles into a short list clipped
 * to the output. The check paints the result into a per-pixel mask and then looks up the input
 * pixels in it, so merged or enlarged rectangles pass as long as no changed pixel is missed.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "runtime/DirtyRegion.h"

namespace {

using rt::IRect;

constexpr int W = 1280, H = 768;

// Every pixel of every input rect (inside the output) is covered by the result.
bool covers(const std::vector<IRect>& result, const std::vector<IRect>& input) {
    std::vector<char> hit(static_cast<std::size_t>(W) * H);
    // Result rectangles index the mask unclipped, so they must lie inside W by H; only the inputs
    // are clipped.
    for (const IRect& r : result)
        for (int y = r.y; y < r.bottom(); ++y)
            for (int x = r.x; x < r.right(); ++x) hit[static_cast<std::size_t>(y) * W + x] = 1;
    for (const IRect& r : input) {
        IRect c = r.intersected({0, 0, W, H});
        for (int y = c.y; y < c.bottom(); ++y)
            for (int x = c.x; x < c.right(); ++x)
                if (!hit[static_cast<std::size_t>(y) * W + x]) return false;
    }
    return true;
}

// Both ends of each range are included, so a rectangle at x = -size or x = W lies wholly outside
// the output. The fixed seed repeats the same input on each run.
std::vector<IRect> scattered(int count, int size, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> px(-size, W), py(-size, H);
    std::vector<IRect> rs;
    for (int i = 0; i < count; ++i) rs.push_back({px(rng), py(rng), size, size});
    return rs;
}

TEST(DirtyRegionTest, ResultCoversEveryInputWithFewRectsInsideTheOutput) {
    struct Case {
        const char* name;
        std::vector<IRect> input;
    };
    std::vector<Case> cases = {
        {"overlapping pair", {{10, 10, 50, 50}, {40, 40, 50, 50}}},
        {"far apart", {{0, 0, 10, 10}, {1200, 700, 30, 30}}},
        {"partly outside", {{-20, -20, 40, 40}, {1270, 760, 100, 100}}},
        {"a few dozen", scattered(40, 30, 1)},
        {"a crowd", scattered(4000, 30, 2)},
        {"sparse crowd", scattered(200, 8, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = rt::simplifyRegion(c.input, W, H);
        EXPECT_LE(result.size(), 16u);
        EXPECT_TRUE(covers(result, c.input));
        for (const IRect& r : result) {
            EXPECT_FALSE(r.empty());
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.right(), W);
            EXPECT_LE(r.bottom(), H);
        }
    }
}

TEST(DirtyRegionTest, DistantSmallChangesStaySmall) {
    auto result = rt::simplifyRegion({{0, 0, 10, 10}, {1200, 700, 30, 30}}, W, H);
    std::int64_t area = 0;
    for (const IRect& r : result) area += r.area();
    // One bounding box around both would cover 1230 x 730 = 897900 pixels, so the exact sum shows
    // they were kept apart.
    EXPECT_EQ(area, 100 + 900);
    // Spans x from -50 to -30, so clipping leaves nothing and the list is empty.
    EXPECT_TRUE(rt::simplifyRegion({{-50, 0, 20, 20}}, W, H).empty());
}

}  // namespace

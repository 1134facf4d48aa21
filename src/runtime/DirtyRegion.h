#pragma once
// Integer pixel rects and the reduction of many changed rects to a few to recompose.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace rt {

struct IRect {
    int x = 0, y = 0, w = 0, h = 0;

    [[nodiscard]] bool empty() const { return w <= 0 || h <= 0; }
    [[nodiscard]] int right() const { return x + w; }
    [[nodiscard]] int bottom() const { return y + h; }
    [[nodiscard]] std::int64_t area() const { return empty() ? 0 : std::int64_t{w} * h; }
    [[nodiscard]] IRect united(const IRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        int l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    [[nodiscard]] IRect intersected(const IRect& o) const {
        int l = std::max(x, o.x), t = std::max(y, o.y);
        int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    [[nodiscard]] bool intersects(const IRect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom() && !empty() && !o.empty();
    }
    bool operator==(const IRect&) const = default;
};

// Clips the rects to a width x height output and merges them into at most `maxRects`
// rects that cover them all, trading a little overdraw for fewer passes.
std::vector<IRect> simplifyRegion(const std::vector<IRect>& rects, int width, int height, std::size_t maxRects = 16);

}  // namespace rt

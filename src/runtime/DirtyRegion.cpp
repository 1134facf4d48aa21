/*
 * Reduces a list of changed rectangles to at most maxRects that still cover them within the
 * screen, trading some extra area for fewer passes. simplifyRegion clips the input and picks the
 * way: a crowd that fills its bounding box becomes that box, a small set is merged pair by pair at
 * exact coordinates, and a larger one goes through a tile grid. Both of the latter end in
 * mergeDownTo, which enforces the limit. No state is kept between calls.
 */
#include "runtime/DirtyRegion.h"

#include <limits>

namespace rt {

namespace {

constexpr int TILE = 32;
// Above this count the pairwise merging, which rescans the pairs after each merge, gives way to
// the tile grid.
constexpr std::size_t EXACT_LIMIT = 24;

// Merges rects whose union costs no more than the two apart, until none do.
void mergeOverlapping(std::vector<IRect>& rs) {
    bool merged = true;
    // A grown rect may now absorb one that was passed over before, so the search restarts after
    // each merge. It ends because each merge removes a rect.
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rs.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rs.size(); ++j) {
                IRect u = rs[i].united(rs[j]);
                // Two 10 x 10 rects side by side have a union of 200 against 200 and merge.
                // Shifted by 5 on both axes, the union is 225 against 200, so they stay apart
                // although they overlap.
                if (u.area() <= rs[i].area() + rs[j].area()) {
                    rs[i] = u;
                    rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
}

// Merges the pair that grows the covered area least until few enough remain.
void mergeDownTo(std::vector<IRect>& rs, std::size_t maxRects) {
    // Needs maxRects of at least 1, as each step takes two rects and leaves one.
    while (rs.size() > maxRects) {
        std::size_t bi = 0, bj = 1;
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        for (std::size_t i = 0; i < rs.size(); ++i)
            for (std::size_t j = i + 1; j < rs.size(); ++j) {
                // Negative when the two overlap enough, so such pairs go first.
                std::int64_t growth = rs[i].united(rs[j]).area() - rs[i].area() - rs[j].area();
                if (growth < best) {
                    best = growth;
                    bi = i;
                    bj = j;
                }
            }
        rs[bi] = rs[bi].united(rs[bj]);
        rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(bj));
    }
}

// Many rects: mark a coarse tile grid and read it back as row spans.
std::vector<IRect> viaTiles(const std::vector<IRect>& rs, int width, int height, std::size_t maxRects) {
    // Rounded up so that a partial tile at the right or bottom edge has a cell: a width of 100
    // gives 4 columns.
    const int cols = (width + TILE - 1) / TILE, rows = (height + TILE - 1) / TILE;
    std::vector<std::uint8_t> grid(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
    int minC = cols, maxC = -1, minR = rows, maxR = -1;
    std::int64_t marked = 0;
    for (const IRect& r : rs) {
        // The rects must already be clipped to the screen and not empty, or these indices could
        // leave the grid. The right and bottom edges are exclusive, hence the - 1: x 20 to 40
        // touches tiles 0 and 1, while 0 to 32 touches tile 0 only.
        int c0 = r.x / TILE, c1 = (r.right() - 1) / TILE, r0 = r.y / TILE, r1 = (r.bottom() - 1) / TILE;
        minC = std::min(minC, c0);
        maxC = std::max(maxC, c1);
        minR = std::min(minR, r0);
        maxR = std::max(maxR, r1);
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) {
                auto& cell =
                    grid[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(x)];
                // Counts a tile once, however many rects touch it.
                marked += cell == 0;
                cell = 1;
            }
    }
    IRect screen{0, 0, width, height};
    IRect box = IRect{minC * TILE, minR * TILE, (maxC - minC + 1) * TILE, (maxR - minR + 1) * TILE}.intersected(screen);
    // Mostly covered anyway: one pass over the bounding box is cheaper than many clips.
    if (marked * 2 >= std::int64_t{maxC - minC + 1} * (maxR - minR + 1)) return {box};

    std::vector<IRect> out;
    std::vector<IRect> open;  // spans of the previous row, extended downwards while they repeat
    for (int y = minR; y <= maxR; ++y) {
        std::vector<IRect> spans;
        for (int x = minC; x <= maxC; ++x) {
            if (!grid[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(x)])
                continue;
            int start = x;
            while (x + 1 <= maxC &&
                   grid[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(x + 1)])
                ++x;
            spans.push_back({start * TILE, y * TILE, (x - start + 1) * TILE, TILE});
        }
        std::vector<IRect> next;
        for (IRect s : spans) {
            // A span continues one from the row above only when both its start and width match;
            // otherwise it starts a new rect.
            auto it = std::find_if(open.begin(), open.end(), [&](const IRect& o) { return o.x == s.x && o.w == s.w; });
            if (it != open.end()) {
                it->h += TILE;
                next.push_back(*it);
                open.erase(it);
            } else {
                next.push_back(s);
            }
        }
        // What is left in open found no match in this row, so those rects are finished.
        out.insert(out.end(), open.begin(), open.end());
        open = std::move(next);
    }
    out.insert(out.end(), open.begin(), open.end());
    if (out.size() > 4 * maxRects) {
        // Too scattered for pairwise merging: one span per tile row.
        std::vector<IRect> rowsOnly;
        for (const IRect& r : out) {
            // Tall rects are cut back into tile rows first, so each band joins the others of its
            // row and at most one rect per row remains, gaps included.
            for (int y = r.y; y < r.bottom(); y += TILE) {
                IRect band{r.x, y, r.w, TILE};
                auto it = std::find_if(rowsOnly.begin(), rowsOnly.end(), [&](const IRect& o) { return o.y == y; });
                if (it == rowsOnly.end())
                    rowsOnly.push_back(band);
                else
                    *it = it->united(band);
            }
        }
        out = std::move(rowsOnly);
    }
    // Tiles at the edge can reach past the screen: with a width of 100 the last column ends at 128
    // and is cut back to 100.
    for (IRect& r : out) r = r.intersected(screen);
    mergeDownTo(out, maxRects);
    return out;
}

}  // namespace

std::vector<IRect> simplifyRegion(const std::vector<IRect>& rects, int width, int height, std::size_t maxRects) {
    // One pass first, without copying: a crowd whose rects add up to more than their bounding
    // box (everything moving) is one pass over the box.
    const IRect screen{0, 0, width, height};
    IRect box;
    std::int64_t sum = 0;
    std::size_t count = 0;
    for (const IRect& q : rects) {
        const IRect c = q.intersected(screen);
        if (c.empty()) continue;
        ++count;
        box = box.united(c);
        // Overlaps count more than once here, so the sum can exceed the box even where parts of
        // the box are unchanged.
        sum += c.area();
    }
    if (count == 0) return {};
    if (count > EXACT_LIMIT && sum >= box.area()) return {box};
    std::vector<IRect> rs;
    rs.reserve(count);
    for (const IRect& q : rects) {
        IRect c = q.intersected(screen);
        if (!c.empty()) rs.push_back(c);
    }
    if (rs.size() > EXACT_LIMIT) return viaTiles(rs, width, height, maxRects);
    mergeOverlapping(rs);
    mergeDownTo(rs, maxRects);
    return rs;
}

}  // namespace rt

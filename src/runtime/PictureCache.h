#pragma once
// What the stage renderers share about their picture caches: which objects draw a picture of
// their own, the keys under which equal content shares one picture, and which parts of a frame
// differ from the last one.
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/ContentHash.h"
#include "runtime/DirtyRegion.h"
#include "runtime/DisplayObject.h"
#include "runtime/Geometry.h"

namespace rt {

class BitmapData;

namespace pictures {

// Group: a container with filters, drawn with its whole subtree as one picture.
enum class Kind : std::uint8_t { Container, Shape, Sprite, Text, Bitmap, Other, Group };

constexpr double SCALE_STEPS = 4096.0;  // scale/rotation precision of the cache key
inline std::int64_t quantise(double v) { return std::llround(v * SCALE_STEPS); }

// Identical content at an identical scale and rotation shares one picture (a crowd of equal
// shapes costs one image).
struct StoreKey {
    std::uint64_t content = 0;
    std::int64_t a = 0, b = 0, c = 0, d = 0;
    std::int64_t tx = 0, ty = 0;  // only for pictures cut to the output
    bool operator==(const StoreKey&) const = default;
};
struct StoreKeyHash {
    std::size_t operator()(const StoreKey& k) const {
        Hasher h;
        for (std::int64_t v : {k.a, k.b, k.c, k.d, k.tx, k.ty}) h.add(static_cast<std::uint64_t>(v));
        return static_cast<std::size_t>(h.value() ^ k.content);
    }
};

// Bitmaps drawn in a frame and the version drawn: pixels changed in place reach no stage
// revision, so they are checked on their own.
using SeenBitmaps = std::vector<std::pair<std::shared_ptr<BitmapData>, std::uint64_t>>;

bool finite(const Matrix& m);
// Whole-pixel cover of a rect, with room around it; far-off coordinates are pinned so the
// arithmetic stays in range (anything that large is cut to the output anyway).
IRect pixelCover(const Rect& b, int pad);
Kind classify(const DisplayObject& obj);
inline bool isContainer(Kind k) { return k == Kind::Container || k == Kind::Sprite; }
inline Matrix linearPart(const Matrix& m) { return {m.a, m.b, m.c, m.d, 0, 0}; }
// Own content only (children excluded).
bool hasOwnContent(const DisplayObject& obj, Kind kind);
// Extra pixels around vector art for antialiasing.
inline int antialiasPad(Kind kind) { return kind == Kind::Text ? 0 : 1; }
Rect localBounds(const DisplayObject& obj, Kind kind);
// What changes whenever the picture would: the content version, or for a group a signature of
// its whole subtree. Bitmaps met on the way are added to `seen`.
std::uint64_t stampOf(const DisplayObject& obj, Kind kind, SeenBitmaps& seen);
// Equal for equal content whatever the object, so that equal objects share a picture.
std::uint64_t contentHashOf(const DisplayObject& obj, Kind kind, std::uint64_t stamp);

// Entries by object id, open addressing on the id itself: objects made one after another sit
// side by side, which keeps the per-frame walk over a crowd in cache.
template <class Entry>
class EntryTable {
public:
    EntryTable() { cells_.resize(1024); }

    Entry& findOrAdd(std::uint64_t id, bool& added) {
        std::size_t mask = cells_.size() - 1;
        for (std::size_t i = id & mask;; i = (i + 1) & mask) {
            Cell& c = cells_[i];
            if (!c.entry) {
                if ((count_ + 1) * 2 > cells_.size()) {
                    grow(cells_.size() * 2);
                    return findOrAdd(id, added);
                }
                c.id = id;
                c.entry = std::make_unique<Entry>();
                ++count_;
                added = true;
                return *c.entry;
            }
            if (c.id == id) {
                added = false;
                return *c.entry;
            }
        }
    }

    // The entry of `id` if it has one; never adds.
    [[nodiscard]] const Entry* peek(std::uint64_t id) const {
        std::size_t mask = cells_.size() - 1;
        for (std::size_t i = id & mask;; i = (i + 1) & mask) {
            const Cell& c = cells_[i];
            if (!c.entry) return nullptr;
            if (c.id == id) return c.entry.get();
        }
    }

    template <class Pred>
    void eraseIf(Pred pred) {
        std::vector<Cell> old;
        old.swap(cells_);
        cells_.resize(old.size());
        count_ = 0;
        for (Cell& c : old)
            if (c.entry && !pred(*c.entry)) insert(std::move(c));
    }

    void clear() {
        for (Cell& c : cells_) c.entry.reset();
        count_ = 0;
    }

private:
    struct Cell {
        std::uint64_t id = 0;
        std::unique_ptr<Entry> entry;
    };
    void insert(Cell&& cell) {
        std::size_t mask = cells_.size() - 1;
        std::size_t i = cell.id & mask;
        while (cells_[i].entry) i = (i + 1) & mask;
        cells_[i] = std::move(cell);
        ++count_;
    }
    void grow(std::size_t size) {
        std::vector<Cell> old;
        old.swap(cells_);
        cells_.resize(size);
        count_ = 0;
        for (Cell& c : old)
            if (c.entry) insert(std::move(c));
    }
    std::vector<Cell> cells_;
    std::size_t count_ = 0;
};

// Where a picture of the frame was drawn last frame.
struct Shown {
    std::uint64_t frame = 0;  // 0: never, so never "drawn last frame"
    IRect rect;
    std::uint64_t serial = 0;  // the picture's, never reused
    double alpha = 0;
    int order = 0;
};

// Compares each frame's draw list with the last: what appeared, moved, changed or changed
// place in the order is dirty; and it chooses the bottom pictures that, still a while under
// moving ones, are worth composing once into a base that later frames start from.
class FrameDiff {
public:
    explicit FrameDiff(int baseAfter) : baseAfter_(baseAfter) {}

    void begin(std::uint64_t frameNo);
    // The frame's `order`th item, `visible` its part inside the output.
    void note(Shown& s, std::uint64_t serial, const IRect& visible, double alpha, int order);
    // What the last frame drew that this one does not: `shownOf(item)` of each last item.
    template <class Items, class ShownOf>
    void vanished(const Items& last, ShownOf shownOf) {
        if (carriedOver_ == static_cast<int>(last.size())) return;
        for (const auto& item : last)
            if (const Shown& s = shownOf(item); s.frame != frame_) dirty_.push_back(s.rect);
    }
    // After the walk: how many bottom items to compose into a new base (0: none now). The
    // caller reports what it made with setBase.
    int wantedBase(int itemCount);
    void setBase(int count) { baseCount_ = count; }
    [[nodiscard]] int baseCount() const { return baseCount_; }
    void reset() { baseCount_ = steadyLeading_ = steadyFrames_ = 0; }

    [[nodiscard]] std::vector<IRect>& dirty() { return dirty_; }
    [[nodiscard]] int leading() const { return leading_; }

private:
    int baseAfter_;
    std::uint64_t frame_ = 0;
    std::vector<IRect> dirty_;
    int carriedOver_ = 0;  // items of this frame that were drawn in the last one too
    int maxOrder_ = -1;
    int leading_ = 0;  // this frame's first items that are exactly as in the last frame
    bool leadingOpen_ = true;
    int baseCount_ = 0;
    int steadyLeading_ = 0;  // `leading_` of the last frame...
    int steadyFrames_ = 0;   // ...and for how many frames in a row it has been that
};

}  // namespace pictures
}  // namespace rt

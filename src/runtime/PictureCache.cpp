/*
 * Gives each display object a picture kind, a pixel area and two keys, then finds which parts of
 * the output differ between frames. A stamp tells whether one object changed since it was last
 * looked at; the content hash built with it lets different objects share a picture. Group never
 * comes out of classify, so the caller has to choose it. FrameDiff needs begin, then note for the
 * items from bottom to top, and only then vanished and wantedBase, which read what note recorded.
 */
#include "runtime/PictureCache.h"

#include <algorithm>

#include "runtime/Bitmap.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"

namespace rt::pictures {

namespace {

// The root's alpha, transform and filters are left out: the first two only place the finished
// picture, and contentHashOf adds the filters itself.
void hashSubtree(Hasher& h, const DisplayObject& obj, bool root, SeenBitmaps& seen) {
    h.add(obj.id());
    h.add(obj.contentVersion());
    h.add(obj.visible());
    if (!root) {
        h.add(obj.alpha());
        h.add(obj.transform());
        hashFilters(h, obj.filters());
    }
    if (const auto* bmp = dynamic_cast<const Bitmap*>(&obj); bmp && bmp->bitmapData()) {
        h.add(bmp->bitmapData()->version());
        seen.emplace_back(bmp->bitmapData(), bmp->bitmapData()->version());
    }
    if (const auto* c = dynamic_cast<const DisplayObjectContainer*>(&obj)) {
        // The count keeps nesting apart: without it, a container A holding B and an empty A
        // followed by its sibling B would feed the same sequence.
        h.add(std::uint64_t{c->children().size()});
        for (const auto& ch : c->children()) hashSubtree(h, *ch, false, seen);
    }
}

}  // namespace

bool finite(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Edges round outwards so partly covered pixels count: x from 2.3 to 5.1 with pad 1 becomes 2 to
// 6, then left 1 and width 6. Pinning comes before the casts because converting an out-of-range
// double to int is undefined.
IRect pixelCover(const Rect& b, int pad) {
    constexpr double LIMIT = 1 << 28;
    const double l = std::clamp(std::floor(b.x), -LIMIT, LIMIT), t = std::clamp(std::floor(b.y), -LIMIT, LIMIT);
    const double r = std::clamp(std::ceil(b.right()), -LIMIT, LIMIT);
    const double bt = std::clamp(std::ceil(b.bottom()), -LIMIT, LIMIT);
    return {static_cast<int>(l) - pad, static_cast<int>(t) - pad, static_cast<int>(r - l) + 2 * pad,
            static_cast<int>(bt - t) + 2 * pad};
}

// Sprite is tested ahead of the general container, so an object that is both keeps its own
// graphics in play.
Kind classify(const DisplayObject& obj) {
    if (dynamic_cast<const Shape*>(&obj)) return Kind::Shape;
    if (dynamic_cast<const TextField*>(&obj)) return Kind::Text;
    if (dynamic_cast<const Bitmap*>(&obj)) return Kind::Bitmap;
    if (dynamic_cast<const Sprite*>(&obj)) return Kind::Sprite;
    if (dynamic_cast<const DisplayObjectContainer*>(&obj)) return Kind::Container;
    return Kind::Other;
}

bool hasOwnContent(const DisplayObject& obj, Kind kind) {
    switch (kind) {
    case Kind::Shape: return !static_cast<const Shape&>(obj).graphics().empty();
    case Kind::Sprite: return !static_cast<const Sprite&>(obj).graphics().empty();
    case Kind::Text: {
        const auto& runs = static_cast<const TextField&>(obj).runs();
        return std::any_of(runs.begin(), runs.end(), [](const TextRun& r) { return !r.text.empty(); });
    }
    case Kind::Bitmap: return static_cast<const Bitmap&>(obj).bitmapData() != nullptr;
    default: return false;
    }
}

Rect localBounds(const DisplayObject& obj, Kind kind) {
    if (kind == Kind::Group) return obj.getBounds(&obj);
    if (kind == Kind::Text) {
        const auto& t = static_cast<const TextField&>(obj);
        return {0, 0, t.boxWidth(), t.boxHeight()};
    }
    return obj.contentBounds();
}

std::uint64_t stampOf(const DisplayObject& obj, Kind kind, SeenBitmaps& seen) {
    if (kind == Kind::Group) {
        Hasher h;
        hashSubtree(h, obj, true, seen);
        return h.value();
    }
    if (kind == Kind::Bitmap) {
        const auto& data = static_cast<const Bitmap&>(obj).bitmapData();
        Hasher h;
        h.add(obj.contentVersion());
        // The address catches a switch to other bitmap data, the version catches pixels changed in
        // place.
        h.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data.get())));
        h.add(data ? data->version() : 0);
        return h.value();
    }
    return obj.contentVersion();
}

std::uint64_t contentHashOf(const DisplayObject& obj, Kind kind, std::uint64_t stamp) {
    Hasher h;
    h.add(static_cast<std::uint64_t>(kind));
    switch (kind) {
    case Kind::Shape: hashCommands(h, static_cast<const Shape&>(obj).graphics()); break;
    case Kind::Sprite: hashCommands(h, static_cast<const Sprite&>(obj).graphics()); break;
    case Kind::Text: {
        const auto& t = static_cast<const TextField&>(obj);
        h.add(t.boxWidth());
        h.add(t.boxHeight());
        h.add(t.wordWrap());
        h.add(t.multiline());
        hashFormat(h, t.defaultTextFormat());
        for (const auto& run : t.runs()) {
            h.add(run.text);
            hashFormat(h, run.format);
        }
        break;
    }
    case Kind::Bitmap:
        h.add(stamp);
        h.add(static_cast<const Bitmap&>(obj).smoothing());
        break;
    default:
        // The id ties these pictures to one object, so two groups that look alike do not share.
        h.add(obj.id());
        h.add(stamp);
        break;
    }
    hashFilters(h, obj.filters());
    return h.value();
}

void FrameDiff::begin(std::uint64_t frameNo) {
    frame_ = frameNo;
    dirty_.clear();
    carriedOver_ = 0;
    maxOrder_ = -1;
    leading_ = 0;
    leadingOpen_ = true;
}

// Reads the previous frame's values from `s` before overwriting them, so call it once per item and
// frame.
void FrameDiff::note(Shown& s, std::uint64_t serial, const IRect& visible, double alpha, int order) {
    bool same = false;  // exactly as last frame, in the same place of the order
    if (s.frame != 0 && s.frame + 1 == frame_) {
        ++carriedOver_;
        if (s.serial != serial || s.rect != visible || s.alpha != alpha) {
            // The old place must be repainted too, to uncover what lay beneath.
            dirty_.push_back(s.rect);
            dirty_.push_back(visible);
        } else {
            same = s.order == order;
            // An item already noted used to lie above this one and now lies below it. If A, B, C
            // becomes C, A, B, C raises maxOrder_ to 2, and A (0) and B (1) are marked; C needs no
            // mark, since any overlap lies inside theirs.
            if (s.order < maxOrder_) dirty_.push_back(visible);
        }
        maxOrder_ = std::max(maxOrder_, s.order);
    } else {
        dirty_.push_back(visible);
    }
    if (leadingOpen_) {
        if (same)
            ++leading_;
        else
            leadingOpen_ = false;
    }
    s.frame = frame_;
    s.serial = serial;
    s.rect = visible;
    s.alpha = alpha;
    s.order = order;
}

// Call once per frame, as each call advances the steady count. With baseAfter_ 3, a leading run
// that becomes 5 and stays there counts 0, 1, 2, 3, so the fourth frame asks for a base of 5,
// provided more than 5 items are drawn.
int FrameDiff::wantedBase(int itemCount) {
    steadyFrames_ = leading_ == steadyLeading_ ? steadyFrames_ + 1 : 0;
    steadyLeading_ = leading_;
    // A change inside the base makes it stale; a longer leading run leaves it in use.
    if (baseCount_ > 0 && leading_ < baseCount_) baseCount_ = 0;
    const bool moving = leading_ < itemCount;
    return baseCount_ == 0 && leading_ > 0 && moving && steadyFrames_ >= baseAfter_ ? leading_ : 0;
}

}  // namespace rt::pictures

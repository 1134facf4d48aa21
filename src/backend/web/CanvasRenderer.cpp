/*
 * Draws the stage's display tree from cached pictures held on the page's side, repainting just the
 * parts of the canvas that changed. For each frame, prepare walks the tree and emit finds or
 * rasterises a picture per drawn object, a filtered container counting as one. The resulting
 * back-to-front list is compared with the previous one to get the region to redraw. render sends
 * that region's pictures to the page, while snapshot and screenshot send the full list. Slots
 * remember what an object was drawn from and the store shares pictures by content; a size change
 * drops both, since the scale is baked into the pixels.
 */
#include "backend/web/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

#include "backend/web/CanvasTextEngine.h"
#include "backend/web/PageCalls.h"
#include "runtime/Bitmap.h"
#include "runtime/PathTracer.h"
#include "runtime/PictureCache.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/StageDrawer.h"
#include "runtime/TextField.h"

namespace backend {

namespace {

using rt::IRect;
using namespace rt::pictures;

// Pictures larger than this many pixels are cut to the visible part of the canvas.
constexpr std::int64_t MAX_RASTER_PIXELS = 4096LL * 4096LL;
// Counted in frameNo, which stands still while prepare finds nothing to do, so an idle stage does
// not age its pictures.
constexpr std::uint64_t EVICT_AFTER = 8;
// Eviction waits for a frame number divisible by this: a picture last used in frame 23 goes at
// frame 32, one last used in frame 24 stays until frame 64.
constexpr std::uint64_t SWEEP_EVERY = 32;
// Blur and distance are capped so that a wild value cannot ask for a giant picture.
constexpr double MAX_BLUR = 255, MAX_DISTANCE = 1000;
// The bottom pictures that keep still this many frames in a row, under others that move, are
// composed once into a page-sized base that later frames start from.
constexpr int BASE_AFTER = 8;

// One picture on the page's side, and where its top-left sits relative to the object's origin.
struct Raster {
    // 0 means the page gave no picture, so there is nothing to free.
    int id = 0;
    std::uint64_t serial = 0;  // never reused, unlike the page's ids
    // All in canvas pixels. ox and oy are often negative, as padding and content reach left of and
    // above the origin.
    int ox = 0, oy = 0, w = 0, h = 0;
    std::uint64_t lastUse = 0;
    StoreKey key;
    Raster() = default;
    // Copying is barred because the destructor frees the page's picture; sharing goes through
    // RasterPtr.
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;
    ~Raster() {
        if (id) pw_raster_free(id);
    }
};
using RasterPtr = std::shared_ptr<Raster>;

// One object's picture together with the inputs it was made from, which emit compares to decide
// whether it can be used again.
struct Slot {
    bool valid = false;
    std::uint64_t stamp = 0;
    std::uint64_t contentHash = 0;
    // The linear part of the object's matrix. The translation is left out, so an object that only
    // moves keeps its picture.
    double la = 0, lb = 0, lc = 0, ld = 0;
    // A cut picture holds just the part that was on the canvas, so it fits no other position than
    // cutX, cutY.
    bool cut = false;
    long cutX = 0, cutY = 0;
    rt::FilterList filters;
    RasterPtr raster;
    Shown shown;  // what the last frame drew of it
};

// What is remembered of one display object between frames. A container with filters draws through
// group, anything else through content.
struct Entry {
    Kind kind = Kind::Other;
    std::uint64_t lastSeen = 0;
    Slot content;
    std::unique_ptr<Slot> group;
};

// The parameters glow and drop shadow share; a glow is a shadow at distance 0.
struct Spread {
    // Blur and offset are in canvas pixels here, already scaled.
    std::uint32_t color;
    double alpha, blurX, blurY, strength, dx, dy;
    bool inner, knockout;
};

// NaN and both infinities give 0, not the cap; negative values give 0 too.
double capped(double v, double cap) { return std::isfinite(v) ? std::clamp(v, 0.0, cap) : 0; }

// Limits are applied before scaling. A shadow with distance 4 and angle 90 at scale 1.5 gets dx 0
// and dy 6. The filter must be a glow or a drop shadow, as std::get throws on anything else.
Spread spreadOf(const rt::Filter& f, double scale) {
    if (const auto* g = std::get_if<rt::GlowFilter>(&f))
        return {g->color, capped(g->alpha, 1), capped(g->blurX, MAX_BLUR) * scale, capped(g->blurY, MAX_BLUR) * scale,
                capped(g->strength, 255), 0, 0, g->inner, g->knockout};
    const auto& s = std::get<rt::DropShadowFilter>(f);
    const double a = std::isfinite(s.angle) ? s.angle * std::numbers::pi / 180.0 : 0;
    const double d = capped(s.distance, MAX_DISTANCE) * scale;
    return {s.color, capped(s.alpha, 1), capped(s.blurX, MAX_BLUR) * scale, capped(s.blurY, MAX_BLUR) * scale,
            capped(s.strength, 255), std::cos(a) * d, std::sin(a) * d, s.inner, s.knockout};
}

// Extra pixels needed on each side. The filters run one after another, each spreading the result
// of the one before, so their reaches add up: at scale 2 a glow with blur 6 and a shadow with blur
// 4, distance 5 and angle 0 need 12 + 8 + 10, plus 2, which is 32.
int filterPadding(const rt::FilterList& filters, double scale) {
    double pad = 0;
    for (const rt::Filter& f : filters) {
        const Spread s = spreadOf(f, scale);
        // An inner effect stays within the shape and needs no room.
        if (s.inner) continue;
        pad += std::max(s.blurX, s.blurY) + std::max(std::abs(s.dx), std::abs(s.dy));
    }
    return static_cast<int>(std::ceil(pad)) + (filters.empty() ? 0 : 2);
}

// Vector commands as the page's painter reads them (web_canvas.js).
class OpWriter : public rt::PathSink {
public:
    // Appends to the caller's vector, which must outlive the writer. onePixel is the thinnest
    // stroke, in local units.
    OpWriter(std::vector<double>& ops, double onePixel) : ops_(ops), onePixel_(onePixel) {}

    void fill(const rt::PathOps& path, const rt::FillStyle& f) override {
        replay(path);
        if (!f.gradient) {
            ops_.insert(ops_.end(), {5, double(f.color & 0xFFFFFF), f.alpha});
            return;
        }
        const rt::GradientFill& g = f.grad;
        // The shortest of the three lists counts, so lists of unequal length are not read past
        // their end.
        const std::size_t n = std::min({g.colors.size(), g.alphas.size(), g.ratios.size()});
        // A gradient record is the code 6, the type, n, then n triples and six matrix values: 15
        // numbers for two stops. The page needs n to find the end of it.
        ops_.insert(ops_.end(), {6, g.type == rt::GradientType::Radial ? 1.0 : 0.0, double(n)});
        for (std::size_t i = 0; i < n; ++i)
            ops_.insert(ops_.end(), {double(g.colors[i] & 0xFFFFFF), std::clamp(g.alphas[i], 0.0, 1.0),
                                     std::clamp(g.ratios[i], 0.0, 255.0)});
        const rt::Matrix& m = g.matrix;
        ops_.insert(ops_.end(), {m.a, m.b, m.c, m.d, m.tx, m.ty});
    }
    void stroke(const rt::PathOps& path, const rt::gfx::LineStyle& style) override {
        replay(path);
        // Thickness 0 becomes one device pixel wide, whatever the scale.
        ops_.insert(ops_.end(), {7, std::max(style.thickness, onePixel_), double(style.color & 0xFFFFFF),
                                 std::clamp(style.alpha, 0.0, 1.0)});
    }

private:
    // 0 begin, then 1 move, 2 line, 3 cubic, 4 close as the page numbers them.
    void replay(const rt::PathOps& path) {
        ops_.push_back(0);
        for (const rt::PathOp& o : path) {
            // The page's numbers are the enum's values shifted by one, so the order of PathOp's
            // kinds is part of the format.
            ops_.push_back(static_cast<double>(o.kind) + 1);
            const int n = o.kind == rt::PathOp::Cubic ? 6 : o.kind == rt::PathOp::Close ? 0 : 2;
            for (int i = 0; i < n; ++i) ops_.push_back(o.p[i]);
        }
    }

    std::vector<double>& ops_;
    double onePixel_;
};

// One device pixel in local units under the linear part of m (0 is a hairline of one pixel).
double onePixelUnder(const rt::Matrix& m) {
    // For a plain scale of 2 the determinant is 4 and the result is 2 / 4 = 0.5 local units. A
    // matrix that cannot be inverted falls back to 1.
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det)) return 1;
    // The inverse applied to the device vector (1, 0).
    return std::hypot(m.d / det, -m.b / det);
}

// Most objects have none: the common case without a call.
bool sameFilters(const rt::FilterList& a, const rt::FilterList& b) { return (a.empty() && b.empty()) || a == b; }

// One picture of a frame's draw list.
struct Item {
    // Points into the entry table, so entries must keep their address while a walk adds new ones,
    // and the lists must be emptied before the table is.
    Slot* slot;
    int id;
    IRect rect;  // in the canvas, maybe partly outside it
    double alpha;
};

}  // namespace

struct CanvasRenderer::Impl {
    bool offscreen = false;
    int width = 1, height = 1;
    double sx = 1, sy = 1;
    std::uint64_t lastRevision = 0;
    // Starts true so that the first setSize does its work even for a 1 x 1 canvas, which equals
    // the initial size.
    bool fullRedraw = true;
    std::uint64_t frameNo = 1;
    int rasterised = 0, composited = 0;
    EntryTable<Entry> entries;
    // Keyed by content and scale rather than by object, so equal objects share one picture.
    std::unordered_map<StoreKey, RasterPtr, StoreKeyHash> store;
    std::vector<Item> items, lastItems;  // back to front
    FrameDiff diff{BASE_AFTER};
    std::vector<IRect> region;   // what this frame redraws; empty: nothing
    std::vector<double> list;    // the pictures for the page: [id, x, y, alpha]*
    std::vector<double> clip;    // the region for the page: [x, y, w, h]*, none for all of it
    bool fromBase = false;
    std::uint64_t nextSerial = 1;
    std::vector<double> ops;
    // The bitmaps met in the last walk with the version each had then; prepare compares them to
    // notice changed pixels.
    SeenBitmaps shownPictures, nextPictures;

    void setSize(int w, int h) {
        w = std::max(1, w);
        h = std::max(1, h);
        // A pending full redraw gets past this check, which lets a caller drop every picture
        // without changing the size.
        if (w == width && h == height && !fullRedraw) return;
        width = w;
        height = h;
        sx = width / static_cast<double>(rt::Stage::WIDTH);
        sy = height / static_cast<double>(rt::Stage::HEIGHT);
        // The items go before the entries whose slots they point to.
        lastItems.clear();
        items.clear();
        entries.clear();
        store.clear();
        shownPictures.clear();
        diff.reset();
        fullRedraw = true;
    }

    // Filters take one scale for both axes, the mean: with sx 2 and sy 1 a blur of 10 becomes 15.
    [[nodiscard]] double filterScale() const { return (sx + sy) / 2; }

    Entry& entryFor(const rt::DisplayObject& obj) {
        bool added = false;
        Entry& e = entries.findOrAdd(obj.id(), added);
        // Classified once per object id; later frames rely on the kind staying the same.
        if (added) e.kind = classify(obj);
        return e;
    }

    // Own content only, in local coordinates under m (the picture's pixel space).
    void drawOwnContent(int id, const rt::DisplayObject& obj, Kind kind, const rt::Matrix& m) {
        switch (kind) {
        case Kind::Shape:
        case Kind::Sprite: {
            const rt::Graphics& g = kind == Kind::Shape ? static_cast<const rt::Shape&>(obj).graphics()
                                                        : static_cast<const rt::Sprite&>(obj).graphics();
            // One buffer serves all vector content, and is handed to the page before the next
            // object refills it.
            ops.clear();
            OpWriter writer(ops, onePixelUnder(m));
            rt::tracePaths(g, writer);
            if (!ops.empty())
                pw_raster_paint(id, ops.data(), static_cast<int>(ops.size()), m.a, m.b, m.c, m.d, m.tx, m.ty);
            break;
        }
        case Kind::Text: {
            const auto& t = static_cast<const rt::TextField&>(obj);
            const int layout = CanvasTextEngine::shared().layoutOf(t);
            pw_raster_text(id, layout, t.boxWidth(), t.boxHeight(), m.a, m.b, m.c, m.d, m.tx, m.ty);
            break;
        }
        case Kind::Bitmap: {
            const auto& bmp = static_cast<const rt::Bitmap&>(obj);
            const auto& data = bmp.bitmapData();
            // A bitmap without pixels leaves the picture as it is.
            if (!data || data->width() <= 0 || data->height() <= 0) break;
            pw_raster_bitmap(id, data->pixels().data(), data->width(), data->height(), bmp.smoothing() ? 1 : 0, m.a,
                             m.b, m.c, m.d, m.tx, m.ty);
            break;
        }
        default: break;
        }
    }

    // A subtree under m into one picture; filtered descendants become pictures of their own.
    void drawTree(int id, const rt::DisplayObject& obj, const rt::Matrix& m, double alpha, bool root) {
        // The root was already tested by the caller, and its own alpha is applied when the
        // finished picture is composited.
        if (!root && (!obj.visible() || alpha <= 0)) return;
        const Kind kind = classify(obj);
        // The root's filters are left to rasterise, which called us; handling them here would
        // recurse without end.
        if (!root && !obj.filters().empty()) {
            const Kind k = isContainer(kind) ? Kind::Group : kind;
            if (k != Kind::Group && !hasOwnContent(obj, k)) return;
            // No cut: a nested picture is made whole even when the group around it is cut.
            std::optional<IRect> none;
            RasterPtr r = rasterise(obj, k, linearPart(m), none);
            if (!r) return;
            // Placed on whole pixels, as emit does. The nested picture is not in the store and is
            // freed on return, so it is made anew whenever the group is.
            pw_raster_draw(id, r->id, static_cast<double>(std::lround(m.tx) + r->ox),
                           static_cast<double>(std::lround(m.ty) + r->oy), alpha);
            return;
        }
        if (hasOwnContent(obj, kind)) {
            // The alpha is set back to 1 afterwards, as it would otherwise carry over to whatever
            // is drawn next into this picture.
            pw_raster_alpha(id, alpha);
            drawOwnContent(id, obj, kind, m);
            pw_raster_alpha(id, 1);
        }
        if (const auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(&obj))
            for (const auto& ch : c->children()) drawTree(id, *ch, m * ch->transform(), alpha * ch->alpha(), false);
    }

    // Makes a new picture of obj with its filters applied, or returns null when it has no area or
    // the page gives no picture. The caller's cut, if set, limits it to that rectangle relative to
    // the object's origin.
    RasterPtr rasterise(const rt::DisplayObject& obj, Kind kind, const rt::Matrix& l, std::optional<IRect>& cut) {
        const rt::FilterList& filters = obj.filters();
        const int pad = antialiasPad(kind) + filterPadding(filters, filterScale());
        const rt::Rect b = l.apply(localBounds(obj, kind));
        if (b.empty()) return nullptr;
        IRect px = pixelCover(b, pad);
        if (cut) px = px.intersected(*cut);
        if (px.empty()) return nullptr;
        auto r = std::make_shared<Raster>();
        r->ox = px.x;
        r->oy = px.y;
        r->w = px.w;
        r->h = px.h;
        r->id = pw_raster_new(px.w, px.h);
        r->serial = nextSerial++;
        if (!r->id) return nullptr;
        rt::Matrix m = l;
        // Moves the top-left of px to the picture's corner: with px.x at -6 the object's origin
        // lands on pixel column 6.
        m.tx = -px.x;
        m.ty = -px.y;
        if (kind == Kind::Group)
            drawTree(r->id, obj, m, 1.0, true);
        else
            drawOwnContent(r->id, obj, kind, m);
        // Order matters, since each filter works on the picture the previous one left.
        for (const rt::Filter& f : filters) {
            const Spread s = spreadOf(f, filterScale());
            pw_raster_filter(r->id, std::holds_alternative<rt::GlowFilter>(f) ? 0 : 1, s.color & 0xFFFFFF, s.alpha,
                             s.blurX, s.blurY, s.strength, s.dx, s.dy, s.inner ? 1 : 0, s.knockout ? 1 : 0);
        }
        ++rasterised;
        return r;
    }

    // Adds obj's picture to the frame's list, using the slot's own, one from the store or a new
    // one, in that order.
    void emit(Slot& slot, const rt::DisplayObject& obj, Kind kind, const rt::Matrix& m, double alpha) {
        // Keeps the rounded position, and the sums built on it, within the range of int.
        if (std::abs(m.tx) > 1e8 || std::abs(m.ty) > 1e8) return;
        const std::uint64_t stamp = stampOf(obj, kind, nextPictures);
        const long tx = std::lround(m.tx), ty = std::lround(m.ty);
        // The position is compared for cut pictures alone; an uncut one is valid wherever the
        // object moves.
        const bool hit = slot.valid && slot.stamp == stamp && slot.la == m.a && slot.lb == m.b && slot.lc == m.c &&
                         slot.ld == m.d && sameFilters(slot.filters, obj.filters()) &&
                         (!slot.cut || (slot.cutX == tx && slot.cutY == ty));
        if (!hit) {
            // When just the scale or rotation changed, the old content hash still holds and need
            // not be computed again.
            if (!slot.valid || slot.stamp != stamp || !sameFilters(slot.filters, obj.filters()))
                slot.contentHash = contentHashOf(obj, kind, stamp);
            const rt::Matrix l = linearPart(m);
            const int pad = antialiasPad(kind) + filterPadding(obj.filters(), filterScale());
            const rt::Rect b = l.apply(localBounds(obj, kind));
            if (b.empty()) {
                slot.valid = false;
                return;
            }
            const IRect px = pixelCover(b, pad);
            // The canvas as seen from the object's origin: at tx 100, ty 40 it starts at -100,
            // -40.
            const IRect screenLocal{-static_cast<int>(tx), -static_cast<int>(ty), width, height};
            // Nothing is rasterised for an object wholly off the canvas. The slot is marked
            // invalid, so it is looked at again next frame.
            if (px.intersected(screenLocal).empty()) {
                slot.valid = false;
                return;
            }
            std::optional<IRect> cut;
            if (px.area() > MAX_RASTER_PIXELS) cut = screenLocal;
            // The position joins the key for cut pictures alone; as 0 it lets uncut ones be shared
            // between positions.
            const StoreKey key{slot.contentHash, quantise(m.a), quantise(m.b), quantise(m.c),
                               quantise(m.d),    cut ? tx : 0,  cut ? ty : 0};
            RasterPtr r;
            if (auto found = store.find(key); found != store.end()) {
                r = found->second;
            } else {
                r = rasterise(obj, kind, l, cut);
                if (!r) {
                    slot.valid = false;
                    return;
                }
                r->key = key;
                store.emplace(key, r);
            }
            slot.valid = true;
            slot.stamp = stamp;
            slot.la = m.a;
            slot.lb = m.b;
            slot.lc = m.c;
            slot.ld = m.d;
            slot.cut = cut.has_value();
            slot.cutX = tx;
            slot.cutY = ty;
            slot.filters = obj.filters();
            slot.raster = std::move(r);
        }
        Raster& r = *slot.raster;
        // Marked before the visibility test, so a picture that is reused off the canvas is not
        // evicted from the store.
        r.lastUse = frameNo;
        const IRect rect{static_cast<int>(tx) + r.ox, static_cast<int>(ty) + r.oy, r.w, r.h};
        const IRect visible = rect.intersected(IRect{0, 0, width, height});
        if (visible.empty()) return;
        // Passes the index the item is about to get, so this has to come before the push.
        diff.note(slot.shown, r.serial, visible, alpha, static_cast<int>(items.size()));
        items.push_back({&slot, r.id, rect, alpha});
    }

    // Hidden, fully transparent or non-finite objects end the walk for their whole subtree; their
    // entries are not marked as seen and age towards eviction.
    void walk(const rt::DisplayObject& obj, const rt::Matrix& parent, double alpha) {
        if (!obj.visible()) return;
        const double a = alpha * obj.alpha();
        if (a <= 0) return;
        const rt::Matrix m = parent * obj.transform();
        if (!finite(m)) return;
        Entry& e = entryFor(obj);
        e.lastSeen = frameNo;
        if (isContainer(e.kind) && !obj.filters().empty()) {
            if (!e.group) e.group = std::make_unique<Slot>();
            emit(*e.group, obj, Kind::Group, m, a);
            // The children are inside the group's picture, so they are not walked.
            return;
        }
        if (hasOwnContent(obj, e.kind)) {
            emit(e.content, obj, e.kind, m, a);
            if (e.kind == Kind::Bitmap) {
                const auto& data = static_cast<const rt::Bitmap&>(obj).bitmapData();
                nextPictures.emplace_back(data, data->version());
            }
        }
        if (isContainer(e.kind))
            for (const auto& child : static_cast<const rt::DisplayObjectContainer&>(obj).children()) walk(*child, m, a);
    }

    void sweep() {
        // Entries go first: their slots hold references, and a picture leaves the store only when
        // the store is its last owner.
        entries.eraseIf([this](const Entry& e) { return e.lastSeen + EVICT_AFTER < frameNo; });
        std::erase_if(store, [this](const auto& kv) {
            return kv.second.use_count() == 1 && kv.second->lastUse + EVICT_AFTER < frameNo;
        });
    }

    // Sized once for the whole list, then written in place: no growth check per picture.
    static double* put(double* p, const Item& it) {
        p[0] = it.id;
        p[1] = it.rect.x;
        p[2] = it.rect.y;
        p[3] = it.alpha;
        return p + 4;
    }

    // Brings the draw list up to date and works out what to redraw: the parts of the canvas
    // whose pictures changed, from the base where one is kept. False when nothing changed.
    bool prepare(rt::Stage& stage) {
        const bool touched = std::any_of(shownPictures.begin(), shownPictures.end(),
                                         [](const auto& p) { return p.first->version() != p.second; });
        // Reset before the early return, so a frame without changes reports 0 for both.
        rasterised = composited = 0;
        if (!fullRedraw && !touched && stage.revision() == lastRevision) return false;
        ++frameNo;
        // The previous list is kept for diff.vanished, which looks for pictures that are no longer
        // drawn.
        lastItems.swap(items);
        items.clear();
        nextPictures.clear();
        diff.begin(frameNo);
        walk(stage, rt::Matrix{sx, 0, 0, sy, 0, 0}, 1.0);
        diff.vanished(lastItems, [](const Item& it) -> const Shown& { return it.slot->shown; });
        const IRect all{0, 0, width, height};
        if (fullRedraw) {
            region.assign(1, all);
        } else {
            region = rt::simplifyRegion(diff.dirty(), width, height);
            // Most of the canvas: all of it costs less than clipping to the parts.
            std::int64_t area = 0;
            for (const IRect& r : region) area += r.area();
            // From three quarters on: on an 800 x 600 canvas, 360000 of its 480000 pixels.
            if (area * 4 >= all.area() * 3) region.assign(1, all);
        }
        if (!offscreen) {
            if (const int wanted = diff.wantedBase(static_cast<int>(items.size()))) {
                // The list is only borrowed here to send the base's pictures, and is filled again
                // below.
                list.resize(static_cast<std::size_t>(wanted) * 4);
                double* p = list.data();
                for (int i = 0; i < wanted; ++i) p = put(p, items[static_cast<std::size_t>(i)]);
                pw_base_make(list.data(), wanted);
                diff.setBase(wanted);
            }
        }
        fromBase = !offscreen && diff.baseCount() > 0;
        // The pictures that touch the region, above the base.
        clip.clear();
        const bool whole = region.size() == 1 && region[0] == all;
        if (!whole)
            for (const IRect& r : region) clip.insert(clip.end(), {double(r.x), double(r.y), double(r.w), double(r.h)});
        list.resize(items.size() * 4);
        double* p = list.data();
        // Pictures below this index are already in the base.
        for (std::size_t i = fromBase ? static_cast<std::size_t>(diff.baseCount()) : 0; i < items.size(); ++i) {
            const Item& it = items[i];
            // An unchanged picture is drawn again too when it touches the region, as what lies
            // there is repainted from the back.
            if (whole || std::any_of(region.begin(), region.end(), [&](const IRect& r) { return r.intersects(it.rect); }))
                p = put(p, it);
        }
        // Cut down to the pictures actually written.
        list.resize(static_cast<std::size_t>(p - list.data()));
        composited = region.empty() ? 0 : static_cast<int>(list.size() / 4);
        shownPictures.swap(nextPictures);
        if (frameNo % SWEEP_EVERY == 0) sweep();
        lastRevision = stage.revision();
        fullRedraw = false;
        // A revision can change with nothing to redraw, for instance when an object moves by a
        // fraction that rounds to the same pixel.
        return !region.empty();
    }

    // Every picture of the frame, for a picture of the whole stage.
    void listAll() {
        // Takes neither region nor base into account, so the result does not depend on what the
        // canvas already shows.
        list.resize(items.size() * 4);
        double* p = list.data();
        for (const Item& it : items) p = put(p, it);
    }
};

CanvasRenderer::CanvasRenderer() : impl_(std::make_unique<Impl>()) {
    pw_canvas_init();
    impl_->setSize(pw_canvas_width(), pw_canvas_height());
}

// Draws for snapshots at a fixed size, without setting up or refitting the page's canvas and
// without a base.
CanvasRenderer::CanvasRenderer(int width, int height) : impl_(std::make_unique<Impl>()) {
    impl_->offscreen = true;
    impl_->setSize(width, height);
}

CanvasRenderer::~CanvasRenderer() = default;

// Returns false when nothing was sent to the page and the canvas keeps its last picture.
bool CanvasRenderer::render(rt::Stage& stage) {
    if (!impl_->offscreen && pw_canvas_refit()) {
        // Set before setSize, so that the pictures are dropped even if the refitted canvas has the
        // same size.
        impl_->fullRedraw = true;
        impl_->setSize(pw_canvas_width(), pw_canvas_height());
    }
    if (!impl_->prepare(stage)) return false;
    Impl& i = *impl_;
    pw_compose(i.list.data(), static_cast<int>(i.list.size() / 4), i.fromBase ? 1 : 0, i.clip.data(),
               static_cast<int>(i.clip.size() / 4));
    return true;
}

bool CanvasRenderer::snapshot(rt::Stage& stage, rt::BitmapData& into) {
    if (into.width() <= 0 || into.height() <= 0) return false;
    // Called before fullRedraw is set: at an unchanged size it returns at once and the cached
    // pictures survive.
    impl_->setSize(into.width(), into.height());
    impl_->fullRedraw = true;
    // The return value does not matter, since listAll reads the items and not the region.
    impl_->prepare(stage);
    impl_->listAll();
    pw_snapshot(impl_->list.data(), static_cast<int>(impl_->list.size() / 4), into.width(), into.height(),
                into.mutablePixels().data());
    into.touch();
    return true;
}

bool CanvasRenderer::screenshot(rt::Stage& stage, const std::string& name) {
    impl_->fullRedraw = true;
    impl_->prepare(stage);
    impl_->listAll();
    return pw_file_compose(name.c_str(), impl_->list.data(), static_cast<int>(impl_->list.size() / 4), impl_->width,
                           impl_->height) != 0;
}

// Counts pictures newly made, nested filtered ones included; those found in a slot or the store
// are not counted.
int CanvasRenderer::lastRasterised() const { return impl_->rasterised; }
int CanvasRenderer::lastComposited() const { return impl_->composited; }

void installCanvasStageDrawer() {
    rt::setStageDrawer([](rt::Stage& stage, rt::BitmapData& into) {
        // One offscreen renderer per size: a freeze of the same screen twice reuses its pictures.
        static std::map<std::pair<int, int>, std::unique_ptr<CanvasRenderer>> renderers;
        // The renderers are static, so their pictures last from one call to the next.
        auto& r = renderers[{into.width(), into.height()}];
        if (!r) r = std::make_unique<CanvasRenderer>(into.width(), into.height());
        return r->snapshot(stage, into);
    });
}

}  // namespace backend

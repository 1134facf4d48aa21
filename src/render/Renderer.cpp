#include "render/Renderer.h"

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <variant>

#include "render/BandPool.h"
#include "render/FilterPainter.h"
#include "render/PangoTextEngine.h"
#include "render/VectorPainter.h"
#include "runtime/Bitmap.h"
#include "runtime/PictureCache.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace render {

namespace {

// Rasters larger than this many pixels are cut to the visible part of the output.
constexpr std::int64_t MAX_RASTER_PIXELS = 4096LL * 4096LL;
constexpr std::int64_t LARGE_RASTER_PIXELS = 512LL * 512LL;
// Objects not drawn for this many frames lose their cache entry.
constexpr std::uint64_t EVICT_AFTER = 8;
constexpr std::uint64_t SWEEP_EVERY = 32;
// Frames with at least this many pixels to fill and blend are shared out in bands to the worker
// threads; below it waking them costs more than it saves (a wake-up is some tens of
// microseconds, a million pixels most of a millisecond). A waiting menu's frames stay below it:
// one thread composes them at less cost in all than several would.
constexpr std::int64_t BAND_MIN_PIXELS = 1024LL * 1024LL;
constexpr int BAND_MIN_ROWS = 8;
// Bands are taken in turn by whichever thread is free: a few per thread even out a late wake-up.
constexpr int BANDS_PER_THREAD = 3;
// How long woken workers wait awake for the bands of a frame before they sleep again.
constexpr std::chrono::microseconds WARM_UP{1500};
constexpr std::uint32_t BACKGROUND = 0xFFFFFFFF;  // opaque white
// The bottom items of a picture that keep still this many frames in a row, under others that
// move, are composed once into a frame-sized base that later frames copy from.
constexpr int BASE_AFTER = 8;
// Containers with at least this many children (more than the caches hold) are walked with their
// memory fetched ahead; smaller ones are in cache already.
constexpr std::size_t CROWD = 1024;

using rt::Hasher;
using rt::IRect;
using namespace rt::pictures;

// A pixman view of an ARGB32 image surface's pixels. Pixman works out an image's properties on
// first use and caches them in the image: that first use happens here, on one thread, so that
// band workers only ever read the images they share.
pixman_image_t* pixmanView(cairo_surface_t* surface) {
    pixman_image_t* image = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)),
        cairo_image_surface_get_stride(surface));
    if (!image) return nullptr;
    std::uint32_t scratch = 0;
    pixman_image_t* probe = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &scratch, 4);
    pixman_image_composite32(PIXMAN_OP_OVER, image, nullptr, probe, 0, 0, 0, 0, 0, 0, 1, 1);
    pixman_image_composite32(PIXMAN_OP_OVER, probe, nullptr, image, 0, 0, 0, 0, 0, 0, 0, 0);
    pixman_image_unref(probe);
    return image;
}

// One cached picture: pixels plus where its top-left sits relative to the object's origin.
struct Raster {
    cairo_surface_t* surface = nullptr;
    pixman_image_t* image = nullptr;  // the same pixels, for compositing
    int ox = 0, oy = 0, w = 0, h = 0;
    std::uint64_t serial = 0;
    std::uint64_t lastUse = 0;
    StoreKey key;
    Raster() = default;
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;
    ~Raster() {
        if (image) pixman_image_unref(image);
        if (surface) cairo_surface_destroy(surface);
    }
};
using RasterPtr = std::shared_ptr<Raster>;

// A picture an object contributes to the frame: its own content or, with filters on a
// container, its whole subtree.
struct Slot {
    bool valid = false;
    std::uint64_t stamp = 0;        // content version seen when the raster was chosen
    std::uint64_t contentHash = 0;  // hash of that content
    double la = 0, lb = 0, lc = 0, ld = 0;
    bool cut = false;
    long cutX = 0, cutY = 0;
    rt::FilterList filters;
    RasterPtr raster;
    Shown shown;  // what the last frame drew of it
};

struct Entry {
    Kind kind = Kind::Other;
    std::uint64_t lastSeen = 0;
    Slot content;
    std::unique_ptr<Slot> group;  // only for containers that carry filters
};

struct Item {
    Slot* slot;
    Raster* raster;
    IRect rect;     // image rect in the output
    IRect visible;  // the part inside the output
    double alpha;
};

void prefetchLines(const void* p, std::size_t bytes) {
    const auto* c = static_cast<const char*>(p);
    for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(c + at);
}

// Own content only (children excluded), in local coordinates.
void drawOwnContent(cairo_t* cr, const rt::DisplayObject& obj, Kind kind, PangoTextEngine& text) {
    switch (kind) {
    case Kind::Shape: paintGraphics(cr, static_cast<const rt::Shape&>(obj).graphics()); break;
    case Kind::Sprite: paintGraphics(cr, static_cast<const rt::Sprite&>(obj).graphics()); break;
    case Kind::Text: text.draw(cr, static_cast<const rt::TextField&>(obj)); break;
    case Kind::Bitmap: {
        const auto& bmp = static_cast<const rt::Bitmap&>(obj);
        const auto& data = bmp.bitmapData();
        if (!data || data->width() <= 0 || data->height() <= 0) break;
        // Cairo only reads through this view; BitmapData stays the owner.
        auto* px = const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(data->pixels().data()));
        cairo_surface_t* src = cairo_image_surface_create_for_data(px, CAIRO_FORMAT_ARGB32, data->width(),
                                                                   data->height(), data->width() * 4);
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), bmp.smoothing() ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0, 0, data->width(), data->height());
        cairo_fill(cr);
        cairo_surface_destroy(src);
        break;
    }
    default: break;
    }
}

}  // namespace

struct Renderer::Impl {
    // The Pango engine of the context drawing now (the one its text is measured and laid out
    // with), taken at each frame: a window's renderer may be made before its session.
    PangoTextEngine* text = nullptr;
    int width = 0, height = 0;
    double sx = 1, sy = 1;
    cairo_surface_t* frame = nullptr;
    pixman_image_t* frameImage = nullptr;
    std::unique_ptr<BandPool> pool;
    std::vector<const Item*> live;      // this frame's items that touch the dirty region
    std::vector<std::int64_t> rowWork;  // per-row change in pixels to compose, from the region's top
    std::vector<int> cuts;              // first row of each band, then the region's bottom
    bool banded = false;                // the last frame was shared out
    std::uint64_t lastRevision = 0;
    bool fullRedraw = true;
    std::uint64_t frameNo = 1;  // slots start at frame 0: never "drawn last frame"
    std::uint64_t nextSerial = 1;
    FrameStats stats;
    std::vector<rt::Rect> changed;
    EntryTable<Entry> entries;
    std::unordered_map<StoreKey, RasterPtr, StoreKeyHash> store;
    std::vector<Item> items;      // this frame's draw list, back to front
    std::vector<Item> lastItems;  // the last frame's
    FrameDiff diff{BASE_AFTER};
    // Pixels changed in place (BitmapData::touch) reach no stage revision: the bitmaps drawn
    // last frame are checked on their own.
    SeenBitmaps shownPictures, nextPictures;
    // The base: the first `diff.baseCount()` items of the draw list composed over the background, the
    // same in each frame since it was made. One frame's worth of memory, made when first wanted.
    cairo_surface_t* base = nullptr;
    bool useBase = false;  // this frame copies from the base

    Impl(int w, int h, int threads) : pool(std::make_unique<BandPool>(threads)) { setSize(w, h); }
    ~Impl() {
        if (base) cairo_surface_destroy(base);
        entries.clear();
        store.clear();
        if (frameImage) pixman_image_unref(frameImage);
        if (frame) cairo_surface_destroy(frame);
    }

    void setSize(int w, int h) {
        width = std::max(1, w);
        height = std::max(1, h);
        sx = width / static_cast<double>(rt::Stage::WIDTH);
        sy = height / static_cast<double>(rt::Stage::HEIGHT);
        setFrame(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        if (base) cairo_surface_destroy(base);
        base = nullptr;
        diff.reset();
        entries.clear();
        store.clear();
        lastItems.clear();
        shownPictures.clear();
        fullRedraw = true;
        lastRevision = 0;
    }

    void setFrame(cairo_surface_t* surface) {
        if (frameImage) pixman_image_unref(frameImage);
        if (frame) cairo_surface_destroy(frame);
        frame = surface;
        frameImage = pixmanView(frame);
    }

    bool drawInto(void* pixels, int stride) {
        cairo_surface_t* surface = pixels
                                       ? cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels),
                                                                             CAIRO_FORMAT_ARGB32, width, height, stride)
                                       : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return false;
        }
        setFrame(surface);
        fullRedraw = true;
        return true;
    }

    [[nodiscard]] double filterScale() const { return (sx + sy) / 2; }

    Entry& entryFor(const rt::DisplayObject& obj) {
        bool added = false;
        Entry& e = entries.findOrAdd(obj.id(), added);
        if (added) e.kind = classify(obj);
        return e;
    }

    // Draws a subtree below `m` (already in the raster's pixel space); filtered descendants
    // become pictures of their own.
    void drawTree(cairo_t* cr, const rt::DisplayObject& obj, const rt::Matrix& m, double alpha, bool root) {
        if (!root && (!obj.visible() || alpha <= 0)) return;
        Kind kind = classify(obj);
        if (!root && !obj.filters().empty()) {
            Kind k = isContainer(kind) ? Kind::Group : kind;
            if (k != Kind::Group && !hasOwnContent(obj, k)) return;
            std::optional<IRect> clip;
            RasterPtr r = rasterise(obj, k, linearPart(m), clip);
            if (!r) return;
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, r->surface, std::lround(m.tx) + r->ox, std::lround(m.ty) + r->oy);
            cairo_paint_with_alpha(cr, alpha);
            cairo_restore(cr);
            return;
        }
        if (hasOwnContent(obj, kind)) {
            cairo_save(cr);
            cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
            cairo_set_matrix(cr, &cm);
            if (alpha < 1) cairo_push_group(cr);
            drawOwnContent(cr, obj, kind, *text);
            if (alpha < 1) {
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, alpha);
            }
            cairo_restore(cr);
        }
        if (const auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(&obj))
            for (const auto& ch : c->children()) drawTree(cr, *ch, m * ch->transform(), alpha * ch->alpha(), false);
    }

    // Rasterises obj's picture under the linear transform l. With `cut` set, only that part
    // (pixel rect relative to the object's origin) is drawn.
    RasterPtr rasterise(const rt::DisplayObject& obj, Kind kind, const rt::Matrix& l, std::optional<IRect>& cut) {
        const rt::FilterList& filters = obj.filters();
        int pad = antialiasPad(kind) + filterPadding(filters, filterScale());
        rt::Rect b = l.apply(localBounds(obj, kind));
        if (b.empty()) return nullptr;
        IRect px = pixelCover(b, pad);
        if (cut) px = px.intersected(*cut);
        if (px.empty()) return nullptr;

        auto r = std::make_shared<Raster>();
        r->ox = px.x;
        r->oy = px.y;
        r->w = px.w;
        r->h = px.h;
        r->serial = nextSerial++;
        r->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px.w, px.h);
        cairo_t* cr = cairo_create(r->surface);
        rt::Matrix m = l;
        m.tx = -px.x;
        m.ty = -px.y;
        if (kind == Kind::Group) {
            drawTree(cr, obj, m, 1.0, true);
        } else {
            cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
            cairo_set_matrix(cr, &cm);
            drawOwnContent(cr, obj, kind, *text);
        }
        cairo_destroy(cr);
        if (!filters.empty()) {
            cairo_surface_t* filtered = applyFilters(r->surface, filters, filterScale());
            cairo_surface_destroy(r->surface);
            r->surface = filtered;
        }
        cairo_surface_flush(r->surface);
        r->image = pixmanView(r->surface);
        if (!r->image) return nullptr;
        ++stats.rasterised;
        return r;
    }

    // A slot lets go of its raster. A large one that nobody else shows leaves the store at
    // once (a zoom would otherwise pile up a frame-sized image per step until the sweep).
    void release(RasterPtr& r) {
        if (r && r.use_count() == 2 && std::int64_t{r->w} * r->h >= LARGE_RASTER_PIXELS) store.erase(r->key);
        r.reset();
    }

    // Finds or makes the raster for one slot and queues it for this frame.
    void emit(Slot& slot, const rt::DisplayObject& obj, Kind kind, const rt::Matrix& m, double alpha) {
        if (std::abs(m.tx) > 1e8 || std::abs(m.ty) > 1e8) return;
        std::uint64_t stamp = stampOf(obj, kind, nextPictures);
        long tx = std::lround(m.tx), ty = std::lround(m.ty);
        bool hit = slot.valid && slot.stamp == stamp && slot.la == m.a && slot.lb == m.b && slot.lc == m.c &&
                   slot.ld == m.d && slot.filters == obj.filters() &&
                   (!slot.cut || (slot.cutX == tx && slot.cutY == ty));
        if (!hit) {
            if (!slot.valid || slot.stamp != stamp || slot.filters != obj.filters())
                slot.contentHash = contentHashOf(obj, kind, stamp);
            rt::Matrix l = linearPart(m);
            // Where the picture would land; off the output there is nothing to draw yet.
            int pad = antialiasPad(kind) + filterPadding(obj.filters(), filterScale());
            rt::Rect b = l.apply(localBounds(obj, kind));
            if (b.empty()) {
                slot.valid = false;
                return;
            }
            IRect px = pixelCover(b, pad);
            IRect screenLocal{-static_cast<int>(tx), -static_cast<int>(ty), width, height};
            if (!px.intersects(screenLocal)) {
                slot.valid = false;
                return;
            }
            std::optional<IRect> cut;
            if (px.area() > MAX_RASTER_PIXELS) cut = screenLocal;
            StoreKey key{slot.contentHash, quantise(m.a), quantise(m.b), quantise(m.c),
                         quantise(m.d),    cut ? tx : 0,  cut ? ty : 0};
            auto found = store.find(key);
            RasterPtr r;
            if (found != store.end()) {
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
            release(slot.raster);
            slot.raster = std::move(r);
        }
        Raster& r = *slot.raster;
        r.lastUse = frameNo;
        IRect rect{static_cast<int>(tx) + r.ox, static_cast<int>(ty) + r.oy, r.w, r.h};
        IRect visible = rect.intersected(IRect{0, 0, width, height});
        if (visible.empty()) return;
        diff.note(slot.shown, r.serial, visible, alpha, static_cast<int>(items.size()));
        items.push_back({&slot, &r, rect, visible, alpha});
    }

    void walk(const rt::DisplayObject& obj, const rt::Matrix& parent, double alpha) {
        if (!obj.visible()) return;
        double a = alpha * obj.alpha();
        if (a <= 0) return;
        rt::Matrix m = parent * obj.transform();
        if (!finite(m)) return;
        Entry& e = entryFor(obj);
        e.lastSeen = frameNo;
        if (isContainer(e.kind) && !obj.filters().empty()) {
            if (!e.group) e.group = std::make_unique<Slot>();
            emit(*e.group, obj, Kind::Group, m, a);
            return;
        }
        if (hasOwnContent(obj, e.kind)) {
            emit(e.content, obj, e.kind, m, a);
            if (e.kind == Kind::Bitmap) {
                const auto& data = static_cast<const rt::Bitmap&>(obj).bitmapData();
                nextPictures.emplace_back(data, data->version());
            }
        }
        if (isContainer(e.kind)) {
            const auto& children = static_cast<const rt::DisplayObjectContainer&>(obj).children();
            const std::size_t n = children.size();
            if (n < CROWD) {
                for (const auto& child : children) walk(*child, m, a);
                return;
            }
            for (std::size_t i = 0; i < n; ++i) {
                // Big crowds are bound by memory latency: fetch objects a few steps ahead, and
                // their entries once the objects are near.
                if (i + 8 < n) prefetchLines(children[i + 8].get(), std::min<std::size_t>(sizeof(rt::Shape), 512));
                if (i + 4 < n)
                    if (const Entry* ahead = entries.peek(children[i + 4]->id())) prefetchLines(ahead, sizeof(Entry));
                walk(*children[i], m, a);
            }
        }
    }

    // Background, then every item that touches the region, back to front, each blended straight
    // by pixman at its whole-pixel place. A large region is cut into bands of rows that the pool
    // composes side by side: each pixel sees the same operations in the same order whatever
    // the cut, so the picture does not depend on the number of threads. The cuts fall where each
    // band has about as many pixels to fill and blend as the next (a crowd that gathers at the
    // bottom of the screen would otherwise leave one thread with most of the frame).
    void composite(const std::vector<IRect>& region) {
        IRect box;
        for (const IRect& r : region) box = box.united(r);
        const int top = box.y, bottom = box.bottom();
        const int rows = bottom - top;
        rowWork.assign(static_cast<std::size_t>(rows) + 1, 0);
        auto spread = [&](const IRect& p) {
            rowWork[static_cast<std::size_t>(p.y - top)] += p.w;
            rowWork[static_cast<std::size_t>(p.bottom() - top)] -= p.w;
        };
        live.clear();
        std::int64_t work = 0;  // pixels filled and blended
        for (const IRect& r : region) {
            spread(r);
            work += r.area();
        }
        for (std::size_t i = useBase ? static_cast<std::size_t>(diff.baseCount()) : 0; i < items.size(); ++i) {
            const Item& it = items[i];
            if (!it.visible.intersects(box)) continue;
            bool touches = false;
            for (const IRect& r : region) {
                const IRect p = r.intersected(it.visible);
                if (p.empty()) continue;
                spread(p);
                work += p.area();
                touches = true;
            }
            if (touches) live.push_back(&it);
        }
        stats.composited = static_cast<int>(live.size());

        int bands = 1;
        if (pool->threads() > 1 && work >= BAND_MIN_PIXELS)
            bands = std::clamp(rows / BAND_MIN_ROWS, 1, pool->threads() * BANDS_PER_THREAD);
        cuts.assign(1, top);
        if (bands > 1) {
            std::int64_t perRow = 0, done = 0;
            for (int y = 0; y < rows && static_cast<int>(cuts.size()) < bands; ++y) {
                perRow += rowWork[static_cast<std::size_t>(y)];
                done += perRow;
                if (done * bands >= work * static_cast<std::int64_t>(cuts.size())) cuts.push_back(top + y + 1);
            }
        }
        cuts.push_back(bottom);
        const int count = static_cast<int>(cuts.size()) - 1;
        banded = count > 1;
        pool->run(count, [&](int band) {
            const int y0 = cuts[static_cast<std::size_t>(band)], y1 = cuts[static_cast<std::size_t>(band) + 1];
            if (y1 <= y0) return;
            for (const IRect& r : region) {
                IRect piece = r.intersected(IRect{0, y0, width, y1 - y0});
                if (!piece.empty()) composePiece(piece);
            }
        });
        cairo_surface_mark_dirty(frame);
    }

    void composePiece(const IRect& piece) {
        auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(frame));
        const std::size_t rowPixels = static_cast<std::size_t>(cairo_image_surface_get_stride(frame)) / 4;
        if (useBase) {
            const auto* from = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(base));
            const std::size_t fromRow = static_cast<std::size_t>(cairo_image_surface_get_stride(base)) / 4;
            for (int y = piece.y; y < piece.bottom(); ++y)
                std::copy_n(from + static_cast<std::size_t>(y) * fromRow + static_cast<std::size_t>(piece.x),
                            static_cast<std::size_t>(piece.w),
                            px + static_cast<std::size_t>(y) * rowPixels + static_cast<std::size_t>(piece.x));
        } else {
            for (int y = piece.y; y < piece.bottom(); ++y)
                std::fill_n(px + static_cast<std::size_t>(y) * rowPixels + static_cast<std::size_t>(piece.x),
                            static_cast<std::size_t>(piece.w), BACKGROUND);
        }
        blendLive(piece, frameImage);
    }

    // Every live item over one piece of `target`, back to front.
    void blendLive(const IRect& piece, pixman_image_t* target) {
        for (const Item* it : live) {
            const IRect part = it->rect.intersected(piece);
            if (part.empty()) continue;
            pixman_image_t* mask = nullptr;
            if (it->alpha < 1) {
                // The alpha as a 16-bit colour, as Cairo hands it to pixman.
                const pixman_color_t shade{0, 0, 0, static_cast<std::uint16_t>(it->alpha * 65535.0 + 0.5)};
                mask = pixman_image_create_solid_fill(&shade);
            }
            pixman_image_composite32(PIXMAN_OP_OVER, it->raster->image, mask, target, part.x - it->rect.x,
                                     part.y - it->rect.y, 0, 0, part.x, part.y, part.w, part.h);
            if (mask) pixman_image_unref(mask);
        }
    }

    // Keeps the base while its items stay as they were; makes it anew once the bottom of the
    // picture has kept still a while with something moving above it (a menu's backdrop under its
    // ambient loops, a room under its pets).
    void chooseBase() {
        if (const int wanted = diff.wantedBase(static_cast<int>(items.size()))) makeBase(wanted);
        useBase = diff.baseCount() > 0;
    }

    // Composes the first `count` items over the background for the whole output, in bands as a
    // frame would be.
    void makeBase(int count) {
        if (!base) {
            base = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
            if (cairo_surface_status(base) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(base);
                base = nullptr;
                return;
            }
        }
        pixman_image_t* target = pixmanView(base);
        if (!target) return;
        live.clear();
        for (int i = 0; i < count; ++i) live.push_back(&items[static_cast<std::size_t>(i)]);
        auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(base));
        const std::size_t rowPixels = static_cast<std::size_t>(cairo_image_surface_get_stride(base)) / 4;
        const int bands = pool->threads() > 1 ? pool->threads() * BANDS_PER_THREAD : 1;
        pool->run(bands, [&](int band) {
            const int y0 = height * band / bands, y1 = height * (band + 1) / bands;
            if (y1 <= y0) return;
            std::fill_n(px + static_cast<std::size_t>(y0) * rowPixels, static_cast<std::size_t>(y1 - y0) * rowPixels,
                        BACKGROUND);
            blendLive(IRect{0, y0, width, y1 - y0}, target);
        });
        pixman_image_unref(target);
        cairo_surface_mark_dirty(base);
        diff.setBase(count);
    }

    void sweep() {
        entries.eraseIf([this](const Entry& e) { return e.lastSeen + EVICT_AFTER < frameNo; });
        std::erase_if(store, [this](const auto& kv) {
            return kv.second.use_count() == 1 && kv.second->lastUse + EVICT_AFTER < frameNo;
        });
    }

    const std::vector<rt::Rect>& render(rt::Stage& stage) {
        bool touched = std::any_of(shownPictures.begin(), shownPictures.end(),
                                   [](const auto& p) { return p.first->version() != p.second; });
        if (!fullRedraw && !touched && stage.revision() == lastRevision) {
            stats = {};
            changed.clear();
            return changed;
        }
        stats = {};
        // A frame like the last will want the workers once the walk is done: wake them now.
        if (banded) pool->warmUp(WARM_UP);
        banded = false;
        ++frameNo;
        items.clear();
        nextPictures.clear();
        diff.begin(frameNo);
        rt::Matrix stretch{sx, 0, 0, sy, 0, 0};
        walk(stage, stretch, 1.0);
        diff.vanished(lastItems, [](const Item& it) -> const Shown& { return it.slot->shown; });
        std::vector<IRect>& dirty = diff.dirty();
        if (fullRedraw) {
            dirty.clear();
            dirty.push_back({0, 0, width, height});
        }
        std::vector<IRect> region = rt::simplifyRegion(dirty, width, height);
        chooseBase();
        changed.clear();
        if (!region.empty()) composite(region);
        for (const IRect& r : region) {
            changed.push_back({double(r.x), double(r.y), double(r.w), double(r.h)});
            stats.dirtyArea += static_cast<double>(r.area());
        }
        lastItems.swap(items);
        shownPictures.swap(nextPictures);
        if (frameNo % SWEEP_EVERY == 0) sweep();
        lastRevision = stage.revision();
        fullRedraw = false;
        return changed;
    }
};

Renderer::Renderer(int outputWidth, int outputHeight, int threads)
    : impl_(std::make_unique<Impl>(outputWidth, outputHeight,
                                   threads > 0 ? threads : BandPool::sizeFor(std::thread::hardware_concurrency()))) {}

int Renderer::threads() const { return impl_->pool->threads(); }

Renderer::~Renderer() = default;

void Renderer::resize(int outputWidth, int outputHeight) { impl_->setSize(outputWidth, outputHeight); }

bool Renderer::drawInto(void* pixels, int stride) { return impl_->drawInto(pixels, stride); }

const std::vector<rt::Rect>& Renderer::render(rt::Stage& stage) {
    impl_->text = &PangoTextEngine::current();
    return impl_->render(stage);
}

const std::uint32_t* Renderer::pixels() const {
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(impl_->frame));
}
int Renderer::width() const { return impl_->width; }
int Renderer::height() const { return impl_->height; }
int Renderer::stride() const { return cairo_image_surface_get_stride(impl_->frame); }
const FrameStats& Renderer::lastStats() const { return impl_->stats; }

bool Renderer::writePng(const std::string& path) const {
    return cairo_surface_write_to_png(impl_->frame, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace render

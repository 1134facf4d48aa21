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
#include "render/ContentHash.h"
#include "runtime/Bitmap.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/StageDrawer.h"
#include "runtime/TextField.h"

namespace backend {

namespace {

using render::Hasher;

// Pictures larger than this many pixels are cut to the visible part of the canvas.
constexpr std::int64_t MAX_RASTER_PIXELS = 4096LL * 4096LL;
constexpr std::uint64_t EVICT_AFTER = 8;
constexpr std::uint64_t SWEEP_EVERY = 32;
constexpr double SCALE_STEPS = 4096.0;
constexpr double KAPPA = 0.5522847498307936;
// Blur and distance are capped so that a wild value cannot ask for a giant picture.
constexpr double MAX_BLUR = 255, MAX_DISTANCE = 1000;
// The bottom pictures that keep still this many frames in a row, under others that move, are
// composed once into a page-sized base that later frames start from.
constexpr int BASE_AFTER = 8;

enum class Kind : std::uint8_t { Container, Shape, Sprite, Text, Bitmap, Other, Group };

std::int64_t quantise(double v) { return std::llround(v * SCALE_STEPS); }

struct StoreKey {
    std::uint64_t content = 0;
    std::int64_t a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;
    bool operator==(const StoreKey&) const = default;
};
struct StoreKeyHash {
    std::size_t operator()(const StoreKey& k) const {
        Hasher h;
        for (std::int64_t v : {k.a, k.b, k.c, k.d, k.tx, k.ty}) h.add(static_cast<std::uint64_t>(v));
        return static_cast<std::size_t>(h.value() ^ k.content);
    }
};

struct IRect {
    int x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] bool empty() const { return w <= 0 || h <= 0; }
    [[nodiscard]] std::int64_t area() const { return std::int64_t{w} * h; }
    [[nodiscard]] IRect intersected(const IRect& o) const {
        const int l = std::max(x, o.x), t = std::max(y, o.y);
        const int r = std::min(x + w, o.x + o.w), b = std::min(y + h, o.y + o.h);
        return {l, t, std::max(0, r - l), std::max(0, b - t)};
    }
};

// One picture on the page's side, and where its top-left sits relative to the object's origin.
struct Raster {
    int id = 0;
    std::uint64_t serial = 0;  // never reused, unlike the page's ids
    int ox = 0, oy = 0, w = 0, h = 0;
    std::uint64_t lastUse = 0;
    StoreKey key;
    Raster() = default;
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;
    ~Raster() {
        if (id) pw_raster_free(id);
    }
};
using RasterPtr = std::shared_ptr<Raster>;

struct Slot {
    bool valid = false;
    std::uint64_t stamp = 0;
    std::uint64_t contentHash = 0;
    double la = 0, lb = 0, lc = 0, ld = 0;
    bool cut = false;
    long cutX = 0, cutY = 0;
    rt::FilterList filters;
    RasterPtr raster;
};

struct Entry {
    Kind kind = Kind::Other;
    std::uint64_t lastSeen = 0;
    Slot content;
    std::unique_ptr<Slot> group;
};

bool finite(const rt::Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

IRect pixelCover(const rt::Rect& b, int pad) {
    constexpr double LIMIT = 1 << 28;
    const double l = std::clamp(std::floor(b.x), -LIMIT, LIMIT), t = std::clamp(std::floor(b.y), -LIMIT, LIMIT);
    const double r = std::clamp(std::ceil(b.right()), -LIMIT, LIMIT);
    const double bt = std::clamp(std::ceil(b.bottom()), -LIMIT, LIMIT);
    return {static_cast<int>(l) - pad, static_cast<int>(t) - pad, static_cast<int>(r - l) + 2 * pad,
            static_cast<int>(bt - t) + 2 * pad};
}

Kind classify(const rt::DisplayObject& obj) {
    if (dynamic_cast<const rt::Shape*>(&obj)) return Kind::Shape;
    if (dynamic_cast<const rt::TextField*>(&obj)) return Kind::Text;
    if (dynamic_cast<const rt::Bitmap*>(&obj)) return Kind::Bitmap;
    if (dynamic_cast<const rt::Sprite*>(&obj)) return Kind::Sprite;
    if (dynamic_cast<const rt::DisplayObjectContainer*>(&obj)) return Kind::Container;
    return Kind::Other;
}

bool isContainer(Kind k) { return k == Kind::Container || k == Kind::Sprite; }

rt::Matrix linearPart(const rt::Matrix& m) { return {m.a, m.b, m.c, m.d, 0, 0}; }

bool hasOwnContent(const rt::DisplayObject& obj, Kind kind) {
    switch (kind) {
    case Kind::Shape: return !static_cast<const rt::Shape&>(obj).graphics().empty();
    case Kind::Sprite: return !static_cast<const rt::Sprite&>(obj).graphics().empty();
    case Kind::Text: {
        const auto& runs = static_cast<const rt::TextField&>(obj).runs();
        return std::any_of(runs.begin(), runs.end(), [](const rt::TextRun& r) { return !r.text.empty(); });
    }
    case Kind::Bitmap: return static_cast<const rt::Bitmap&>(obj).bitmapData() != nullptr;
    default: return false;
    }
}

int antialiasPad(Kind kind) { return kind == Kind::Text ? 0 : 1; }

// The parameters glow and drop shadow share; a glow is a shadow at distance 0.
struct Spread {
    std::uint32_t color;
    double alpha, blurX, blurY, strength, dx, dy;
    bool inner, knockout;
};

double capped(double v, double cap) { return std::isfinite(v) ? std::clamp(v, 0.0, cap) : 0; }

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

int filterPadding(const rt::FilterList& filters, double scale) {
    double pad = 0;
    for (const rt::Filter& f : filters) {
        const Spread s = spreadOf(f, scale);
        if (s.inner) continue;
        pad += std::max(s.blurX, s.blurY) + std::max(std::abs(s.dx), std::abs(s.dy));
    }
    return static_cast<int>(std::ceil(pad)) + (filters.empty() ? 0 : 2);
}

// Vector commands as the page's painter reads them (web_canvas.js): fills with the non-zero
// rule, strokes with round caps and joins, quadratic curves as cubics.
class OpWriter {
public:
    OpWriter(std::vector<double>& ops, double onePixel) : ops_(ops), onePixel_(onePixel) {}

    void run(const rt::Graphics& g) {
        for (const rt::GraphicsCommand& c : g.commands()) std::visit([this](const auto& cmd) { on(cmd); }, c);
        flushFill();
    }

private:
    enum Op { Move = 1, Line = 2, Cubic = 3, Close = 4 };
    struct PathOp {
        Op op;
        double p[6];
    };
    using Path = std::vector<PathOp>;
    struct Fill {
        bool gradient = false;
        std::uint32_t color = 0;
        double alpha = 1;
        rt::GradientFill grad;
    };

    void on(const rt::gfx::BeginFill& c) {
        flushFill();
        fill_ = Fill{false, c.color, std::clamp(c.alpha, 0.0, 1.0), {}};
    }
    void on(const rt::gfx::BeginGradientFill& c) {
        flushFill();
        Fill f;
        f.gradient = true;
        f.grad = c.fill;
        fill_ = std::move(f);
    }
    void on(const rt::gfx::EndFill&) {
        flushFill();
        fill_.reset();
    }
    void on(const rt::gfx::LineStyle& c) {
        endStroke();
        line_ = c;
        stroke_.clear();
        if (havePen_) stroke_.push_back({Move, {penX_, penY_}});
    }
    void on(const rt::gfx::MoveTo& c) {
        add({Move, {c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const rt::gfx::LineTo& c) {
        ensureStart();
        add({Line, {c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const rt::gfx::CurveTo& c) {
        ensureStart();
        const double c1x = penX_ + 2.0 / 3.0 * (c.cx - penX_), c1y = penY_ + 2.0 / 3.0 * (c.cy - penY_);
        const double c2x = c.x + 2.0 / 3.0 * (c.cx - c.x), c2y = c.y + 2.0 / 3.0 * (c.cy - c.y);
        add({Cubic, {c1x, c1y, c2x, c2y, c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const rt::gfx::CubicCurveTo& c) {
        ensureStart();
        add({Cubic, {c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const rt::gfx::DrawRect& c) {
        add({Move, {c.x, c.y}});
        add({Line, {c.x + c.w, c.y}});
        add({Line, {c.x + c.w, c.y + c.h}});
        add({Line, {c.x, c.y + c.h}});
        closeShape(c.x, c.y);
    }
    void on(const rt::gfx::DrawRoundRect& c) {
        const double eh = c.ellipseH < 0 ? c.ellipseW : c.ellipseH;
        const double rx = std::min(std::abs(c.ellipseW) / 2, std::abs(c.w) / 2);
        const double ry = std::min(std::abs(eh) / 2, std::abs(c.h) / 2);
        if (rx <= 0 || ry <= 0) {
            on(rt::gfx::DrawRect{c.x, c.y, c.w, c.h});
            return;
        }
        const double l = c.x, t = c.y, r = c.x + c.w, b = c.y + c.h;
        const double kx = rx * KAPPA, ky = ry * KAPPA;
        add({Move, {l + rx, t}});
        add({Line, {r - rx, t}});
        add({Cubic, {r - rx + kx, t, r, t + ry - ky, r, t + ry}});
        add({Line, {r, b - ry}});
        add({Cubic, {r, b - ry + ky, r - rx + kx, b, r - rx, b}});
        add({Line, {l + rx, b}});
        add({Cubic, {l + rx - kx, b, l, b - ry + ky, l, b - ry}});
        add({Line, {l, t + ry}});
        add({Cubic, {l, t + ry - ky, l + rx - kx, t, l + rx, t}});
        closeShape(l + rx, t);
    }
    void on(const rt::gfx::DrawCircle& c) { ellipse(c.x, c.y, c.r, c.r); }
    void on(const rt::gfx::DrawEllipse& c) { ellipse(c.x + c.w / 2, c.y + c.h / 2, c.w / 2, c.h / 2); }

    void ellipse(double cx, double cy, double rx, double ry) {
        const double kx = rx * KAPPA, ky = ry * KAPPA;
        add({Move, {cx + rx, cy}});
        add({Cubic, {cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry}});
        add({Cubic, {cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy}});
        add({Cubic, {cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry}});
        add({Cubic, {cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy}});
        closeShape(cx + rx, cy);
    }
    void closeShape(double x, double y) {
        add({Close, {}});
        pen(x, y);
    }
    void ensureStart() {
        if (havePen_) return;
        add({Move, {0, 0}});
        pen(0, 0);
    }
    void pen(double x, double y) {
        penX_ = x;
        penY_ = y;
        havePen_ = true;
    }
    void add(const PathOp& o) {
        if (fill_) fillPath_.push_back(o);
        if (line_ && line_->thickness >= 0) stroke_.push_back(o);
    }
    void endStroke() {
        if (line_ && line_->thickness >= 0 && stroke_.size() > 1) pendingStrokes_.push_back({stroke_, *line_});
        stroke_.clear();
    }
    void replay(const Path& path) {
        ops_.push_back(0);
        for (const PathOp& o : path) {
            ops_.push_back(o.op);
            const int n = o.op == Cubic ? 6 : o.op == Close ? 0 : 2;
            for (int i = 0; i < n; ++i) ops_.push_back(o.p[i]);
        }
    }
    void flushFill() {
        endStroke();
        if (fill_ && !fillPath_.empty()) {
            replay(fillPath_);
            if (!fill_->gradient) {
                ops_.insert(ops_.end(), {5, double(fill_->color & 0xFFFFFF), fill_->alpha});
            } else {
                const rt::GradientFill& g = fill_->grad;
                const std::size_t n = std::min({g.colors.size(), g.alphas.size(), g.ratios.size()});
                ops_.insert(ops_.end(), {6, g.type == rt::GradientType::Radial ? 1.0 : 0.0, double(n)});
                for (std::size_t i = 0; i < n; ++i)
                    ops_.insert(ops_.end(), {double(g.colors[i] & 0xFFFFFF), std::clamp(g.alphas[i], 0.0, 1.0),
                                             std::clamp(g.ratios[i], 0.0, 255.0)});
                const rt::Matrix& m = g.matrix;
                ops_.insert(ops_.end(), {m.a, m.b, m.c, m.d, m.tx, m.ty});
            }
        }
        fillPath_.clear();
        for (auto& [path, style] : pendingStrokes_) {
            replay(path);
            ops_.insert(ops_.end(), {7, std::max(style.thickness, onePixel_), double(style.color & 0xFFFFFF),
                                     std::clamp(style.alpha, 0.0, 1.0)});
        }
        pendingStrokes_.clear();
        if (line_ && line_->thickness >= 0 && havePen_) stroke_.push_back({Move, {penX_, penY_}});
    }

    std::vector<double>& ops_;
    double onePixel_;
    std::optional<Fill> fill_;
    std::optional<rt::gfx::LineStyle> line_;
    Path fillPath_, stroke_;
    std::vector<std::pair<Path, rt::gfx::LineStyle>> pendingStrokes_;
    double penX_ = 0, penY_ = 0;
    bool havePen_ = false;
};

// One device pixel in local units under the linear part of m (0 is a hairline of one pixel).
double onePixelUnder(const rt::Matrix& m) {
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det)) return 1;
    // The inverse applied to the device vector (1, 0).
    return std::hypot(m.d / det, -m.b / det);
}

}  // namespace

struct CanvasRenderer::Impl {
    bool offscreen = false;
    int width = 1, height = 1;
    double sx = 1, sy = 1;
    std::uint64_t lastRevision = 0;
    bool fullRedraw = true;
    std::uint64_t frameNo = 1;
    int rasterised = 0, composited = 0;
    std::unordered_map<std::uint64_t, Entry> entries;
    std::unordered_map<StoreKey, RasterPtr, StoreKeyHash> store;
    std::vector<double> items;  // [id, x, y, alpha] back to front
    std::vector<double> shown;  // the same with serials for ids: what each item showed
    std::vector<double> lastShown;
    std::uint64_t nextSerial = 1;
    int baseCount = 0;  // the first items are in the page's base
    int steadyLeading = 0, steadyFrames = 0;
    std::vector<double> ops;
    // Pixels changed in place (BitmapData::touch) reach no stage revision: the bitmaps drawn
    // last frame are checked on their own.
    std::vector<std::pair<std::shared_ptr<rt::BitmapData>, std::uint64_t>> shownPictures, nextPictures;

    void setSize(int w, int h) {
        w = std::max(1, w);
        h = std::max(1, h);
        if (w == width && h == height && !fullRedraw) return;
        width = w;
        height = h;
        sx = width / static_cast<double>(rt::Stage::WIDTH);
        sy = height / static_cast<double>(rt::Stage::HEIGHT);
        entries.clear();
        store.clear();
        shownPictures.clear();
        lastShown.clear();
        baseCount = 0;
        fullRedraw = true;
    }

    // Keeps the base while its items stay as they were; makes it anew once the bottom of the
    // picture has kept still a while with something moving above it (a menu's backdrop under its
    // ambient loops).
    void chooseBase() {
        const std::size_t n = std::min(shown.size(), lastShown.size());
        std::size_t same = 0;
        while (same + 4 <= n && std::equal(shown.begin() + same, shown.begin() + same + 4, lastShown.begin() + same))
            same += 4;
        const int leading = static_cast<int>(same / 4);
        steadyFrames = leading == steadyLeading ? steadyFrames + 1 : 0;
        steadyLeading = leading;
        if (baseCount > 0 && leading < baseCount) baseCount = 0;
        const bool moving = leading < static_cast<int>(items.size() / 4);
        if (baseCount == 0 && leading > 0 && moving && steadyFrames >= BASE_AFTER) {
            pw_base_make(items.data(), leading);
            baseCount = leading;
        }
    }

    [[nodiscard]] double filterScale() const { return (sx + sy) / 2; }

    Entry& entryFor(const rt::DisplayObject& obj) {
        auto [it, added] = entries.try_emplace(obj.id());
        if (added) it->second.kind = classify(obj);
        return it->second;
    }

    void hashSubtree(Hasher& h, const rt::DisplayObject& obj, bool root) {
        h.add(obj.id());
        h.add(obj.contentVersion());
        h.add(obj.visible());
        if (!root) {
            h.add(obj.alpha());
            h.add(obj.transform());
            render::hashFilters(h, obj.filters());
        }
        if (const auto* bmp = dynamic_cast<const rt::Bitmap*>(&obj); bmp && bmp->bitmapData()) {
            h.add(bmp->bitmapData()->version());
            nextPictures.emplace_back(bmp->bitmapData(), bmp->bitmapData()->version());
        }
        if (const auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(&obj)) {
            h.add(std::uint64_t{c->children().size()});
            for (const auto& ch : c->children()) hashSubtree(h, *ch, false);
        }
    }

    std::uint64_t stampOf(const rt::DisplayObject& obj, Kind kind) {
        if (kind == Kind::Group) {
            Hasher h;
            hashSubtree(h, obj, true);
            return h.value();
        }
        if (kind == Kind::Bitmap) {
            const auto& data = static_cast<const rt::Bitmap&>(obj).bitmapData();
            Hasher h;
            h.add(obj.contentVersion());
            h.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data.get())));
            h.add(data ? data->version() : 0);
            return h.value();
        }
        return obj.contentVersion();
    }

    static std::uint64_t contentHashOf(const rt::DisplayObject& obj, Kind kind, std::uint64_t stamp) {
        Hasher h;
        h.add(static_cast<std::uint64_t>(kind));
        switch (kind) {
        case Kind::Shape: render::hashCommands(h, static_cast<const rt::Shape&>(obj).graphics()); break;
        case Kind::Sprite: render::hashCommands(h, static_cast<const rt::Sprite&>(obj).graphics()); break;
        case Kind::Text: {
            const auto& t = static_cast<const rt::TextField&>(obj);
            h.add(t.boxWidth());
            h.add(t.boxHeight());
            h.add(t.wordWrap());
            h.add(t.multiline());
            render::hashFormat(h, t.defaultTextFormat());
            for (const auto& run : t.runs()) {
                h.add(run.text);
                render::hashFormat(h, run.format);
            }
            break;
        }
        case Kind::Bitmap:
            h.add(stamp);
            h.add(static_cast<const rt::Bitmap&>(obj).smoothing());
            break;
        default:
            h.add(obj.id());
            h.add(stamp);
            break;
        }
        render::hashFilters(h, obj.filters());
        return h.value();
    }

    [[nodiscard]] static rt::Rect localBounds(const rt::DisplayObject& obj, Kind kind) {
        if (kind == Kind::Group) return obj.getBounds(&obj);
        if (kind == Kind::Text) {
            const auto& t = static_cast<const rt::TextField&>(obj);
            return {0, 0, t.boxWidth(), t.boxHeight()};
        }
        return obj.contentBounds();
    }

    // Own content only, in local coordinates under m (the picture's pixel space).
    void drawOwnContent(int id, const rt::DisplayObject& obj, Kind kind, const rt::Matrix& m) {
        switch (kind) {
        case Kind::Shape:
        case Kind::Sprite: {
            const rt::Graphics& g = kind == Kind::Shape ? static_cast<const rt::Shape&>(obj).graphics()
                                                        : static_cast<const rt::Sprite&>(obj).graphics();
            ops.clear();
            OpWriter(ops, onePixelUnder(m)).run(g);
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
        if (!root && (!obj.visible() || alpha <= 0)) return;
        const Kind kind = classify(obj);
        if (!root && !obj.filters().empty()) {
            const Kind k = isContainer(kind) ? Kind::Group : kind;
            if (k != Kind::Group && !hasOwnContent(obj, k)) return;
            std::optional<IRect> none;
            RasterPtr r = rasterise(obj, k, linearPart(m), none);
            if (!r) return;
            pw_raster_draw(id, r->id, static_cast<double>(std::lround(m.tx) + r->ox),
                           static_cast<double>(std::lround(m.ty) + r->oy), alpha);
            return;
        }
        if (hasOwnContent(obj, kind)) {
            pw_raster_alpha(id, alpha);
            drawOwnContent(id, obj, kind, m);
            pw_raster_alpha(id, 1);
        }
        if (const auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(&obj))
            for (const auto& ch : c->children()) drawTree(id, *ch, m * ch->transform(), alpha * ch->alpha(), false);
    }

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
        m.tx = -px.x;
        m.ty = -px.y;
        if (kind == Kind::Group)
            drawTree(r->id, obj, m, 1.0, true);
        else
            drawOwnContent(r->id, obj, kind, m);
        for (const rt::Filter& f : filters) {
            const Spread s = spreadOf(f, filterScale());
            pw_raster_filter(r->id, std::holds_alternative<rt::GlowFilter>(f) ? 0 : 1, s.color & 0xFFFFFF, s.alpha,
                             s.blurX, s.blurY, s.strength, s.dx, s.dy, s.inner ? 1 : 0, s.knockout ? 1 : 0);
        }
        ++rasterised;
        return r;
    }

    void emit(Slot& slot, const rt::DisplayObject& obj, Kind kind, const rt::Matrix& m, double alpha) {
        if (std::abs(m.tx) > 1e8 || std::abs(m.ty) > 1e8) return;
        const std::uint64_t stamp = stampOf(obj, kind);
        const long tx = std::lround(m.tx), ty = std::lround(m.ty);
        const bool hit = slot.valid && slot.stamp == stamp && slot.la == m.a && slot.lb == m.b && slot.lc == m.c &&
                         slot.ld == m.d && slot.filters == obj.filters() &&
                         (!slot.cut || (slot.cutX == tx && slot.cutY == ty));
        if (!hit) {
            if (!slot.valid || slot.stamp != stamp || slot.filters != obj.filters())
                slot.contentHash = contentHashOf(obj, kind, stamp);
            const rt::Matrix l = linearPart(m);
            const int pad = antialiasPad(kind) + filterPadding(obj.filters(), filterScale());
            const rt::Rect b = l.apply(localBounds(obj, kind));
            if (b.empty()) {
                slot.valid = false;
                return;
            }
            const IRect px = pixelCover(b, pad);
            const IRect screenLocal{-static_cast<int>(tx), -static_cast<int>(ty), width, height};
            if (px.intersected(screenLocal).empty()) {
                slot.valid = false;
                return;
            }
            std::optional<IRect> cut;
            if (px.area() > MAX_RASTER_PIXELS) cut = screenLocal;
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
        r.lastUse = frameNo;
        const IRect rect{static_cast<int>(tx) + r.ox, static_cast<int>(ty) + r.oy, r.w, r.h};
        if (rect.intersected(IRect{0, 0, width, height}).empty()) return;
        items.insert(items.end(), {double(r.id), double(rect.x), double(rect.y), alpha});
        shown.insert(shown.end(), {double(r.serial), double(rect.x), double(rect.y), alpha});
    }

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
        std::erase_if(entries, [this](const auto& kv) { return kv.second.lastSeen + EVICT_AFTER < frameNo; });
        std::erase_if(store, [this](const auto& kv) {
            return kv.second.use_count() == 1 && kv.second->lastUse + EVICT_AFTER < frameNo;
        });
    }

    // Brings the draw list up to date; false when nothing changed since the last frame.
    bool prepare(rt::Stage& stage) {
        const bool touched = std::any_of(shownPictures.begin(), shownPictures.end(),
                                         [](const auto& p) { return p.first->version() != p.second; });
        rasterised = composited = 0;
        if (!fullRedraw && !touched && stage.revision() == lastRevision) return false;
        ++frameNo;
        items.clear();
        shown.clear();
        nextPictures.clear();
        walk(stage, rt::Matrix{sx, 0, 0, sy, 0, 0}, 1.0);
        composited = static_cast<int>(items.size() / 4);
        // The stage was touched but shows the same pictures at the same places: the canvas
        // holds this frame already.
        const bool same = !fullRedraw && shown == lastShown;
        if (same) composited = 0;
        if (!offscreen) chooseBase();
        lastShown.swap(shown);
        shownPictures.swap(nextPictures);
        if (frameNo % SWEEP_EVERY == 0) sweep();
        lastRevision = stage.revision();
        fullRedraw = false;
        return !same;
    }
};

CanvasRenderer::CanvasRenderer() : impl_(std::make_unique<Impl>()) {
    pw_canvas_init();
    impl_->setSize(pw_canvas_width(), pw_canvas_height());
}

CanvasRenderer::CanvasRenderer(int width, int height) : impl_(std::make_unique<Impl>()) {
    impl_->offscreen = true;
    impl_->setSize(width, height);
}

CanvasRenderer::~CanvasRenderer() = default;

bool CanvasRenderer::render(rt::Stage& stage) {
    if (!impl_->offscreen && pw_canvas_refit()) {
        impl_->fullRedraw = true;
        impl_->setSize(pw_canvas_width(), pw_canvas_height());
    }
    if (!impl_->prepare(stage)) return false;
    pw_compose(impl_->items.data(), static_cast<int>(impl_->items.size() / 4), impl_->baseCount);
    return true;
}

bool CanvasRenderer::snapshot(rt::Stage& stage, rt::BitmapData& into) {
    if (into.width() <= 0 || into.height() <= 0) return false;
    impl_->setSize(into.width(), into.height());
    impl_->fullRedraw = true;
    impl_->prepare(stage);
    pw_snapshot(impl_->items.data(), static_cast<int>(impl_->items.size() / 4), into.width(), into.height(),
                into.mutablePixels().data());
    into.touch();
    return true;
}

bool CanvasRenderer::screenshot(rt::Stage& stage, const std::string& name) {
    impl_->fullRedraw = true;
    impl_->prepare(stage);
    return pw_file_compose(name.c_str(), impl_->items.data(), static_cast<int>(impl_->items.size() / 4), impl_->width,
                           impl_->height) != 0;
}

int CanvasRenderer::lastRasterised() const { return impl_->rasterised; }
int CanvasRenderer::lastComposited() const { return impl_->composited; }

void installCanvasStageDrawer() {
    rt::setStageDrawer([](rt::Stage& stage, rt::BitmapData& into) {
        // One offscreen renderer per size: a freeze of the same screen twice reuses its pictures.
        static std::map<std::pair<int, int>, std::unique_ptr<CanvasRenderer>> renderers;
        auto& r = renderers[{into.width(), into.height()}];
        if (!r) r = std::make_unique<CanvasRenderer>(into.width(), into.height());
        return r->snapshot(stage, into);
    });
}

}  // namespace backend

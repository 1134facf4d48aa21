/*
 * Records drawing calls as commands and, when bounds or a hit test first needs them, replays them
 * into polygons and stroked polylines. Each change drops the cached result, raises the version and
 * then tells the owner through onChange. The replay runs through Builder, which tracks the pen,
 * the open fill contour and the open stroke line, and commits these when a command ends them.
 * Bounds and hit tests both work on the flattened points, so curves count as short straight
 * segments.
 */
#include "runtime/Graphics.h"

#include <cmath>
#include <limits>

#include "runtime/Shape.h"
#include "runtime/Sprite.h"

namespace rt {

// Drawing commands flattened into polygons: fills (non-zero rule per fill) and stroked polylines.
struct detail::FlatGraphics {
    // The contours of one fill are tested together, so one can cut a hole in another. Their last
    // point joins the first implicitly.
    struct Fill {
        std::vector<std::vector<Point>> contours;
    };
    struct Stroke {
        double halfWidth = 0.5;
        std::vector<Point> points;
        // When set, hitTest adds the segment from the last point back to the first.
        bool closed = false;
    };
    std::vector<Fill> fills;
    std::vector<Stroke> strokes;
    // Includes half the line width around strokes; stays empty when the drawing covers no area.
    Rect bounds;
};

namespace {

// The step counts are fixed whatever the size, so large curves get longer, coarser segments.
constexpr int CURVE_STEPS = 16;
constexpr int ARC_STEPS = 12;  // per quarter

void addEllipseArc(std::vector<Point>& out, double cx, double cy, double rx, double ry, double fromDeg, double toDeg) {
    // Both ends are included, giving 13 points per call. Neighbouring arcs therefore repeat their
    // shared point; the zero-length edge adds nothing to the winding and is handled in
    // segmentDistance2.
    for (int i = 0; i <= ARC_STEPS; ++i) {
        double a = (fromDeg + (toDeg - fromDeg) * i / ARC_STEPS) * M_PI / 180.0;
        out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
}

std::vector<Point> ellipsePolygon(double cx, double cy, double rx, double ry) {
    std::vector<Point> p;
    addEllipseArc(p, cx, cy, rx, ry, 0, 90);
    addEllipseArc(p, cx, cy, rx, ry, 90, 180);
    addEllipseArc(p, cx, cy, rx, ry, 180, 270);
    addEllipseArc(p, cx, cy, rx, ry, 270, 360);
    return p;
}

std::vector<Point> roundRectPolygon(const gfx::DrawRoundRect& r) {
    // A negative ellipse height means the same as the width. Radii are limited to half the side: a
    // 100 by 20 rectangle with ellipse width 40 and height -1 gets rx 20 and ry 10.
    double ew = r.ellipseW, eh = r.ellipseH < 0 ? r.ellipseW : r.ellipseH;
    double rx = std::clamp(ew / 2, 0.0, std::abs(r.w) / 2), ry = std::clamp(eh / 2, 0.0, std::abs(r.h) / 2);
    if (rx <= 0 || ry <= 0) return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    std::vector<Point> p;
    double l = r.x, t = r.y, rr = r.x + r.w, b = r.y + r.h;
    // With y pointing down, the arcs run from the top right corner through bottom right and bottom
    // left to top left; the straight sides arise between their ends.
    addEllipseArc(p, rr - rx, t + ry, rx, ry, 270, 360);
    addEllipseArc(p, rr - rx, b - ry, rx, ry, 0, 90);
    addEllipseArc(p, l + rx, b - ry, rx, ry, 90, 180);
    addEllipseArc(p, l + rx, t + ry, rx, ry, 180, 270);
    return p;
}

// Returns the squared distance, which spares a square root; callers compare it with a squared
// limit. For p (5,3) and the segment (0,0) to (10,0), t is 0.5 and the result 9. A zero-length
// segment counts as the point a.
double segmentDistance2(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    double qx = a.x + t * dx - p.x, qy = a.y + t * dy - p.y;
    return qx * qx + qy * qy;
}

// Counts signed crossings of the polygon's edges to one side of p; zero means outside. Each edge
// includes its lower y and excludes its upper one, so a vertex level with p is not counted twice.
// For the square (0,0), (10,0), (10,10), (0,10) and p (5,5), only the edge at x = 10 counts,
// giving 1.
int winding(const std::vector<Point>& poly, Point p) {
    int w = 0;
    std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        Point a = poly[i], b = poly[(i + 1) % n];
        if (a.y <= p.y) {
            if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0) ++w;
        } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
            --w;
        }
    }
    return w;
}

// Replay state for flattened(). While filling is true, out->fills must not be empty, because
// contours are added to its last entry.
struct Builder {
    detail::FlatGraphics* out = nullptr;
    bool filling = false;
    double halfWidth = -1;  // < 0: no line
    Point pen{0, 0};
    std::vector<Point> contour;  // current fill contour
    std::vector<Point> line;     // current stroke polyline

    void flushContour() {
        // Points are gathered even without a fill and dropped here. Fewer than three enclose no
        // area. The clear after the move puts the vector back into a known empty state.
        if (filling && contour.size() >= 3) out->fills.back().contours.push_back(std::move(contour));
        contour.clear();
    }
    void flushLine() {
        if (halfWidth >= 0 && line.size() >= 2) out->strokes.push_back({halfWidth, std::move(line), false});
        line.clear();
    }
    void endFill() {
        flushContour();
        filling = false;
    }
    void startAt(Point p) {
        // Both flushes come before the pen moves, so the pieces drawn so far are committed under
        // the current fill and line width.
        flushContour();
        flushLine();
        pen = p;
        contour = {p};
        line = {p};
    }
    void to(Point p) {
        // After a closed shape or endFill the lists are empty, so the next segment has to start
        // from the pen.
        if (contour.empty()) contour.push_back(pen);
        if (line.empty()) line.push_back(pen);
        contour.push_back(p);
        line.push_back(p);
        pen = p;
    }
    void closedShape(std::vector<Point> poly) {
        if (poly.size() < 2) return;
        Point start = poly.front();
        if (filling && poly.size() >= 3) {
            // The open contour belongs to the same fill and is committed first; the shape then
            // becomes a contour of its own.
            flushContour();
            out->fills.back().contours.push_back(poly);
        }
        if (halfWidth >= 0) {
            flushLine();
            out->strokes.push_back({halfWidth, std::move(poly), true});
        }
        // Drawing goes on from the shape's first point: a lineTo after drawRect at (2,3) starts at
        // (2,3).
        pen = start;
        contour.clear();
        line.clear();
    }
};

}  // namespace

void Graphics::push(GraphicsCommand c) {
    commands_.push_back(std::move(c));
    ++version_;
    boundsDirty_ = true;
    // Caches are dropped before onChange runs, so a callback that asks for bounds gets the new
    // drawing.
    flat_.reset();
    if (onChange) onChange();
}

void Graphics::clear() {
    // An empty drawing is left alone, so it causes no version change and no callback.
    if (commands_.empty()) return;
    commands_.clear();
    ++version_;
    boundsDirty_ = true;
    flat_.reset();
    if (onChange) onChange();
}

// The mask keeps the low 24 bits: 0xFF112233 is stored as 0x112233.
void Graphics::beginFill(std::uint32_t color, double alpha) { push(gfx::BeginFill{color & 0xFFFFFF, alpha}); }
void Graphics::beginGradientFill(GradientType type, std::vector<std::uint32_t> colors, std::vector<double> alphas,
                                 std::vector<double> ratios, Matrix matrix) {
    push(gfx::BeginGradientFill{GradientFill{type, std::move(colors), std::move(alphas), std::move(ratios), matrix}});
}
void Graphics::endFill() { push(gfx::EndFill{}); }
void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
    push(gfx::LineStyle{thickness, color & 0xFFFFFF, alpha});
}
void Graphics::moveTo(double x, double y) { push(gfx::MoveTo{x, y}); }
void Graphics::lineTo(double x, double y) { push(gfx::LineTo{x, y}); }
void Graphics::curveTo(double cx, double cy, double x, double y) { push(gfx::CurveTo{cx, cy, x, y}); }
void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    push(gfx::CubicCurveTo{c1x, c1y, c2x, c2y, x, y});
}
void Graphics::drawRect(double x, double y, double w, double h) { push(gfx::DrawRect{x, y, w, h}); }
void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH) {
    push(gfx::DrawRoundRect{x, y, w, h, ellipseW, ellipseH});
}
void Graphics::drawCircle(double x, double y, double r) { push(gfx::DrawCircle{x, y, r}); }
void Graphics::drawEllipse(double x, double y, double w, double h) { push(gfx::DrawEllipse{x, y, w, h}); }

// Rebuilds only after a change. The returned reference stays valid until the next push or clear,
// which release the cached object.
const detail::FlatGraphics& Graphics::flattened() const {
    if (flat_) return *flat_;
    auto f = std::make_shared<detail::FlatGraphics>();
    Builder b;
    b.out = f.get();
    for (const auto& cmd : commands_) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, gfx::BeginFill> || std::is_same_v<T, gfx::BeginGradientFill>) {
                    // Closes the previous fill before the new one is appended, or its last contour
                    // would land in the new fill. The stroke line is left alone and runs on
                    // through the change of fill.
                    b.endFill();
                    b.filling = true;
                    f->fills.emplace_back();
                    b.contour = {b.pen};
                } else if constexpr (std::is_same_v<T, gfx::EndFill>) {
                    b.endFill();
                } else if constexpr (std::is_same_v<T, gfx::LineStyle>) {
                    // The line so far is stored with the old width before the new one is set.
                    // Thickness 0 and 1 both give a half width of 0.5, and 5 gives 2.5; a negative
                    // or non-finite value turns strokes off.
                    b.flushLine();
                    b.halfWidth = c.thickness < 0 || !std::isfinite(c.thickness) ? -1 : std::max(c.thickness, 1.0) / 2;
                    b.line = {b.pen};
                } else if constexpr (std::is_same_v<T, gfx::MoveTo>) {
                    b.startAt({c.x, c.y});
                } else if constexpr (std::is_same_v<T, gfx::LineTo>) {
                    b.to({c.x, c.y});
                } else if constexpr (std::is_same_v<T, gfx::CurveTo>) {
                    // The start is copied because each call to b.to moves the pen. The last step
                    // has t = 1 and lands exactly on the end point.
                    Point p0 = b.pen;
                    for (int i = 1; i <= CURVE_STEPS; ++i) {
                        double t = double(i) / CURVE_STEPS, u = 1 - t;
                        b.to({u * u * p0.x + 2 * u * t * c.cx + t * t * c.x,
                              u * u * p0.y + 2 * u * t * c.cy + t * t * c.y});
                    }
                } else if constexpr (std::is_same_v<T, gfx::CubicCurveTo>) {
                    Point p0 = b.pen;
                    for (int i = 1; i <= CURVE_STEPS; ++i) {
                        double t = double(i) / CURVE_STEPS, u = 1 - t;
                        double k0 = u * u * u, k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
                        b.to({k0 * p0.x + k1 * c.c1x + k2 * c.c2x + k3 * c.x,
                              k0 * p0.y + k1 * c.c1y + k2 * c.c2y + k3 * c.y});
                    }
                } else if constexpr (std::is_same_v<T, gfx::DrawRect>) {
                    b.closedShape({{c.x, c.y}, {c.x + c.w, c.y}, {c.x + c.w, c.y + c.h}, {c.x, c.y + c.h}});
                } else if constexpr (std::is_same_v<T, gfx::DrawRoundRect>) {
                    b.closedShape(roundRectPolygon(c));
                } else if constexpr (std::is_same_v<T, gfx::DrawCircle>) {
                    b.closedShape(ellipsePolygon(c.x, c.y, std::abs(c.r), std::abs(c.r)));
                } else if constexpr (std::is_same_v<T, gfx::DrawEllipse>) {
                    b.closedShape(ellipsePolygon(c.x + c.w / 2, c.y + c.h / 2, std::abs(c.w / 2), std::abs(c.h / 2)));
                }
            },
            cmd);
    }
    // Commits a fill or line that the commands left open; otherwise its last piece would be lost.
    b.endFill();
    b.flushLine();

    double l = std::numeric_limits<double>::infinity(), t = l, r = -l, bt = -l;
    auto grow = [&](Point p, double pad) {
        l = std::min(l, p.x - pad);
        t = std::min(t, p.y - pad);
        r = std::max(r, p.x + pad);
        bt = std::max(bt, p.y + pad);
    };
    for (const auto& fill : f->fills)
        for (const auto& c : fill.contours)
            for (auto p : c) grow(p, 0);
    for (const auto& s : f->strokes)
        for (auto p : s.points) grow(p, s.halfWidth);
    // With no points the limits stay infinite and inverted, so this test fails and bounds keeps
    // its empty default. A line of thickness 4 from (0,0) to (10,0) gives x -2, y -2, width 14 and
    // height 4.
    if (r > l && bt > t) f->bounds = {l, t, r - l, bt - t};
    flat_ = std::move(f);
    return *flat_;
}

Rect Graphics::bounds() const {
    if (boundsDirty_) {
        bounds_ = flattened().bounds;
        boundsDirty_ = false;
    }
    return bounds_;
}

bool Graphics::hitTest(Point p) const {
    const auto& f = flattened();
    // A cheap rejection before the edges are walked; it also answers for an empty drawing.
    if (!f.bounds.contains(p.x, p.y)) return false;
    for (const auto& fill : f.fills) {
        int w = 0;
        // Windings add up within one fill: an outer +1 and an inner -1 give 0, a hole, while two
        // contours in the same direction give 2 and stay filled. Separate fills never cancel each
        // other.
        for (const auto& c : fill.contours) w += winding(c, p);
        if (w != 0) return true;
    }
    for (const auto& s : f.strokes) {
        double lim = s.halfWidth * s.halfWidth;
        std::size_t n = s.points.size();
        // Stored strokes have at least two points, so n - 1 cannot wrap. An open line has one
        // segment fewer than points.
        std::size_t segs = s.closed ? n : n - 1;
        for (std::size_t i = 0; i < segs; ++i)
            if (segmentDistance2(p, s.points[i], s.points[(i + 1) % n]) <= lim) return true;
    }
    return false;
}

Shape::Shape() {
    // Each later drawing command or effective clear on graphics_ thus reports a content change to
    // this object.
    graphics_.onChange = [this] { contentChanged(); };
}

bool Shape::hitTestContent(Point local, bool shape) const { return graphics_.hitTest(local, shape); }

Sprite::Sprite() {
    graphics_.onChange = [this] { contentChanged(); };
}

bool Sprite::hitTestContent(Point local, bool shape) const { return graphics_.hitTest(local, shape); }

}  // namespace rt

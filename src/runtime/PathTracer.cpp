/*
 * Replays a Graphics command list as Move, Line, Cubic and Close operations and hands the finished
 * paths to a PathSink. One drawing command can extend two paths at once, the open fill and the
 * open stroke, which share a single pen position. Changing the fill, ending it or reaching the end
 * of the list emits the fill first and then the strokes gathered meanwhile, so outlines are drawn
 * over their fill. Each trace starts with a fresh tracer that has no fill, line or pen.
 */
#include "runtime/PathTracer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <variant>

namespace rt {

namespace {

constexpr double KAPPA = 0.5522847498307936;  // cubic control distance for a quarter circle

class Tracer {
public:
    explicit Tracer(PathSink& sink) : sink_(sink) {}

    void run(const Graphics& g) {
        // Overload resolution picks the handler, so a new command type in the variant needs its
        // own on() to compile.
        for (const GraphicsCommand& c : g.commands()) std::visit([this](const auto& cmd) { on(cmd); }, c);
        // The list may end without an endFill; this emits whatever is still open.
        flushFill();
    }

private:
    void on(const gfx::BeginFill& c) {
        flushFill();
        fill_ = FillStyle{false, c.color, std::clamp(c.alpha, 0.0, 1.0), {}};
    }
    void on(const gfx::BeginGradientFill& c) {
        flushFill();
        FillStyle f;
        f.gradient = true;
        f.grad = c.fill;
        fill_ = std::move(f);
    }
    void on(const gfx::EndFill&) {
        flushFill();
        fill_.reset();
    }
    void on(const gfx::LineStyle& c) {
        // Must precede the assignment to line_, because the open stroke is stored with the style
        // it was drawn in.
        endStroke();
        line_ = c;
        stroke_.clear();
        if (havePen_) stroke_.push_back({PathOp::Move, {penX_, penY_}});
    }
    void on(const gfx::MoveTo& c) {
        add({PathOp::Move, {c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const gfx::LineTo& c) {
        ensureStart();
        add({PathOp::Line, {c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const gfx::CurveTo& c) {
        ensureStart();
        // Quadratic to cubic: control points two thirds of the way to the quadratic one.
        double c1x = penX_ + 2.0 / 3.0 * (c.cx - penX_), c1y = penY_ + 2.0 / 3.0 * (c.cy - penY_);
        // From pen (0, 0) with control (3, 3) and end (6, 0), the cubic's controls are (2, 2) and
        // (4, 2).
        double c2x = c.x + 2.0 / 3.0 * (c.cx - c.x), c2y = c.y + 2.0 / 3.0 * (c.cy - c.y);
        add({PathOp::Cubic, {c1x, c1y, c2x, c2y, c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const gfx::CubicCurveTo& c) {
        ensureStart();
        add({PathOp::Cubic, {c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const gfx::DrawRect& c) {
        add({PathOp::Move, {c.x, c.y}});
        add({PathOp::Line, {c.x + c.w, c.y}});
        add({PathOp::Line, {c.x + c.w, c.y + c.h}});
        add({PathOp::Line, {c.x, c.y + c.h}});
        closeShape(c.x, c.y);
    }
    void on(const gfx::DrawRoundRect& c) {
        double eh = c.ellipseH < 0 ? c.ellipseW : c.ellipseH;
        // Radii are half the ellipse size, capped at half the side: a 100 by 20 rect with ellipseW
        // 30 and ellipseH -1 gets rx 15 and ry 10.
        double rx = std::min(std::abs(c.ellipseW) / 2, std::abs(c.w) / 2);
        double ry = std::min(std::abs(eh) / 2, std::abs(c.h) / 2);
        if (rx <= 0 || ry <= 0) {
            on(gfx::DrawRect{c.x, c.y, c.w, c.h});
            return;
        }
        double l = c.x, t = c.y, r = c.x + c.w, b = c.y + c.h;
        double kx = rx * KAPPA, ky = ry * KAPPA;
        add({PathOp::Move, {l + rx, t}});
        add({PathOp::Line, {r - rx, t}});
        add({PathOp::Cubic, {r - rx + kx, t, r, t + ry - ky, r, t + ry}});
        add({PathOp::Line, {r, b - ry}});
        add({PathOp::Cubic, {r, b - ry + ky, r - rx + kx, b, r - rx, b}});
        add({PathOp::Line, {l + rx, b}});
        add({PathOp::Cubic, {l + rx - kx, b, l, b - ry + ky, l, b - ry}});
        add({PathOp::Line, {l, t + ry}});
        add({PathOp::Cubic, {l, t + ry - ky, l + rx - kx, t, l + rx, t}});
        closeShape(l + rx, t);
    }
    void on(const gfx::DrawCircle& c) { ellipse(c.x, c.y, c.r, c.r); }
    // x and y are the box corner here, but the centre for a circle: x 10 and w 40 give centre 30,
    // radius 20.
    void on(const gfx::DrawEllipse& c) { ellipse(c.x + c.w / 2, c.y + c.h / 2, c.w / 2, c.h / 2); }

    void ellipse(double cx, double cy, double rx, double ry) {
        double kx = rx * KAPPA, ky = ry * KAPPA;
        add({PathOp::Move, {cx + rx, cy}});
        add({PathOp::Cubic, {cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry}});
        add({PathOp::Cubic, {cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy}});
        add({PathOp::Cubic, {cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry}});
        add({PathOp::Cubic, {cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy}});
        closeShape(cx + rx, cy);
    }

    void closeShape(double x, double y) {
        add({PathOp::Close, {}});
        // Close returns to the shape's start, so a following lineTo continues from there.
        pen(x, y);
    }
    // Drawing without a moveTo starts at the origin.
    void ensureStart() {
        if (havePen_) return;
        add({PathOp::Move, {0, 0}});
        pen(0, 0);
    }
    void pen(double x, double y) {
        penX_ = x;
        penY_ = y;
        havePen_ = true;
    }
    void add(const PathOp& o) {
        if (fill_) fillPath_.push_back(o);
        // Thickness 0 still records a stroke; only a negative one turns it off.
        if (line_ && line_->thickness >= 0) stroke_.push_back(o);
    }

    void endStroke() {
        // A single operation is just the starting Move and draws nothing, so it is dropped.
        if (line_ && line_->thickness >= 0 && stroke_.size() > 1) pendingStrokes_.push_back({stroke_, *line_});
        stroke_.clear();
    }

    void flushFill() {
        // Moves the open stroke into the pending list first, so it is emitted after the fill
        // below.
        endStroke();
        if (fill_ && !fillPath_.empty()) sink_.fill(fillPath_, *fill_);
        fillPath_.clear();
        for (const auto& [path, style] : pendingStrokes_) sink_.stroke(path, style);
        pendingStrokes_.clear();
        // The line style outlives the fill, so the next stroke path reopens at the pen; a lineTo
        // can then follow without a moveTo.
        if (line_ && line_->thickness >= 0 && havePen_) stroke_.push_back({PathOp::Move, {penX_, penY_}});
    }

    PathSink& sink_;
    std::optional<FillStyle> fill_;
    std::optional<gfx::LineStyle> line_;
    PathOps fillPath_, stroke_;
    std::vector<std::pair<PathOps, gfx::LineStyle>> pendingStrokes_;
    double penX_ = 0, penY_ = 0;
    bool havePen_ = false;
};

}  // namespace

void tracePaths(const Graphics& graphics, PathSink& sink) { Tracer(sink).run(graphics); }

}  // namespace rt

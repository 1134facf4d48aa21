/*
 * Turns a recorded list of drawing commands into Cairo fills and strokes. Each paintGraphics call
 * uses a new Painter, whose on() overloads translate commands into move, line, cubic and close
 * steps and append them to the open fill path, the current stroke, or both. Collecting paints
 * nothing: flushFill paints the fill and then the strokes waiting in pendingStrokes_, and it runs
 * when a fill begins or ends and once more after the last command. The pen position outlives these
 * flushes, so a stroke can carry on where the previous one stopped.
 */
#include "render/VectorPainter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>
#include <vector>

namespace render {

namespace {

constexpr double KAPPA = 0.5522847498307936;  // cubic control distance for a quarter circle

struct Op {
    enum Kind { Move, Line, Cubic, Close } kind;
    double p[6];
};
using Path = std::vector<Op>;

struct Fill {
    bool gradient = false;
    std::uint32_t color = 0;
    double alpha = 1;
    rt::GradientFill grad;
};

void rgba(cairo_t* cr, std::uint32_t c, double a) {
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, a);
}

void replay(cairo_t* cr, const Path& path) {
    cairo_new_path(cr);
    for (const Op& o : path) {
        switch (o.kind) {
        case Op::Move: cairo_move_to(cr, o.p[0], o.p[1]); break;
        case Op::Line: cairo_line_to(cr, o.p[0], o.p[1]); break;
        case Op::Cubic: cairo_curve_to(cr, o.p[0], o.p[1], o.p[2], o.p[3], o.p[4], o.p[5]); break;
        case Op::Close: cairo_close_path(cr); break;
        }
    }
}

void setFillSource(cairo_t* cr, const Fill& f) {
    if (!f.gradient) {
        rgba(cr, f.color, f.alpha);
        return;
    }
    const rt::GradientFill& g = f.grad;
    cairo_pattern_t* pat = g.type == rt::GradientType::Linear ? cairo_pattern_create_linear(-819.2, 0, 819.2, 0)
                                                              : cairo_pattern_create_radial(0, 0, 0, 0, 0, 819.2);
    // Lists of unequal length are cut to the shortest, so 3 colours and 3 alphas with 2 ratios
    // give 2 stops and no index runs past an end.
    std::size_t n = std::min({g.colors.size(), g.alphas.size(), g.ratios.size()});
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t c = g.colors[i];
        cairo_pattern_add_color_stop_rgba(pat, std::clamp(g.ratios[i], 0.0, 255.0) / 255.0, ((c >> 16) & 0xFF) / 255.0,
                                          ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                                          std::clamp(g.alphas[i], 0.0, 1.0));
    }
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    // The pattern matrix maps user space into gradient space: the inverse of the box matrix.
    const rt::Matrix& m = g.matrix;
    // A zero determinant leaves no inverse to set, so the pattern then keeps its identity matrix
    // and gradient space equals user space.
    if (m.a * m.d - m.b * m.c != 0) {
        rt::Matrix inv = m.inverted();
        cairo_matrix_t cm{inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty};
        cairo_pattern_set_matrix(pat, &cm);
    }
    cairo_set_source(cr, pat);
    cairo_pattern_destroy(pat);
}

class Painter {
public:
    explicit Painter(cairo_t* cr) : cr_(cr) {}

    void run(const rt::Graphics& g) {
        for (const rt::GraphicsCommand& c : g.commands()) std::visit([this](const auto& cmd) { on(cmd); }, c);
        flushFill();
    }

private:
    void on(const rt::gfx::BeginFill& c) {
        // Flushing must come before fill_ is replaced, or the steps collected so far would be
        // painted in the new colour.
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
        // endStroke pairs the collected steps with line_, so it has to run before the new style is
        // stored.
        endStroke();
        line_ = c;
        stroke_.clear();
        if (havePen_) stroke_.push_back({Op::Move, {penX_, penY_}});
    }
    void on(const rt::gfx::MoveTo& c) {
        add({Op::Move, {c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const rt::gfx::LineTo& c) {
        ensureStart();
        add({Op::Line, {c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const rt::gfx::CurveTo& c) {
        ensureStart();
        // Quadratic to cubic: control points two thirds of the way to the quadratic one.
        double c1x = penX_ + 2.0 / 3.0 * (c.cx - penX_), c1y = penY_ + 2.0 / 3.0 * (c.cy - penY_);
        // With the pen at (0,0), control (3,3) and end (6,0), the cubic controls come out at (2,2)
        // and (4,2).
        double c2x = c.x + 2.0 / 3.0 * (c.cx - c.x), c2y = c.y + 2.0 / 3.0 * (c.cy - c.y);
        add({Op::Cubic, {c1x, c1y, c2x, c2y, c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const rt::gfx::CubicCurveTo& c) {
        ensureStart();
        add({Op::Cubic, {c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const rt::gfx::DrawRect& c) {
        add({Op::Move, {c.x, c.y}});
        add({Op::Line, {c.x + c.w, c.y}});
        add({Op::Line, {c.x + c.w, c.y + c.h}});
        add({Op::Line, {c.x, c.y + c.h}});
        closeShape(c.x, c.y);
    }
    void on(const rt::gfx::DrawRoundRect& c) {
        double eh = c.ellipseH < 0 ? c.ellipseW : c.ellipseH;
        // Each radius is half the ellipse size, capped at half the side: w 100, h 20, ellipseW 40
        // and a negative ellipseH give rx 20 and ry 10.
        double rx = std::min(std::abs(c.ellipseW) / 2, std::abs(c.w) / 2);
        double ry = std::min(std::abs(eh) / 2, std::abs(c.h) / 2);
        if (rx <= 0 || ry <= 0) {
            on(rt::gfx::DrawRect{c.x, c.y, c.w, c.h});
            return;
        }
        double l = c.x, t = c.y, r = c.x + c.w, b = c.y + c.h;
        double kx = rx * KAPPA, ky = ry * KAPPA;
        add({Op::Move, {l + rx, t}});
        add({Op::Line, {r - rx, t}});
        add({Op::Cubic, {r - rx + kx, t, r, t + ry - ky, r, t + ry}});
        add({Op::Line, {r, b - ry}});
        add({Op::Cubic, {r, b - ry + ky, r - rx + kx, b, r - rx, b}});
        add({Op::Line, {l + rx, b}});
        add({Op::Cubic, {l + rx - kx, b, l, b - ry + ky, l, b - ry}});
        add({Op::Line, {l, t + ry}});
        add({Op::Cubic, {l, t + ry - ky, l + rx - kx, t, l + rx, t}});
        closeShape(l + rx, t);
    }
    void on(const rt::gfx::DrawCircle& c) { ellipse(c.x, c.y, c.r, c.r); }
    void on(const rt::gfx::DrawEllipse& c) { ellipse(c.x + c.w / 2, c.y + c.h / 2, c.w / 2, c.h / 2); }

    // Four quarter-turn cubics, starting and ending at the rightmost point, which is also where
    // the pen is left. For a radius of 10 the control points lie about 5.52 from the axis points.
    void ellipse(double cx, double cy, double rx, double ry) {
        double kx = rx * KAPPA, ky = ry * KAPPA;
        add({Op::Move, {cx + rx, cy}});
        add({Op::Cubic, {cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry}});
        add({Op::Cubic, {cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy}});
        add({Op::Cubic, {cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry}});
        add({Op::Cubic, {cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy}});
        closeShape(cx + rx, cy);
    }

    void closeShape(double x, double y) {
        add({Op::Close, {}});
        pen(x, y);
    }
    // Drawing without a moveTo starts at the origin.
    void ensureStart() {
        if (havePen_) return;
        add({Op::Move, {0, 0}});
        pen(0, 0);
    }
    void pen(double x, double y) {
        penX_ = x;
        penY_ = y;
        havePen_ = true;
    }
    // A step goes to both paths when a fill and a line are active. Thickness 0 still counts as a
    // line; a negative one turns lines off.
    void add(const Op& o) {
        if (fill_) fillPath_.push_back(o);
        if (line_ && line_->thickness >= 0) stroke_.push_back(o);
    }

    void endStroke() {
        // A stroke of one step is just its opening Move and draws nothing, so it is dropped. The
        // style is stored with the path because line_ may change before the flush.
        if (line_ && line_->thickness >= 0 && stroke_.size() > 1) pendingStrokes_.push_back({stroke_, *line_});
        stroke_.clear();
    }

    void flushFill() {
        endStroke();
        if (fill_ && !fillPath_.empty()) {
            replay(cr_, fillPath_);
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
            setFillSource(cr_, *fill_);
            cairo_fill(cr_);
        }
        fillPath_.clear();
        for (auto& [path, style] : pendingStrokes_) {
            replay(cr_, path);
            double w = style.thickness;
            // Measures one device pixel in user units, as the lower limit for the line width: at a
            // scale of 4 the result is 0.25, so a width of 0.1 is raised to 0.25.
            double dx = 1, dy = 0;
            cairo_device_to_user_distance(cr_, &dx, &dy);
            double onePixel = std::hypot(dx, dy);
            cairo_set_line_width(cr_, std::max(w, onePixel));  // 0 is a hairline
            cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
            rgba(cr_, style.color, std::clamp(style.alpha, 0.0, 1.0));
            cairo_stroke(cr_);
        }
        pendingStrokes_.clear();
        // Lines may go on after the flush, so the next stroke is seeded with the pen position.
        if (line_ && line_->thickness >= 0 && havePen_) stroke_.push_back({Op::Move, {penX_, penY_}});
    }

    cairo_t* cr_;
    std::optional<Fill> fill_;
    std::optional<rt::gfx::LineStyle> line_;
    Path fillPath_, stroke_;
    std::vector<std::pair<Path, rt::gfx::LineStyle>> pendingStrokes_;
    double penX_ = 0, penY_ = 0;
    bool havePen_ = false;
};

}  // namespace

void paintGraphics(cairo_t* cr, const rt::Graphics& graphics) {
    // The save and restore pair keeps the source, fill rule and line settings chosen by the
    // Painter from leaking into the caller's later drawing.
    cairo_save(cr);
    Painter(cr).run(graphics);
    cairo_restore(cr);
}

}  // namespace render

/*
 * Turns a recorded Graphics into Cairo drawing calls. paintGraphics hands a Painter to
 * rt::tracePaths, which calls back fill and stroke with finished paths; each callback replays its
 * path into the context, sets its own source and style, then paints. Painter borrows the context
 * and keeps nothing else, so the order of the callbacks is the order of painting.
 */
#include "render/VectorPainter.h"

#include <algorithm>
#include <cmath>

#include "runtime/PathTracer.h"

namespace render {

namespace {

void rgba(cairo_t* cr, std::uint32_t c, double a) {
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, a);
}

void replay(cairo_t* cr, const rt::PathOps& path) {
    cairo_new_path(cr);
    for (const rt::PathOp& o : path) {
        switch (o.kind) {
        case rt::PathOp::Move: cairo_move_to(cr, o.p[0], o.p[1]); break;
        case rt::PathOp::Line: cairo_line_to(cr, o.p[0], o.p[1]); break;
        case rt::PathOp::Cubic: cairo_curve_to(cr, o.p[0], o.p[1], o.p[2], o.p[3], o.p[4], o.p[5]); break;
        case rt::PathOp::Close: cairo_close_path(cr); break;
        }
    }
}

void setFillSource(cairo_t* cr, const rt::FillStyle& f) {
    if (!f.gradient) {
        rgba(cr, f.color, f.alpha);
        return;
    }
    const rt::GradientFill& g = f.grad;
    cairo_pattern_t* pat = g.type == rt::GradientType::Linear ? cairo_pattern_create_linear(-819.2, 0, 819.2, 0)
                                                              : cairo_pattern_create_radial(0, 0, 0, 0, 0, 819.2);
    // The three lists are read in step, so the shortest one sets the number of stops and extra
    // entries are ignored. A ratio of 51 becomes offset 51 / 255 = 0.2.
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
    // A box matrix with a zero determinant has no inverse. The pattern then keeps its identity
    // matrix and the gradient is laid out directly in user space.
    if (m.a * m.d - m.b * m.c != 0) {
        rt::Matrix inv = m.inverted();
        cairo_matrix_t cm{inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty};
        cairo_pattern_set_matrix(pat, &cm);
    }
    cairo_set_source(cr, pat);
    // The context holds its own reference to the source, so this releases only ours.
    cairo_pattern_destroy(pat);
}

class Painter : public rt::PathSink {
public:
    explicit Painter(cairo_t* cr) : cr_(cr) {}

    void fill(const rt::PathOps& path, const rt::FillStyle& style) override {
        replay(cr_, path);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        setFillSource(cr_, style);
        cairo_fill(cr_);
    }
    void stroke(const rt::PathOps& path, const rt::gfx::LineStyle& style) override {
        replay(cr_, path);
        double dx = 1, dy = 0;
        // Measures one device pixel in user units, since line widths are scaled by the context's
        // matrix. At a scale of 2 it is 0.5, so a thickness of 0.1 is raised to 0.5 and still
        // covers one pixel.
        cairo_device_to_user_distance(cr_, &dx, &dy);
        const double onePixel = std::hypot(dx, dy);
        cairo_set_line_width(cr_, std::max(style.thickness, onePixel));  // 0 is a hairline
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        rgba(cr_, style.color, std::clamp(style.alpha, 0.0, 1.0));
        cairo_stroke(cr_);
    }

private:
    cairo_t* cr_;
};

}  // namespace

void paintGraphics(cairo_t* cr, const rt::Graphics& graphics) {
    // Keeps the source, fill rule and line settings made by the painter from leaking into the
    // caller's later drawing.
    cairo_save(cr);
    Painter painter(cr);
    rt::tracePaths(graphics, painter);
    cairo_restore(cr);
}

}  // namespace render

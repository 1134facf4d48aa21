// Labels sit on coloured button faces, white or coloured letters: each must stand out from the face
// under it by the contrast that small readers need (relative luminance, as for text on the web).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <variant>

#include "runtime/ArtLibrary.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"

namespace {

// The ratio runs from 1, for equal colours, to 21, for black against white; a label at exactly 3
// passes, since the test below reports only smaller values.
constexpr double MIN_CONTRAST = 3.0;

// Takes one byte of a 0xRRGGBB colour, chosen by shift (16 red, 8 green, 0 blue), and undoes the
// sRGB curve. Byte 0x80 is 0.502 as stored but only about 0.216 as light.
double channel(std::uint32_t c, int shift) {
    const double v = ((c >> shift) & 0xFF) / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double luminance(std::uint32_t c) { return 0.2126 * channel(c, 16) + 0.7152 * channel(c, 8) + 0.0722 * channel(c, 0); }
// The order of the two colours does not matter. Adding 0.05 keeps the divisor above zero for
// black: white on black gives 1.05 / 0.05 = 21.
double contrast(std::uint32_t a, std::uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The last opaque plain fill of g whose shape (box, circle or ellipse) holds p.
std::optional<std::uint32_t> fillUnder(const rt::Graphics& g, rt::Point p) {
    // fill is the colour in force at this command, found the latest hit. The loop runs to the end
    // because later shapes paint over earlier ones.
    std::optional<std::uint32_t> fill, found;
    for (const auto& cmd : g.commands()) {
        if (const auto* f = std::get_if<rt::gfx::BeginFill>(&cmd)) {
            fill = f->alpha >= 1 ? std::optional(f->color) : std::nullopt;
        } else if (std::holds_alternative<rt::gfx::EndFill>(cmd) || std::holds_alternative<rt::gfx::BeginGradientFill>(cmd)) {
            // A gradient has no single colour to compare with, so shapes drawn under it are passed
            // over until the next plain fill.
            fill.reset();
        } else if (!fill) {
            continue;
        } else if (const auto* r = std::get_if<rt::gfx::DrawRect>(&cmd)) {
            if (p.x >= r->x && p.x <= r->x + r->w && p.y >= r->y && p.y <= r->y + r->h) found = fill;
        } else if (const auto* r = std::get_if<rt::gfx::DrawRoundRect>(&cmd)) {
            if (p.x >= r->x && p.x <= r->x + r->w && p.y >= r->y && p.y <= r->y + r->h) found = fill;
        } else if (const auto* c = std::get_if<rt::gfx::DrawCircle>(&cmd)) {
            if (std::hypot(p.x - c->x, p.y - c->y) <= c->r) found = fill;
        } else if (const auto* e = std::get_if<rt::gfx::DrawEllipse>(&cmd)) {
            // x and y are the corner of the ellipse's box, so the point is measured from the
            // centre in half-widths and half-heights. With x = 0 and w = 100, p.x = 75 gives dx =
            // 0.5.
            const double dx = (p.x - e->x - e->w / 2) / (e->w / 2), dy = (p.y - e->y - e->h / 2) / (e->h / 2);
            if (dx * dx + dy * dy <= 1) found = fill;
        }
    }
    return found;
}

// Goes through the tree in painting order and stops at the label, so whatever is drawn over the
// label never counts as its face.
struct Walk {
    const rt::DisplayObject* root;
    rt::Point at;                        // the label's centre, in root units
    std::optional<std::uint32_t> face;  // the topmost face drawn before the label
    void visit(const rt::DisplayObject& o, const rt::DisplayObject& label, bool& done) {
        if (done || !o.visible()) return;
        if (&o == &label) {
            done = true;
            return;
        }
        const rt::Graphics* g = nullptr;
        if (const auto* s = dynamic_cast<const rt::Shape*>(&o)) g = &s->graphics();
        if (const auto* s = dynamic_cast<const rt::Sprite*>(&o)) g = &s->graphics();
        if (g && o.alpha() >= 1) {
            rt::Matrix m = o.concatenatedMatrix();
            // m must lead from the object's own units to the root's. When the root has a parent,
            // what lies above the root is cancelled out; the inverse then brings the label's
            // centre into the units of the drawing commands.
            if (root->parent()) m = root->concatenatedMatrix().inverted() * m;
            if (auto f = fillUnder(*g, m.inverted().apply(at))) face = f;
        }
        if (const auto* c = o.asContainer())
            for (const auto& ch : c->children()) visit(*ch, label, done);
    }
};

// The pointers are borrowed from the tree, so the clip must outlive the list. An empty field still
// counts if its format sets a colour.
void labelsOf(const rt::DisplayObject& o, std::vector<const rt::TextField*>& out) {
    if (!o.visible()) return;
    if (const auto* tf = dynamic_cast<const rt::TextField*>(&o)) {
        if (!tf->text().empty() || tf->defaultTextFormat().color) out.push_back(tf);
        return;
    }
    if (const auto* c = o.asContainer())
        for (const auto& ch : c->children()) labelsOf(*ch, out);
}

std::string pathOf(const rt::DisplayObject& o, const rt::DisplayObject& root) {
    std::string path;
    for (const rt::DisplayObject* p = &o; p && p != &root; p = p->parent())
        path = p->name() + (path.empty() ? "" : "." + path);
    return path;
}

}  // namespace

// White labels and coloured ones alike.
TEST(LabelContrast, EveryLabelStandsOutFromTheFaceUnderIt) {
    rt::Runtime runtime;
    const auto& library = rt::ArtLibrary::instance();
    // Failures are gathered rather than asserted one by one, so a single run names every weak
    // label.
    std::ostringstream weak;
    int measured = 0;
    for (const std::string& name : library.names()) {
        auto clip = library.create(name);
        std::vector<const rt::TextField*> labels;
        labelsOf(*clip, labels);
        for (const auto* tf : labels) {
            const rt::Rect b = tf->getBounds(clip.get());
            Walk walk{clip.get(), {b.x + b.width / 2, b.y + b.height / 2}, std::nullopt};
            bool done = false;
            walk.visit(*clip, *tf, done);
            if (!walk.face) continue;  // not on a face of its own
            ++measured;
            // The letters' rim, where they carry one, is what meets the face.
            const std::uint32_t ink = tf->defaultTextFormat().color.value_or(0);
            // The better of letters and rim decides: ink at 1.5 passes with an opaque outer glow
            // at 4. A format without a colour is measured as black.
            double best = contrast(ink, *walk.face);
            for (const auto& f : tf->filters())
                if (const auto* glow = std::get_if<rt::GlowFilter>(&f); glow && glow->alpha >= 1 && !glow->inner)
                    best = std::max(best, contrast(glow->color, *walk.face));
            if (best < MIN_CONTRAST)
                weak << "\n  " << name << " " << pathOf(*tf, *clip) << " #" << std::hex << ink << " on #" << *walk.face << std::dec
                     << ": " << best;
        }
    }
    // Without this count the test would also pass if no label were ever matched to a face.
    EXPECT_GT(measured, 5) << "no label found on a face";
    EXPECT_TRUE(weak.str().empty()) << "labels below " << MIN_CONTRAST << ":1 against their face:" << weak.str();
}

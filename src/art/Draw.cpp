/*
 * Draws the shapes that the art classes share and wraps them, with labels and clips, in factories
 * that build a new object at each call. Figures are painted in layers, later ones over earlier
 * ones, so the order of the blocks is part of the picture. Sizes inside a figure are fractions of
 * its radius or size, which lets it scale as a whole. The line style lasts from one call to the
 * next, so a helper that sets none draws with whatever its caller left.
 */
#include "art/Draw.h"

#include <cmath>

#include "art/Art.h"
#include "runtime/Filters.h"

namespace art {

namespace {
// One pair of flags for the whole program, not one per run's context; both stay off until
// setShapeCues is called.
bool cuesOn = false, cuesCalm = false;
}  // namespace

void setShapeCues(bool on, bool calm) {
    cuesOn = on;
    cuesCalm = calm;
}
bool shapeCues() { return cuesOn; }
bool calmCues() { return cuesCalm; }

void useTimeline(rt::ArtLibrary& lib, const char* name, std::shared_ptr<rt::Timeline> t, bool stopped) {
    // The callback holds a share of the timeline, which keeps it alive as long as the class stays
    // registered. Every clip of the class is given this same timeline, so a change to it reaches
    // them all.
    lib.registerClass(name, [t, stopped](rt::MovieClip& clip) {
        clip.setTimeline(t);
        if (stopped) clip.stop();
    });
}

rt::Timeline::Factory label(double w, double h, double size, std::uint32_t colour, std::string text,
                            rt::TextAlign align) {
    // Everything is captured by value, because the factory runs after this call has returned and
    // may run many times. Each run makes a field of its own.
    return [=] {
        auto tf = std::make_shared<rt::TextField>();
        rt::TextFormat f;
        f.font = "Noto Sans";
        f.size = size;
        f.bold = true;
        f.color = colour;
        f.align = align;
        tf->setDefaultTextFormat(f);
        tf->setBoxSize(w, h);
        tf->setSelectable(false);
        tf->setMouseEnabled(false);
        if (!text.empty()) tf->setText(text);
        // Light letters carry a thin deeper rim that stands out from a pale face too.
        if (colour == color::white || colour == color::rose) {
            rt::GlowFilter rim;
            rim.color = colour == color::white ? color::cocoaDeep : color::roseDeep;
            rim.blurX = rim.blurY = 2.5;
            rim.strength = 8;
            tf->setFilters({rim});
        }
        return std::static_pointer_cast<rt::DisplayObject>(tf);
    };
}

std::shared_ptr<rt::MovieClip> clipOf(const std::shared_ptr<rt::Timeline>& t, const std::string& artClass, bool stopped,
                                      bool button) {
    auto clip = std::make_shared<rt::MovieClip>(t);
    clip->setArtClass(artClass);
    if (stopped) clip->stop();
    if (button) {
        clip->setButtonMode(true);
        clip->setMouseChildren(false);
    }
    return clip;
}

rt::Timeline::Factory clipFactory(std::shared_ptr<rt::Timeline> t, std::string artClass, bool stopped, bool button) {
    // Each call makes a new clip, but all of them share the one timeline held here.
    return [t = std::move(t), artClass = std::move(artClass), stopped, button] {
        return std::static_pointer_cast<rt::DisplayObject>(clipOf(t, artClass, stopped, button));
    };
}

void panel(rt::Graphics& g, double x, double y, double w, double h, double radius, std::uint32_t fill,
           std::uint32_t rim) {
    // The radius is doubled because raisedBox takes the full width of the corner ellipse: a radius
    // of 20 becomes a corner of 40.
    raisedBox(g, x, y, w, h, radius * 2, {fill, rim, 4, 6, rim, 1});
    g.beginFill(color::white, 0.35);
    // The sheen is inset by 0.6 of the radius at both ends: a panel 200 wide with radius 20 gets
    // one 176 wide, starting 12 in. A panel must be wider than 1.2 radii for any sheen to remain.
    g.drawRoundRect(x + radius * 0.6, y + 8, w - radius * 1.2, h * 0.22, h * 0.2);
    g.endFill();
}

void raisedDisc(rt::Graphics& g, double x, double y, double r, const Raised& look) {
    // Clearing the line first keeps a caller's outline off the shadow. The shadow comes before the
    // face, so only the part that drop and spread push past the edge stays visible.
    g.lineStyle();
    g.beginFill(look.shadow, look.shadowAlpha);
    g.drawCircle(x, y + look.drop, r + look.spread);
    g.endFill();
    g.lineStyle(look.rimWidth, look.rim);
    g.beginFill(look.fill);
    g.drawCircle(x, y, r);
    g.endFill();
    g.lineStyle();
}

void raisedBox(rt::Graphics& g, double x, double y, double w, double h, double corner, const Raised& look) {
    g.lineStyle();
    g.beginFill(look.shadow, look.shadowAlpha);
    // Spread grows the shadow on all four sides: a box 100 wide with a spread of 3 gets a shadow
    // 106 wide, starting 3 further left. The corner size stays the same.
    g.drawRoundRect(x - look.spread, y + look.drop - look.spread, w + 2 * look.spread, h + 2 * look.spread, corner);
    g.endFill();
    g.lineStyle(look.rimWidth, look.rim);
    g.beginFill(look.fill);
    g.drawRoundRect(x, y, w, h, corner);
    g.endFill();
    g.lineStyle();
}

// The toes reach well past r: the print spans 2.27 r above y, 0.85 r below it and 1.57 r to each
// side. Leave that much room when placing it near an edge.
void paw(rt::Graphics& g, double x, double y, double r, std::uint32_t fill, double alpha) {
    g.beginFill(fill, alpha);
    g.drawEllipse(x - r, y - r * 0.75, r * 2, r * 1.6);
    const double toes[4][2] = {{-1.15, -1.35}, {-0.4, -1.85}, {0.4, -1.85}, {1.15, -1.35}};
    for (auto& t : toes) g.drawCircle(x + t[0] * r, y + t[1] * r, r * 0.42);
    g.endFill();
}

void eyesAndCheeks(rt::Graphics& g, double x, double y, double r) {
    g.beginFill(color::cocoa);
    // drawEllipse takes the top left corner, so mirrored parts have unlike offsets: the left eye
    // runs from -0.5 r to -0.22 r, the right one from 0.22 r to 0.5 r.
    g.drawEllipse(x - r * 0.5, y - r * 0.25, r * 0.28, r * 0.36);
    g.drawEllipse(x + r * 0.22, y - r * 0.25, r * 0.28, r * 0.36);
    g.endFill();
    g.beginFill(color::white);
    // The sparkles are not mirrored. Each sits 0.04 r to the right of its eye's centre, so both
    // eyes seem lit from the same side.
    g.drawCircle(x - r * 0.32, y - r * 0.15, r * 0.07);
    g.drawCircle(x + r * 0.4, y - r * 0.15, r * 0.07);
    g.endFill();
    g.beginFill(color::pink, 0.8);
    g.drawEllipse(x - r * 0.8, y + r * 0.12, r * 0.34, r * 0.2);
    g.drawEllipse(x + r * 0.46, y + r * 0.12, r * 0.34, r * 0.2);
    g.endFill();
}

void kittenFace(rt::Graphics& g, double x, double y, double r, std::uint32_t fur, std::uint32_t inner) {
    // The ears are drawn before the head, whose fill then hides their lower edges. The inner ears
    // come after the head and without a line, so they have no outline.
    g.lineStyle(r * 0.06, color::cocoa);
    // ears
    g.beginFill(fur);
    g.moveTo(x - r * 0.95, y - r * 0.2);
    g.lineTo(x - r * 0.75, y - r * 1.15);
    g.lineTo(x - r * 0.2, y - r * 0.8);
    g.lineTo(x - r * 0.95, y - r * 0.2);
    g.moveTo(x + r * 0.95, y - r * 0.2);
    g.lineTo(x + r * 0.75, y - r * 1.15);
    g.lineTo(x + r * 0.2, y - r * 0.8);
    g.lineTo(x + r * 0.95, y - r * 0.2);
    g.endFill();
    g.beginFill(fur);
    g.drawEllipse(x - r, y - r * 0.85, r * 2, r * 1.75);
    g.endFill();
    g.lineStyle();
    g.beginFill(inner);
    g.moveTo(x - r * 0.78, y - r * 0.4);
    g.lineTo(x - r * 0.68, y - r * 0.95);
    g.lineTo(x - r * 0.38, y - r * 0.72);
    g.moveTo(x + r * 0.78, y - r * 0.4);
    g.lineTo(x + r * 0.68, y - r * 0.95);
    g.lineTo(x + r * 0.38, y - r * 0.72);
    g.endFill();
    eyesAndCheeks(g, x, y, r);
    // nose, smile
    g.beginFill(color::rose);
    g.moveTo(x - r * 0.1, y + r * 0.12);
    g.lineTo(x + r * 0.1, y + r * 0.12);
    g.lineTo(x, y + r * 0.25);
    g.lineTo(x - r * 0.1, y + r * 0.12);
    g.endFill();
    g.lineStyle(r * 0.05, color::cocoa);
    // Two curves meet under the nose at 0.27 r. No fill is open here, so they stay plain strokes.
    g.moveTo(x - r * 0.22, y + r * 0.32);
    g.curveTo(x - r * 0.1, y + r * 0.45, x, y + r * 0.27);
    g.curveTo(x + r * 0.1, y + r * 0.45, x + r * 0.22, y + r * 0.32);
    // whiskers
    g.lineStyle(r * 0.03, color::cocoa, 0.7);
    // The side is -1 for left and 1 for right, so one set of offsets serves both cheeks.
    for (int side = -1; side <= 1; side += 2) {
        g.moveTo(x + side * r * 0.45, y + r * 0.25);
        g.lineTo(x + side * r * 1.1, y + r * 0.15);
        g.moveTo(x + side * r * 0.45, y + r * 0.32);
        g.lineTo(x + side * r * 1.1, y + r * 0.38);
    }
    g.lineStyle();
}

void star(rt::Graphics& g, double x, double y, double outer, double inner, std::uint32_t fill) {
    g.beginFill(fill);
    // Eleven points close the outline: steps of 36 degrees start straight up and alternate outer
    // and inner radius, and point 10 falls on point 0 again after a full turn.
    for (int i = 0; i <= 10; ++i) {
        double a = -M_PI / 2 + i * M_PI / 5;
        double r = (i % 2) ? inner : outer;
        double px = x + std::cos(a) * r, py = y + std::sin(a) * r;
        if (i == 0)
            g.moveTo(px, py);
        else
            g.lineTo(px, py);
    }
    g.endFill();
}

void closeCross(rt::Graphics& g, double arm, double width, std::uint32_t colour) {
    // The style stays set after the cross is drawn, so a caller that goes on drawing must clear
    // it. One stroke spans 2 x arm on each axis.
    g.lineStyle(width, colour);
    g.moveTo(-arm, -arm);
    g.lineTo(arm, arm);
    g.moveTo(arm, -arm);
    g.lineTo(-arm, arm);
}

void heart(rt::Graphics& g, double x, double y, double s, std::uint32_t fill) {
    g.beginFill(fill);
    // Starts at the lower tip, goes up the left lobe to the notch and comes back down the right
    // one. With s = 12 the tip lies 5.4 below y and the notch 3.6 above it.
    g.moveTo(x, y + s * 0.45);
    g.cubicCurveTo(x - s * 0.9, y - s * 0.1, x - s * 0.45, y - s * 0.75, x, y - s * 0.3);
    g.cubicCurveTo(x + s * 0.45, y - s * 0.75, x + s * 0.9, y - s * 0.1, x, y + s * 0.45);
    g.endFill();
}

void barTrack(rt::Graphics& g, double w, double h, double rim) {
    g.beginFill(color::cocoa, 0.25);
    // The corner equals the full height, which makes both ends half circles. With h = 20 and a rim
    // of 3 the outer shape is 26 high with a corner of 26.
    g.drawRoundRect(-rim, -rim, w + 2 * rim, h + 2 * rim, h + 2 * rim);
    g.endFill();
    g.beginFill(color::white);
    g.drawRoundRect(0, 0, w, h, h);
    g.endFill();
}

std::shared_ptr<rt::Timeline> fillingBarTimeline(const BarLook& look) {
    auto t = std::make_shared<rt::Timeline>(1);
    // Track and bar are separate named objects on the same frame, so that scaling the bar leaves
    // the track whole. The look is copied into both closures, since they run after this call.
    t->place("track", shape([look](rt::Graphics& g) { barTrack(g, look.w, look.h, look.rim); }), 1, 1);
    t->place("bar", shape([look](rt::Graphics& g) {
                 const double w = look.w, h = look.h;
                 g.beginGradientFill(rt::GradientType::Linear, {look.from, look.to}, {1, 1}, {0, 255},
                                     rt::Matrix{0, h / 1638.4, -w / 1638.4, 0, w / 2, h / 2});
                 // Scaling squeezes the round ends and the sheen along with the body: a bar 200
                 // wide at scaleX 0.5 shows 100, with ends half as wide.
                 g.drawRoundRect(0, 0, w, h, h);
                 g.endFill();
                 g.beginFill(color::white, look.sheenAlpha);
                 g.drawRoundRect(look.sheenX, look.sheenY, w - 2 * look.sheenX, look.sheenH, look.sheenH);
                 g.endFill();
             }),
             1, 1);
    return t;
}

}  // namespace art

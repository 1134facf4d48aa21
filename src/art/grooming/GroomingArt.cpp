// Art of the grooming levels: the seven scenes, their pieces, the three mothers and the hint pictures.
#include "art/grooming/GroomingArt.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "art/Art.h"
#include "art/Draw.h"

namespace art {
namespace {

using rt::Graphics;
using rt::Placement;
using rt::Timeline;
using TimelinePtr = std::shared_ptr<Timeline>;

// Defined here because standard C++ does not promise M_PI.
constexpr double PI = 3.14159265358979;

// ---------------------------------------------------------------- helpers

// A clip of the given frames as a timeline factory; stopped, named by its art class.
Timeline::Factory clipOf(TimelinePtr t, std::string cls, bool takesPointer = true) {
    // The class name is held as a string of its own, so a temporary may be passed in. Each call
    // makes a new clip over the shared timeline, which lets several pieces of one kind stand on
    // different frames.
    return [t, cls, takesPointer] {
        auto c = std::make_shared<rt::MovieClip>(t);
        c->setArtClass(cls);
        c->stop();
        if (!takesPointer) {
            // Both switches are needed: with the clip alone disabled its children could still
            // catch the press. Tools and highlights use this so that the pointer reaches the fur,
            // bucket or claw beneath them.
            c->setMouseEnabled(false);
            c->setMouseChildren(false);
        }
        return std::static_pointer_cast<rt::DisplayObject>(c);
    };
}

// A clip that plays once: at its last frame it stops, or goes back to `rest` when given.
Timeline::Factory onceClipOf(TimelinePtr t, std::string cls, bool takesPointer, int rest = 0) {
    // Builds on clipOf, so the clip starts stopped and runs only once something plays it. The osv
    // burst passes rest = 1 and returns to its empty first frame; the mice pass nothing and stay
    // on their last frame.
    auto make = clipOf(std::move(t), std::move(cls), takesPointer);
    return [make, rest] {
        auto obj = make();
        // The cast holds because clipOf makes nothing but MovieClips. The script keeps a bare
        // pointer since it belongs to the clip itself; a shared_ptr there would make the clip keep
        // itself alive.
        auto* c = static_cast<rt::MovieClip*>(obj.get());
        c->addFrameScript(c->totalFrames(), [c, rest] {
            if (rest > 0)
                c->gotoAndStop(rest);
            else
                c->stop();
        });
        return obj;
    };
}

// An empty container clip that holds pieces, at the scene's origin.
Timeline::Factory container(TimelinePtr t) {
    // It sets no art class and leaves the pointer settings alone, so the pieces inside still take
    // presses. Sitting at the origin, it lets its children be placed in scene coordinates.
    return [t] {
        auto c = std::make_shared<rt::MovieClip>(t);
        c->stop();
        return std::static_pointer_cast<rt::DisplayObject>(c);
    };
}

// Soft outlined ellipse.
void blob(Graphics& g, double x, double y, double w, double h, std::uint32_t fill, double line = 3,
          std::uint32_t rim = color::cocoa) {
    // Here x and y are the centre and w and h the full size, unlike drawEllipse, which takes the
    // top left corner. With line = 0 no pen is set, and none is cleared either, so a pen left on
    // by the caller would still draw a rim.
    if (line > 0) g.lineStyle(line, rim);
    g.beginFill(fill);
    g.drawEllipse(x - w / 2, y - h / 2, w, h);
    g.endFill();
    // The pen is off after each blob. A caller that goes on drawing outlines must set its
    // lineStyle again.
    g.lineStyle();
}

void circle(Graphics& g, double x, double y, double r, std::uint32_t fill, double alpha = 1) {
    // Fills with whatever pen is current, so switch the pen off first when no rim is wanted.
    g.beginFill(fill, alpha);
    g.drawCircle(x, y, r);
    g.endFill();
}

void eyes(Graphics& g, double x, double y, double gap, double r) {
    // `gap` is the distance of each eye from x, not between the two: a gap of 36 puts the eyes at
    // x - 36 and x + 36.
    for (int s = -1; s <= 1; s += 2) {
        circle(g, x + s * gap, y, r, color::cocoa);
        // The shine is shifted up and to the right in both eyes and not mirrored, as if lit from
        // one side.
        circle(g, x + s * gap + r * 0.35, y - r * 0.35, r * 0.35, color::white);
    }
}

void smile(Graphics& g, double x, double y, double w) {
    // Two curves meeting at (x, y), so w is half the width of the mouth: w = 16 runs from x - 16
    // to x + 16. The pen is a fixed 3 units, as no scale is passed in.
    g.lineStyle(3, color::cocoa);
    g.moveTo(x - w, y);
    g.curveTo(x - w / 2, y + w * 0.7, x, y);
    g.curveTo(x + w / 2, y + w * 0.7, x + w, y);
    g.lineStyle();
}

// A round soap bubble with a shine.
void bubble(Graphics& g, double x, double y, double r, double alpha = 1) {
    // `alpha` multiplies the fill, rim and shine alike, so a faint bubble keeps its look; 0.6
    // gives a fill of 0.57.
    g.lineStyle(2, color::sky, alpha);
    g.beginFill(color::white, 0.95 * alpha);
    g.drawCircle(x, y, r);
    g.endFill();
    g.lineStyle();
    circle(g, x - r * 0.35, y - r * 0.35, r * 0.25, color::sky, 0.6 * alpha);
}

// An invisible-looking fill that keeps a piece's box the same on every frame.
void keepBox(Graphics& g, double w, double h) {
    // Without this ellipse a patch would shrink in size as its bubbles go, and tests against its
    // bounds would change from frame to frame. The alpha is just above zero, so there is still
    // something drawn.
    g.beginFill(color::white, 0.01);
    g.drawEllipse(-w / 2, -h / 2, w, h);
    g.endFill();
}

// A pointing hand (index finger up-left at the origin) for the hint pictures.
void hand(Graphics& g, double x, double y, double s) {
    // (x, y) is at the top of the finger, which spans x - 3s to x + 7s. The palm starts at y +
    // 16s, above the finger's end at y + 24s, so the two overlap.
    g.lineStyle(2.5, color::cocoa);
    g.beginFill(0xFFE0C4);
    g.drawRoundRect(x - 3 * s, y, 10 * s, 24 * s, 10 * s);
    g.endFill();
    g.beginFill(0xFFE0C4);
    g.drawRoundRect(x - 4 * s, y + 16 * s, 26 * s, 22 * s, 12 * s);
    g.endFill();
    g.lineStyle();
}

// A curved arrow from (x1, y1) to (x2, y2) bending through (cx, cy).
void arrow(Graphics& g, double x1, double y1, double cx, double cy, double x2, double y2, std::uint32_t c) {
    g.lineStyle(5, c);
    g.moveTo(x1, y1);
    g.curveTo(cx, cy, x2, y2);
    g.lineStyle();
    // A quadratic curve ends in the direction from its control point to its end point, so this
    // angle makes the head continue the line. If the two points were equal, atan2 would give 0 and
    // the head would point right.
    double a = std::atan2(y2 - cy, x2 - cx);
    g.beginFill(c);
    // The three corners lie 10 units from the end point, the front one at angle a and the others
    // 2.3 radians, about 132 degrees, to either side. The arrow therefore reaches 10 units past
    // (x2, y2).
    g.moveTo(x2 + std::cos(a) * 10, y2 + std::sin(a) * 10);
    g.lineTo(x2 + std::cos(a + 2.3) * 10, y2 + std::sin(a + 2.3) * 10);
    g.lineTo(x2 + std::cos(a - 2.3) * 10, y2 + std::sin(a - 2.3) * 10);
    g.endFill();
}

// ---------------------------------------------------------------- the three mothers

struct Fur {
    // `main` colours the body and head, `light` the belly and muzzle, and `ear` the floppy ears or
    // the inside of pointed ones.
    std::uint32_t main, light, ear;
    int ears;  // 0 pointy cat, 1 floppy dog, 2 big fox
};
// Entry order is the character number less one: 1 is the cat, 2 the dog, 3 the fox. The frames of
// the mother clip follow the same order.
constexpr std::array<Fur, 3> FURS{{{color::orange, 0xFFE2B8, color::pink, 0},
                                   {0xE8B27A, 0xFFF0DC, 0x9A6444, 1},
                                   {0xF2792E, color::white, 0x5A3A2E, 2}}};

// A big sitting mother seen from the front; the origin is the middle of her chest.
void mother(Graphics& g, int character, double s = 1) {
    // `character` must be 1 to 3, since the index is not checked. Parts are painted back to front,
    // tail, body, feet, ears, head and face, so each hides the joint of the one before; moving a
    // block changes what overlaps.
    const Fur& f = FURS[static_cast<std::size_t>(character - 1)];
    // tail
    g.lineStyle(4 * s, color::cocoa);
    g.beginFill(f.main);
    // The fox gets a plain ellipse for a tail, the cat and dog a curved path that ends where it
    // began so that the fill closes.
    if (f.ears == 2) {
        g.drawEllipse(90 * s, 40 * s, 130 * s, 60 * s);
    } else {
        g.moveTo(110 * s, 120 * s);
        g.curveTo(190 * s, 110 * s, 175 * s, 20 * s);
        g.curveTo(165 * s, 0, 160 * s, 30 * s);
        g.curveTo(165 * s, 90 * s, 105 * s, 95 * s);
        g.lineTo(110 * s, 120 * s);
    }
    g.endFill();
    g.lineStyle();
    if (f.ears == 2) blob(g, 200 * s, 70 * s, 40 * s, 36 * s, color::white, 0);
    // body and belly
    blob(g, 0, 80 * s, 250 * s, 200 * s, f.main, 4 * s);
    blob(g, 0, 95 * s, 150 * s, 140 * s, f.light, 0);
    // feet
    blob(g, -60 * s, 172 * s, 80 * s, 40 * s, f.main, 3 * s);
    blob(g, 60 * s, 172 * s, 80 * s, 40 * s, f.main, 3 * s);
    // ears behind the head
    g.lineStyle(4 * s, color::cocoa);
    // The ears go before the head so that its ellipse covers their lower ends. `side` mirrors x:
    // -1 is the left ear, 1 the right.
    for (int side = -1; side <= 1; side += 2) {
        g.beginFill(f.ears == 1 ? f.ear : f.main);
        if (f.ears == 1) {
            g.drawEllipse(side * 70 * s - 25 * s, -120 * s, 50 * s, 110 * s);
        } else {
            // The fox's ears are taller: their tips reach y = -195 at s = 1, the cat's -175.
            double h = f.ears == 2 ? 95 : 75;
            g.moveTo(side * 75 * s, -100 * s);
            g.lineTo(side * 70 * s, (-100 - h) * s);
            g.lineTo(side * 15 * s, -125 * s);
            g.lineTo(side * 75 * s, -100 * s);
        }
        g.endFill();
    }
    g.lineStyle();
    if (f.ears != 1) {
        g.beginFill(f.ears == 2 ? f.ear : f.ear);
        // The inner ears are smaller copies: their tips are at -180 for the fox and -158 for the
        // cat, which leaves a border of the main colour.
        for (int side = -1; side <= 1; side += 2) {
            double h = f.ears == 2 ? 80 : 58;
            g.moveTo(side * 62 * s, -108 * s);
            g.lineTo(side * 62 * s, (-100 - h) * s);
            g.lineTo(side * 30 * s, -125 * s);
            g.lineTo(side * 62 * s, -108 * s);
        }
        g.endFill();
    }
    // head
    blob(g, 0, -60 * s, 190 * s, 165 * s, f.main, 4 * s);
    // The fox's cheeks are one curved shape over both sides of the face; the other two get a
    // simple light muzzle.
    if (f.ears == 2) {
        // the fox's white cheeks
        g.beginFill(color::white);
        g.moveTo(-90 * s, -40 * s);
        g.curveTo(-40 * s, -40 * s, 0, 5 * s);
        g.curveTo(40 * s, -40 * s, 90 * s, -40 * s);
        g.curveTo(60 * s, 20 * s, 0, 20 * s);
        g.curveTo(-60 * s, 20 * s, -90 * s, -40 * s);
        g.endFill();
    } else {
        blob(g, 0, -25 * s, 90 * s, 60 * s, f.light, 0);
    }
    eyes(g, 0, -75 * s, 36 * s, 13 * s);
    g.beginFill(color::pink, 0.8);
    g.drawEllipse(-78 * s, -50 * s, 30 * s, 16 * s);
    g.drawEllipse(48 * s, -50 * s, 30 * s, 16 * s);
    g.endFill();
    // The nose is drawn over the muzzle or cheeks. The dog's is larger, 30 by 20 against 20 by 14,
    // and the cat's alone is rose.
    blob(g, 0, -42 * s, f.ears == 1 ? 30 * s : 20 * s, f.ears == 1 ? 20 * s : 14 * s,
         f.ears == 0 ? color::rose : color::cocoa, 0);
    // The mouth's width follows s but its pen does not, so in the small hint pictures the line
    // looks heavier.
    smile(g, 0, -30 * s, 16 * s);
    if (f.ears == 0) {
        g.lineStyle(2 * s, color::cocoa, 0.7);
        for (int side = -1; side <= 1; side += 2) {
            g.moveTo(side * 30 * s, -38 * s);
            g.lineTo(side * 88 * s, -48 * s);
            g.moveTo(side * 30 * s, -30 * s);
            g.lineTo(side * 88 * s, -24 * s);
        }
        g.lineStyle();
    }
}

// The mother clip `char`: frame c shows character c.
TimelinePtr charTimeline(double s = 1) {
    // c and s are copied into each drawing, as the loop variable does not outlast the loop. A clip
    // of this timeline shows a character by standing on the frame of the same number.
    auto t = std::make_shared<Timeline>(3);
    for (int c = 1; c <= 3; ++c)
        t->place("fur" + std::to_string(c), shape([c, s](Graphics& g) { mother(g, c, s); }), c, c);
    return t;
}

// ---------------------------------------------------------------- pieces of the cleaning games

// A foam patch: frame 1 full foam, frame 10 none (foaming shows a dotted "foam here" ring,
// washing a little sparkle of clean fur).
TimelinePtr foamPatchTimeline(bool dottedWhenBare) {
    auto t = std::make_shared<Timeline>(10);
    // The order matters: a frame shows the first `count` entries, so the bubbles at the end of the
    // list go first and the large one in the middle stays longest. The table is static, so the
    // drawings can use it after this function has returned.
    static const double pts[9][3] = {{0, 0, 18},    {-22, 4, 14}, {22, 4, 14},  {-12, -14, 13}, {12, -14, 13},
                                     {-30, -8, 10}, {30, -8, 10}, {-8, 16, 12}, {10, 15, 12}};
    for (int f = 1; f <= 10; ++f) {
        // Frame 1 shows all 9 bubbles, frame 6 shows 4, frame 9 the middle one alone and frame 10
        // none. More than 9 would read past the table.
        int count = 10 - f;  // bubbles shown
        t->place("foam" + std::to_string(f), shape([count, f, dottedWhenBare](Graphics& g) {
                     keepBox(g, 84, 64);
                     if (f == 10) {
                         if (dottedWhenBare) {
                             // Twelve dots, 30 degrees apart, on an ellipse 64 wide and 44 high,
                             // which lies inside the kept box of 84 by 64.
                             for (int i = 0; i < 12; ++i) {
                                 double a = i * PI / 6;
                                 circle(g, std::cos(a) * 32, std::sin(a) * 22, 3.5, color::white, 0.85);
                             }
                         } else {
                             star(g, 0, 0, 12, 5, color::white);
                             star(g, 18, -10, 7, 3, color::sun);
                         }
                         return;
                     }
                     for (int i = 0; i < count; ++i) bubble(g, pts[i][0], pts[i][1], pts[i][2]);
                 }),
                 f, f);
    }
    return t;
}

// A rubbing spot: a ring of foam worked round in circles. Its `hit`, the place to rub now,
// walks round the ring one step per frame; frame 10 is done.
TimelinePtr rubSpotTimeline() {
    // Frames 1 to 9 are the work: the ring stays, a growing row of bubbles shows what is done, and
    // `hit` moves on with it. On frame 10 all of these end and only the shine is left.
    auto t = std::make_shared<Timeline>(10);
    t->place("ring", shape([](Graphics& g) {
                 keepBox(g, 96, 96);
                 g.lineStyle(4, color::white, 0.8);
                 g.drawCircle(0, 0, 30);
                 g.lineStyle();
                 arrow(g, 30, 8, 26, 30, 6, 32, color::lilac);
                 arrow(g, -30, -8, -26, -30, -6, -32, color::lilac);
             }),
             1, 9);
    for (int f = 1; f <= 9; ++f) {
        // The worked part of the ring grows frame by frame.
        t->place("done" + std::to_string(f), shape([f](Graphics& g) {
                     for (int i = 0; i < f; ++i) {
                         // Steps of 40 degrees starting at the top, clockwise because y grows
                         // downwards. Frame f draws f bubbles, so frame 9 closes the circle.
                         double a = -PI / 2 + i * 2 * PI / 9;
                         bubble(g, std::cos(a) * 30, std::sin(a) * 30, 7);
                     }
                 }),
                 f, f);
    }
    int hit = t->place("hit", shape([](Graphics& g) {
                           circle(g, 0, 0, 15, color::sun, 0.9);
                           g.lineStyle(3, color::orange);
                           g.drawCircle(0, 0, 15);
                           g.lineStyle();
                           star(g, 0, 0, 9, 4, color::white);
                       }),
                       1, 9);
    for (int f = 1; f <= 9; ++f) {
        // The same angle as the newest bubble of frame f: frame 1 gives (0, -30), frame 2 gives
        // about (19.3, -23). Keep the two formulas in step, or the mark would leave the row of
        // bubbles.
        double a = -PI / 2 + (f - 1) * 2 * PI / 9;
        t->key(hit, f, Placement{std::cos(a) * 30, std::sin(a) * 30});
    }
    // It keeps the same 96 by 96 box as the ring, so the finished spot does not change its size.
    t->place("shine", shape([](Graphics& g) {
                 keepBox(g, 96, 96);
                 bubble(g, -10, 0, 16);
                 bubble(g, 14, 6, 12);
                 star(g, 0, -24, 12, 5, color::sun);
                 star(g, 26, -14, 8, 3, color::sun);
             }),
             10, 10);
    return t;
}

// The jug: frames 1-20 tip it, 20-49 pour a stream 50 units right of its origin, then it rights itself.
constexpr int POT_FRAMES = 60;
// Two things move separately here: the jug is one piece turned by a key on each frame, while the
// water is a new upright drawing per frame, so it falls straight however the jug is tilted.
TimelinePtr potTimeline() {
    auto t = std::make_shared<Timeline>(POT_FRAMES);
    auto jug = [](Graphics& g) {
        // Drawn upright around its handle; the spout points right.
        g.lineStyle(4, color::cocoa);
        g.beginFill(color::ocean);
        g.moveTo(-30, -40);
        g.lineTo(30, -40);
        g.lineTo(52, -52);
        g.lineTo(40, -30);
        g.curveTo(45, 20, 28, 40);
        g.lineTo(-28, 40);
        g.curveTo(-45, 0, -30, -40);
        g.endFill();
        // An alpha of 0 leaves only the line of the pen, which gives an open handle.
        g.beginFill(color::white, 0);
        g.moveTo(-34, -20);
        g.curveTo(-70, -10, -36, 20);
        g.endFill();
        g.lineStyle();
        g.beginFill(color::sky);
        g.drawEllipse(-26, -46, 52, 14);
        g.endFill();
        g.beginFill(color::white, 0.5);
        g.drawRoundRect(-20, -25, 10, 45, 10);
        g.endFill();
        star(g, 8, 5, 11, 5, color::sun);
    };
    int body = t->place(
        "jug",
        [jug] {
            auto s = std::make_shared<rt::Shape>();
            jug(s->graphics());
            return std::static_pointer_cast<rt::DisplayObject>(s);
        },
        1, POT_FRAMES);
    for (int f = 1; f <= POT_FRAMES; ++f) {
        // The three parts meet at 76 degrees. Frames 1 to 20 rise by 4 a frame, 0 to 76; frames 21
        // to 49 shake between 74 and 78 in runs of two; frame 50 is back at 76 and frame 60 at 0,
        // so the clip ends as it started.
        double tilt;  // degrees, clockwise: the spout goes down
        if (f <= 20)
            tilt = (f - 1) * 4.0;
        else if (f < 50)
            tilt = 76 + ((f % 4) < 2 ? 2 : -2);
        else
            tilt = 76.0 * (POT_FRAMES - f) / (POT_FRAMES - 50);
        t->key(body, f, Placement{0, 0, 1, 1, tilt});
    }
    // The stream falls from the spout at x = 50 down to the fur.
    for (int f = 20; f < 50; ++f) {
        t->place("stream" + std::to_string(f), shape([f](Graphics& g) {
                     // The quarter turn makes the colours run down the stream: 300 units around y
                     // = 170, so from y = 20 at the spout to y = 320 near the splash.
                     g.beginGradientFill(rt::GradientType::Linear, {color::sky, color::ocean}, {0.9, 0.7}, {0, 255},
                                         rt::Matrix{0, 300 / 1638.4, -30 / 1638.4, 0, 50, 170});
                     g.moveTo(40, 20);
                     g.curveTo(52, 100, 42, 330);
                     g.lineTo(62, 330);
                     g.curveTo(62, 100, 58, 20);
                     g.lineTo(40, 20);
                     g.endFill();
                     for (int i = 0; i < 5; ++i) {
                         // Each drop moves down 11 units a frame and starts again at the top after
                         // 290. On frame 20 the first drop has 220 % 290 = 220 and so stands at y
                         // = 260; 62 units separate it from the next.
                         double y = 40 + std::fmod(i * 62 + f * 11, 290);
                         circle(g, 50 + ((i + f) % 3 - 1) * 6, y, 4, color::white, 0.8);
                     }
                     // Five splash drops, the middle one lowest at y = 332 and the outer two 8
                     // higher, follow the round of the fur.
                     for (int i = -2; i <= 2; ++i) circle(g, 52 + i * 14, 332 - std::abs(i) * 4, 6, color::sky, 0.8);
                 }),
                 f, f);
    }
    return t;
}

// A wet patch: frame 1 dripping, frame 10 dry and fluffy.
TimelinePtr wetPatchTimeline() {
    auto t = std::make_shared<Timeline>(10);
    static const double drops[8][2] = {{0, 0}, {-20, -8}, {20, -8}, {-10, 14}, {12, 14}, {-26, 12}, {26, 12}, {0, -18}};
    for (int f = 1; f <= 10; ++f) {
        // Frame 1 shows all 8 drops and frame 8 one. Frame 9 has 0, which leaves only the faint
        // wet patch. On frame 10 the count is -1, but that frame returns before using it.
        int count = 9 - f;
        t->place("wet" + std::to_string(f), shape([count, f](Graphics& g) {
                     keepBox(g, 80, 60);
                     if (f == 10) {
                         star(g, 0, 0, 12, 5, color::sun);
                         star(g, -18, 8, 7, 3, color::white);
                         return;
                     }
                     // The patch dries along with the drops: its alpha goes from 0.26 with 8 drops
                     // to 0.08 with none.
                     g.beginFill(color::ocean, 0.18 * count / 8 + 0.08);
                     g.drawEllipse(-36, -24, 72, 48);
                     g.endFill();
                     for (int i = 0; i < count; ++i) {
                         double x = drops[i][0], y = drops[i][1];
                         g.lineStyle(2, color::ocean);
                         g.beginFill(color::sky);
                         g.moveTo(x, y - 10);
                         g.curveTo(x + 7, y, x + 6, y + 4);
                         g.curveTo(x, y + 11, x - 6, y + 4);
                         g.curveTo(x - 7, y, x, y - 10);
                         g.endFill();
                         g.lineStyle();
                         circle(g, x - 2, y + 1, 2, color::white);
                     }
                 }),
                 f, f);
    }
    return t;
}

// The foam gauge on the sponge: frame 1 full, frame 100 empty.
TimelinePtr gaugeTimeline() {
    auto t = std::make_shared<Timeline>(100);
    t->place("track", shape([](Graphics& g) {
                 g.beginFill(color::cocoa, 0.35);
                 g.drawRoundRect(-32, -5, 64, 10, 10);
                 g.endFill();
             }),
             1, 100);
    // Drawn from x = 0 to the right and placed at -31, so that scaling x shortens it towards its
    // left end and not towards the middle.
    int fill = t->place("bubbles", shape([](Graphics& g) {
                            g.beginFill(color::white);
                            g.drawRoundRect(0, -4, 62, 8, 8);
                            g.endFill();
                        }),
                        1, 99, Placement{-31, 0});
    // Frame 1 gives scale 1, frame 50 about 0.505 and frame 99 about 0.01. The bar is not placed
    // on frame 100 at all, so empty really is empty and a scale of 0 is never set.
    for (int f = 1; f <= 99; ++f) t->key(fill, f, Placement{-31, 0, (100.0 - f) / 99.0, 1});
    return t;
}

TimelinePtr spongeTimeline() {
    auto t = std::make_shared<Timeline>(2);
    for (int f = 1; f <= 2; ++f) {
        bool squeezed = f == 2;
        t->place("body" + std::to_string(f), shape([squeezed](Graphics& g) {
                     // Frame 2 is the squeezed sponge: 34 high in place of 48, around the same
                     // middle. The holes below are moved by h / 48 so that they stay inside it.
                     double h = squeezed ? 34 : 48;
                     g.lineStyle(3, color::cocoa);
                     g.beginFill(color::sun);
                     g.drawRoundRect(-40, -h / 2, 80, h, 18);
                     g.endFill();
                     g.lineStyle();
                     for (int i = 0; i < 6; ++i)
                         circle(g, -26 + i * 10, (i % 2 ? -6 : 6) * h / 48, 3.5, color::orange, 0.7);
                     if (squeezed) {
                         bubble(g, -30, h / 2 + 8, 8);
                         bubble(g, 0, h / 2 + 12, 10);
                         bubble(g, 28, h / 2 + 7, 7);
                     }
                 }),
                 f, f);
    }
    auto gauge = gaugeTimeline();
    // One gauge lies over both frames, so squeezing the sponge does not swap it for another. At y
    // = -34 it floats above the sponge, whose top is at -24.
    t->place("fm", clipOf(gauge, "SpongeGaugeMc", false), 1, 2, Placement{0, -34});
    return t;
}

TimelinePtr ragTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("towel", shape([](Graphics& g) {
                 g.lineStyle(3, color::cocoa);
                 g.beginFill(color::pink);
                 g.moveTo(-45, -30);
                 g.curveTo(0, -40, 45, -30);
                 g.lineTo(50, 28);
                 g.curveTo(0, 40, -50, 28);
                 g.lineTo(-45, -30);
                 g.endFill();
                 g.lineStyle();
                 g.beginFill(color::white, 0.8);
                 g.drawRect(-46, -12, 94, 6);
                 g.drawRect(-47, 8, 96, 6);
                 g.endFill();
                 heart(g, 30, -20, 12, color::rose);
             }),
             1, 1);
    return t;
}

void bucket(Graphics& g) {
    g.lineStyle(4, color::cocoa);
    g.beginFill(color::lilac);
    g.moveTo(-55, -35);
    g.lineTo(55, -35);
    g.lineTo(42, 50);
    g.lineTo(-42, 50);
    g.lineTo(-55, -35);
    g.endFill();
    g.beginFill(color::white, 0);
    // The handle is only a line, as the fill has alpha 0. Its curve peaks at y = -67.5, halfway
    // between its ends and the control point at -100.
    g.moveTo(-50, -35);
    g.curveTo(0, -100, 50, -35);
    g.endFill();
    g.lineStyle();
    // Bubbles come after the bucket's rim and so spill over it; position and radius are worked out
    // from i, which makes the foam uneven but the same each time.
    for (int i = 0; i < 7; ++i) bubble(g, -42 + i * 14, -40 - (i % 2) * 10, 11 + (i % 3) * 2);
    bubble(g, -8, -62, 9);
    bubble(g, 16, -58, 7);
    g.beginFill(color::white, 0.4);
    g.drawRoundRect(-40, -20, 10, 55, 10);
    g.endFill();
}

void glow(Graphics& g, double w, double h) {
    for (int i = 0; i < 3; ++i) {
        // Three rings from the inside out: 10, 7 and 4 units thick with alpha 0.35, 0.6 and 0.85,
        // each 8 wider than the last.
        g.lineStyle(10 - i * 3, color::sun, 0.35 + i * 0.25);
        g.drawEllipse(-w / 2 - i * 4, -h / 2 - i * 4, w + i * 8, h + i * 8);
    }
    g.lineStyle();
}

// ---------------------------------------------------------------- mice

constexpr int MOUSE_STUN = 99;
// The split at MOUSE_STUN is used twice: the running pieces end on it and the caught one starts
// right after, on frame 100, with 21 frames to play.
constexpr int MOUSE_FRAMES = 120;  // 100 on: caught

TimelinePtr mouseRunTimeline() {
    auto t = std::make_shared<Timeline>(4);
    for (int f = 1; f <= 4; ++f) {
        t->place("legs" + std::to_string(f), shape([f](Graphics& g) {
                     // The swing changes sign each frame, and legs on opposite corners go the same
                     // way: on odd frames the lower left and upper right feet move forward, the
                     // other two back.
                     double sw = (f % 2 ? 1 : -1) * 6;
                     g.lineStyle(4, color::cocoa);
                     g.moveTo(-12, 10);
                     g.lineTo(-12 + sw, 18);
                     g.moveTo(12, 10);
                     g.lineTo(12 - sw, 18);
                     g.moveTo(-12, -10);
                     g.lineTo(-12 - sw, -18);
                     g.moveTo(12, -10);
                     g.lineTo(12 + sw, -18);
                     // the tail swings
                     g.lineStyle(3, color::rose);
                     g.moveTo(-26, 0);
                     // The tail changes side every two frames, half as often as the legs, which is
                     // why the cycle needs four frames.
                     g.curveTo(-40, (f <= 2 ? 12 : -12), -52, 0);
                     g.lineStyle();
                 }),
                 f, f);
    }
    return t;
}

// A mouse seen from above, running to the right. Frames 1-99: more and more dizzy; 100 on: caught.
TimelinePtr mouseTimeline() {
    auto t = std::make_shared<Timeline>(MOUSE_FRAMES);
    auto run = mouseRunTimeline();
    // The legs are a clip of their own, named "mc", so they can run through their cycle while the
    // outer frame stands for how dizzy the mouse is. It comes stopped and has to be played.
    t->place(
        "mc",
        [run] {
            auto c = std::make_shared<rt::MovieClip>(run);
            c->setArtClass("MouseRunMc");
            c->stop();
            return std::static_pointer_cast<rt::DisplayObject>(c);
        },
        1, MOUSE_STUN);
    t->place("body", shape([](Graphics& g) {
                 blob(g, 0, 0, 56, 34, 0xBDB5CF);
                 blob(g, 22, 0, 30, 24, 0xBDB5CF, 0);
                 for (int s = -1; s <= 1; s += 2) blob(g, 10, s * 15, 20, 18, color::pink, 2.5);
                 circle(g, 37, 0, 5, color::rose);
                 circle(g, 24, -6, 3.5, color::cocoa);
                 circle(g, 24, 6, 3.5, color::cocoa);
             }),
             1, MOUSE_STUN);
    // Starts on frame 2, so an untouched mouse on frame 1 has no stars.
    int dizzy = t->place("stars", shape([](Graphics& g) {
                             for (int i = 0; i < 3; ++i) {
                                 double a = i * 2 * PI / 3;
                                 star(g, std::cos(a) * 22, std::sin(a) * 22, 9, 4, color::sun);
                             }
                         }),
                         2, MOUSE_STUN);
    // The stars turn 12 degrees a frame and fade in up to frame 40: frame 2 has 24 degrees and
    // alpha 0.05, frame 20 has 240 degrees and 0.5. min holds alpha at 1 from there on.
    for (int f = 2; f <= MOUSE_STUN; ++f) t->key(dizzy, f, Placement{8, 0, 1, 1, f * 12.0, std::min(1.0, f / 40.0)});
    // Caught: the mouse sits in a little cheese house and waves with a heart, then the house fades.
    int house = t->place("caught", shape([](Graphics& g) {
                             g.lineStyle(3, color::cocoa);
                             g.beginFill(color::sun);
                             g.moveTo(-34, 22);
                             g.lineTo(34, 22);
                             g.lineTo(34, -6);
                             g.lineTo(-34, -30);
                             g.lineTo(-34, 22);
                             g.endFill();
                             g.lineStyle();
                             circle(g, -18, 8, 5, color::orange);
                             circle(g, 18, 2, 4, color::orange);
                             blob(g, 0, 8, 22, 20, 0xBDB5CF, 2);
                             circle(g, -4, 6, 2, color::cocoa);
                             circle(g, 4, 6, 2, color::cocoa);
                             heart(g, 0, -30, 18, color::rose);
                         }),
                         100, MOUSE_FRAMES);
    for (int f = 100; f <= MOUSE_FRAMES; ++f) {
        // k runs from 0 on frame 100 to 1 on frame 120; the cast to double keeps the division from
        // being cut to whole numbers.
        double k = (f - 100) / double(MOUSE_FRAMES - 100);
        // The house pops up from 0.6 to 1.2 during the first 30 percent, then shrinks slowly to
        // 0.78. Both halves give 1.2 at k = 0.3, so there is no jump.
        double sc = k < 0.3 ? 0.6 + k * 2 : 1.2 - (k - 0.3) * 0.6;
        // Full until k = 0.7, then fading: frame 117 has k = 0.85 and alpha 0.5, and the last
        // frame has 0. A mouse that stops there is no longer seen, though its clip still exists.
        t->key(house, f, Placement{0, 0, sc, sc, 0, k < 0.7 ? 1 : (1 - k) / 0.3});
    }
    return t;
}

// ---------------------------------------------------------------- claws

// Filing gauges: frames 1..n; `hit` swaps sides of the claw tip so the file goes back and forth.
TimelinePtr regTimeline(int frames, double tipY) {
    // `frames` must be above 2, since the dots are spaced by 44 / (frames - 2). tipY is the y of
    // the claw's tip and is negative, as the claw points up from its base.
    auto t = std::make_shared<Timeline>(frames);
    for (int f = 1; f <= frames; ++f) {
        // There are frames - 1 dots, one per filing step. With 10 frames they are 9, spaced 5.5
        // apart from x = -22 to 22; frame 1 has none filled, frame 4 has 3 and the last frame has
        // all.
        t->place("dust" + std::to_string(f), shape([f, frames, tipY](Graphics& g) {
                     // dots under the claw fill up as the stage is filed
                     for (int i = 0; i < frames - 1; ++i)
                         circle(g, -22 + i * 44.0 / (frames - 2), tipY - 18, 2.5,
                                i < f - 1 ? color::leaf : color::white, i < f - 1 ? 1 : 0.6);
                 }),
                 f, f);
    }
    int h = t->place("hit", shape([](Graphics& g) {
                         circle(g, 0, 0, 12, color::sun, 0.85);
                         g.lineStyle(2.5, color::orange);
                         g.drawCircle(0, 0, 12);
                         g.lineStyle();
                         star(g, 0, 0, 7, 3, color::white);
                     }),
                     1, frames);
    // Odd frames put the mark on the left at x = -16, even ones on the right at 16, so each step
    // forward asks for a stroke across the tip. It sits 4 units below the tip, against the claw's
    // edge.
    for (int f = 1; f <= frames; ++f) t->key(h, f, Placement{f % 2 ? -16.0 : 16.0, tipY + 4});
    return t;
}

// The first two are equal because frame 2 only marks the claw out with a ring; the claw gets
// shorter from frame 3 on.
constexpr std::array<double, 5> CLAW_LEN{58, 58, 44, 32, 22};  // by frame
// Entry 0 belongs to claw frame 2, entry 1 to frame 3 and entry 2 to frame 4.
constexpr std::array<int, 3> REG_FRAMES{10, 11, 11};           // 9 + 10 + 10 filing steps per claw

void claw(Graphics& g, double len, bool neat, double ox = 0, double oy = 0) {
    // The claw grows upwards from its base at (ox, oy), which is 26 wide. The offsets allow the
    // hint picture to draw one directly at its place without a clip.
    g.lineStyle(3, color::cocoa);
    g.beginFill(neat ? 0xFFF4EC : 0xE9E2D6);
    g.moveTo(ox - 13, oy);
    if (neat) {
        // The rounded top peaks at about len - 1: the curve's middle lies halfway between its ends
        // at len - 8 and its control point at len + 6.
        g.lineTo(ox - 11, oy - len + 8);
        g.curveTo(ox, oy - len - 6, ox + 11, oy - len + 8);
    } else {
        g.curveTo(ox - 12, oy - len * 0.7, ox + 4, oy - len);
        g.curveTo(ox + 6, oy - len * 0.6, ox + 13, oy);
    }
    g.lineTo(ox + 13, oy);
    g.lineTo(ox - 13, oy);
    g.endFill();
    g.lineStyle();
}

TimelinePtr clawTimeline() {
    auto t = std::make_shared<Timeline>(5);
    t->place("c1", shape([](Graphics& g) { claw(g, CLAW_LEN[0], false); }), 1, 1);
    // The ring is painted first so that the claw stands in front of it.
    t->place("c2", shape([](Graphics& g) {
                 g.lineStyle(6, color::sun, 0.7);
                 g.drawCircle(0, -30, 40);
                 g.lineStyle();
                 claw(g, CLAW_LEN[1], false);
             }),
             2, 2);
    t->place("c3", shape([](Graphics& g) { claw(g, CLAW_LEN[2], false); }), 3, 3);
    t->place("c4", shape([](Graphics& g) { claw(g, CLAW_LEN[3], false); }), 4, 4);
    t->place("c5", shape([](Graphics& g) {
                 claw(g, CLAW_LEN[4], true);
                 star(g, 16, -30, 9, 4, color::sun);
             }),
             5, 5);
    for (int stage = 0; stage < 3; ++stage) {
        // The gauge gets the length of the claw it is shown with: stage 1 takes CLAW_LEN[2] = 44,
        // so its tip is at y = -44, and goes on frame 3.
        auto reg =
            regTimeline(REG_FRAMES[static_cast<std::size_t>(stage)], -CLAW_LEN[static_cast<std::size_t>(stage) + 1]);
        // The name "reg" is used again on frames 2 to 4, yet each is a separate clip, so every
        // stage starts with its gauge on frame 1. Frames 1 and 5 have none.
        t->place("reg", clipOf(reg, "ClawRegMc"), stage + 2, stage + 2);
    }
    return t;
}

TimelinePtr nailFileTimeline() {
    auto t = std::make_shared<Timeline>(2);
    // The origin is near the upper, working end, and the handle hangs down to y = 112. The tilt of
    // -35 degrees turns the file around that point, so the filing end stays where the clip is put.
    t->place("file", shape([](Graphics& g) {
                 g.lineStyle(3, color::cocoa);
                 g.beginFill(color::rose);
                 g.drawRoundRect(-10, -8, 20, 120, 18);
                 g.endFill();
                 g.lineStyle();
                 g.beginFill(color::pink);
                 g.drawRoundRect(-6, -2, 12, 64, 10);
                 g.endFill();
                 g.beginFill(color::plum);
                 g.drawRoundRect(-10, 78, 20, 34, 10);
                 g.endFill();
             }),
             1, 2, Placement{0, 0, 1, 1, -35});
    // Only on frame 2, as a piece of its own: the dust is not turned with the file.
    t->place("dust", shape([](Graphics& g) {
                 for (int i = 0; i < 6; ++i) circle(g, -18 + i * 7, -14 - (i % 2) * 8, 3, color::white, 0.9);
                 star(g, 18, -22, 8, 3, color::sun);
             }),
             2, 2);
    return t;
}

// The puppy's front paw, pads up; `contClow` holds the four claws at the toe tips.
TimelinePtr pawTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("pad", shape([](Graphics& g) {
                 blob(g, 400, 290, 320, 190, 0xE8B27A, 5);
                 blob(g, 400, 305, 150, 100, color::pink, 0);
                 const double toes[4][2] = {{295, 190}, {360, 155}, {440, 155}, {505, 190}};
                 for (auto& toe : toes) {
                     blob(g, toe[0], toe[1], 84, 84, 0xE8B27A, 4);
                     blob(g, toe[0], toe[1] + 4, 44, 40, color::pink, 0);
                 }
             }),
             1, 1);
    // One timeline serves all four claws, but each is a clip with its own frame, so they can be at
    // different stages.
    auto clawT = clawTimeline();
    auto holder = std::make_shared<Timeline>(1);
    // Each base is 38 above the centre of its toe in `toes`. A toe reaches up 42, so the claw
    // starts 4 units inside its edge. Move both tables together.
    const double tips[4][2] = {{295, 152}, {360, 117}, {440, 117}, {505, 152}};
    for (int i = 0; i < 4; ++i)
        holder->place("claw" + std::to_string(i + 1), clipOf(clawT, "ClawMc"), 1, 1,
                      Placement{tips[i][0], tips[i][1], 1.25, 1.25});
    t->place("contClow", container(holder), 1, 1);
    return t;
}

// ---------------------------------------------------------------- fox, cubs, eggs

// A fox seen from the side, facing right, origin at her feet. Frame 1 stands, 2 walks.
TimelinePtr foxTimeline(double s, std::string tag) {
    // `tag` only names the two drawings, such as "cub1" and "cub2". The pen widths are multiplied
    // by s too, so a cub is an even reduction of the fox.
    auto t = std::make_shared<Timeline>(2);
    for (int f = 1; f <= 2; ++f) {
        bool walk = f == 2;
        t->place(tag + std::to_string(f), shape([s, walk](Graphics& g) {
                     const std::uint32_t red = 0xF2792E;
                     // tail
                     g.lineStyle(3 * s, color::cocoa);
                     g.beginFill(red);
                     g.drawEllipse(-70 * s, -52 * s, 50 * s, 26 * s);
                     g.endFill();
                     g.lineStyle();
                     blob(g, -68 * s, -39 * s, 14 * s, 14 * s, color::white, 0);
                     // legs
                     g.lineStyle(8 * s, 0x5A3A2E);
                     // Standing gives straight legs; walking moves the rear foot back and the
                     // front foot forward by 8 * s. The other parts are the same on both frames.
                     double sw = walk ? 8 * s : 0;
                     g.moveTo(-22 * s, -18 * s);
                     g.lineTo(-22 * s - sw, 0);
                     g.moveTo(18 * s, -18 * s);
                     g.lineTo(18 * s + sw, 0);
                     g.lineStyle();
                     // body, chest, head
                     blob(g, 0, -32 * s, 70 * s, 36 * s, red, 3 * s);
                     blob(g, 30 * s, -56 * s, 40 * s, 36 * s, red, 3 * s);
                     g.beginFill(color::white);
                     g.moveTo(26 * s, -50 * s);
                     g.lineTo(62 * s, -50 * s);
                     g.lineTo(40 * s, -36 * s);
                     g.lineTo(26 * s, -50 * s);
                     g.endFill();
                     circle(g, 62 * s, -50 * s, 4 * s, color::cocoa);
                     // Two ears, 14 units apart. They follow the head and so show in front of it.
                     for (int e = 0; e < 2; ++e) {
                         double ex = (20 + e * 14) * s;
                         g.lineStyle(3 * s, color::cocoa);
                         g.beginFill(red);
                         g.moveTo(ex - 8 * s, -68 * s);
                         g.lineTo(ex, -88 * s);
                         g.lineTo(ex + 8 * s, -68 * s);
                         g.endFill();
                         g.lineStyle();
                     }
                     circle(g, 40 * s, -60 * s, 4 * s, color::cocoa);
                     circle(g, 41 * s, -61 * s, 1.5 * s, color::white);
                 }),
                 f, f);
    }
    return t;
}

TimelinePtr eggTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("nest", shape([](Graphics& g) {
                 g.lineStyle(3, color::cocoa);
                 g.beginFill(0xC99560);
                 g.drawEllipse(-38, -6, 76, 28);
                 g.endFill();
                 g.lineStyle();
                 g.beginFill(color::white);
                 g.drawEllipse(-16, -40, 32, 42);
                 g.endFill();
                 g.lineStyle(2.5, color::cocoa);
                 g.drawEllipse(-16, -40, 32, 42);
                 g.lineStyle();
                 circle(g, -5, -28, 4, color::sky);
                 circle(g, 6, -14, 3, color::pink);
                 g.lineStyle(3, 0x9A6444);
                 for (int i = 0; i < 5; ++i) {
                     g.moveTo(-32 + i * 14, 2);
                     g.lineTo(-24 + i * 14, 14);
                 }
                 g.lineStyle();
             }),
             1, 1);
    return t;
}

TimelinePtr spookTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("ghost", shape([](Graphics& g) {
                 g.lineStyle(3, color::plum);
                 g.beginFill(color::lilac);
                 g.moveTo(-28, 10);
                 g.curveTo(-30, -40, 0, -42);
                 g.curveTo(30, -40, 28, 10);
                 g.lineTo(28, 26);
                 // The hem is drawn from right to left in four arcs of 14 units, x = 28 to -28.
                 // The control points at y = 18 lie above the ends at 26, which gives a scalloped
                 // edge.
                 for (int i = 0; i < 4; ++i) {
                     double x = 28 - (i + 1) * 14;
                     g.curveTo(x + 7, 18, x, 26);
                 }
                 g.lineTo(-28, 10);
                 g.endFill();
                 g.lineStyle();
                 circle(g, -10, -14, 5, color::cocoa);
                 circle(g, 10, -14, 5, color::cocoa);
                 blob(g, 0, 0, 12, 9, color::plum, 0);
                 g.lineStyle(2.5, color::plum);
                 g.moveTo(-20, -26);
                 g.lineTo(-4, -20);
                 g.moveTo(20, -26);
                 g.lineTo(4, -20);
                 g.lineStyle();
             }),
             1, 1);
    return t;
}

// Bushes, stones and a puddle the fox family must walk around; tested by their exact shapes.
struct Obstacle {
    // x and y are the middle of the obstacle, as blob takes them, and w and h its full size.
    double x, y, w, h;
    int kind;  // 0 bush, 1 stone, 2 puddle
};
constexpr std::array<Obstacle, 6> OBSTACLES{{{250, 120, 90, 70, 0},
                                             {300, 300, 110, 50, 2},
                                             {470, 210, 80, 60, 1},
                                             {590, 110, 100, 70, 0},
                                             {620, 330, 80, 50, 1},
                                             {150, 220, 70, 55, 1}}};

TimelinePtr obsTimeline() {
    auto t = std::make_shared<Timeline>(1);
    // All six go into one shape, so a test against it covers every obstacle at once.
    t->place("rocks", shape([](Graphics& g) {
                 for (const auto& o : OBSTACLES) {
                     if (o.kind == 0) {
                         // A bush is three overlapping blobs, so its real outline is not its w by
                         // h box. For the first, 90 by 70 at (250, 120), they stand at x = 220,
                         // 250 and 280, each 49.5 by 56, with the middle one about 12 higher.
                         for (int i = 0; i < 3; ++i)
                             blob(g, o.x - o.w / 3 + i * o.w / 3, o.y + (i == 1 ? -o.h / 6 : 0), o.w * 0.55, o.h * 0.8,
                                  color::leaf, 3);
                         circle(g, o.x - 10, o.y - 8, 5, color::rose);
                         circle(g, o.x + 16, o.y + 4, 5, color::rose);
                     } else if (o.kind == 1) {
                         blob(g, o.x, o.y, o.w, o.h, 0xB9ADA5, 3);
                         blob(g, o.x - o.w / 6, o.y - o.h / 6, o.w / 3, o.h / 5, color::white, 0);
                     } else {
                         blob(g, o.x, o.y, o.w, o.h, color::ocean, 3, 0x2C6E99);
                         blob(g, o.x - o.w / 5, o.y - o.h / 6, o.w / 3, o.h / 5, color::sky, 0);
                     }
                 }
             }),
             1, 1);
    return t;
}

// ---------------------------------------------------------------- the accent and the scenes

// `osv`: frame 1 nothing; from frame 2 a burst of stars that ends back on frame 1.
constexpr int OSV_FRAMES = 18;
TimelinePtr osvTimeline() {
    auto t = std::make_shared<Timeline>(OSV_FRAMES);
    int burst = t->place("burst", shape([](Graphics& g) {
                             for (int i = 0; i < 10; ++i) {
                                 double a = i * PI / 5;
                                 star(g, std::cos(a) * 120, std::sin(a) * 90, 16, 7, i % 2 ? color::sun : color::pink);
                             }
                             // The angle here is in whole radians plus a half, so the six hearts
                             // are about 57 degrees apart and do not line up with the ten evenly
                             // set stars.
                             for (int i = 0; i < 6; ++i)
                                 heart(g, std::cos(i + 0.5) * 70, std::sin(i + 0.5) * 55, 16, color::rose);
                         }),
                         2, OSV_FRAMES);
    for (int f = 2; f <= OSV_FRAMES; ++f) {
        double k = (f - 2) / double(OSV_FRAMES - 2);
        // Over the 17 frames the burst grows from 0.4 to 1.4, turns by 30 degrees and fades. As k
        // is squared it stays bright for long: frame 10 has k = 0.5, scale 0.9 and alpha 0.75.
        t->key(burst, f, Placement{400, 200, 0.4 + k, 0.4 + k, k * 30, 1 - k * k});
    }
    return t;
}

void bathroom(Graphics& g) {
    g.beginFill(0xD9F1FF);
    g.drawRect(0, 0, 800, 480);
    g.endFill();
    g.lineStyle(2, color::white, 0.9);
    // The tile lines stop at y = 330, where the floor begins; the floor is painted afterwards and
    // covers the ends.
    for (int x = 0; x <= 800; x += 50) {
        g.moveTo(x, 0);
        g.lineTo(x, 330);
    }
    for (int y = 0; y <= 330; y += 50) {
        g.moveTo(0, y);
        g.lineTo(800, y);
    }
    g.lineStyle();
    g.beginFill(color::peach);
    g.drawRect(0, 330, 800, 150);
    g.endFill();
    g.beginFill(color::mint, 0.8);
    g.drawEllipse(220, 360, 360, 60);
    g.endFill();
    // The remainders of i spread the bubbles without random numbers, so the wall looks the same
    // each time it is drawn.
    for (int i = 0; i < 8; ++i) bubble(g, 40 + i * 100 + (i % 2) * 30, 40 + (i % 3) * 70, 10 + (i % 3) * 4, 0.6);
}

void livingRoom(Graphics& g) {
    g.beginFill(0xF7D9A8);
    g.drawRect(0, 0, 800, 480);
    g.endFill();
    g.lineStyle(2, 0xE2B97E);
    for (int y = 20; y < 480; y += 45) {
        g.moveTo(0, y);
        g.lineTo(800, y);
    }
    g.lineStyle();
    g.beginFill(color::pink, 0.5);
    g.drawEllipse(160, 120, 480, 220);
    g.endFill();
    // mouse holes
    for (double x : {30.0, 770.0}) {
        // x is the middle of the hole, so 24 is taken off for its left edge. The holes stand close
        // to the two side walls.
        g.beginFill(color::cocoa);
        g.drawEllipse(x - 24, 340, 48, 56);
        g.endFill();
    }
}

void meadow(Graphics& g) {
    g.beginGradientFill(rt::GradientType::Linear, {0xBFEFA8, color::mint}, {1, 1}, {0, 255},
                        rt::Matrix{0, 400 / 1638.4, -800 / 1638.4, 0, 400, 200});
    g.drawRect(0, 0, 800, 480);
    g.endFill();
    for (int i = 0; i < 26; ++i) {
        // Multiplying by 137 and 83 and wrapping scatters the flowers in a fixed way: i = 6 gives
        // x = 822 - 800 = 22 and y = 498 - 390 = 108. Wrapping at 390 keeps their centres off the
        // lowest part of the meadow.
        double x = std::fmod(i * 137.0, 800), y = std::fmod(i * 83.0, 390);
        circle(g, x, y, 4, i % 3 ? color::white : color::sun, 0.9);
        circle(g, x, y, 1.6, color::sun);
    }
}

void pawRoom(Graphics& g) {
    g.beginFill(0xE6DCFA);
    g.drawRect(0, 0, 800, 480);
    g.endFill();
    // The paws alternate between y = 40 and y = 370; the cream panel is painted after them and
    // covers what falls behind it.
    for (int i = 0; i < 7; ++i) paw(g, 60 + i * 115, 40 + (i % 2) * 330, 10, color::white, 0.6);
    g.beginFill(color::cream);
    g.drawRoundRect(140, 70, 520, 320, 80);
    g.endFill();
}

// One frame per step of the game. Pieces that do the same job in several steps keep one name but
// are placed anew for each frame, so code can ask for "char" or "contFoam" in any step that has
// one, and gets a different clip after the frame changes.
TimelinePtr gromingTimeline() {
    // 1 foam, 2 rub, 3 wash off, 4 wipe, 5 mice, 6 claws, 7 eggs, 8 rest.
    auto t = std::make_shared<Timeline>(8);
    t->place("bathBg", shape(bathroom), 1, 4);
    // Shared by the clips of steps 1 to 4. Each placement makes its own clip, stopped, so the
    // wanted character has to be chosen again for every step.
    auto chars = charTimeline();
    const Placement motherAt{400, 203};
    // Used for the foam of steps 1 to 3 and the wet patches of step 4, so that patch i stays on
    // the same place of the fur from foaming to drying.
    const double foamSpots[6][2] = {{400, 80}, {330, 253}, {470, 253}, {400, 288}, {340, 360}, {460, 360}};

    // 1: foaming
    auto pail = std::make_shared<Timeline>(1);
    pail->place("pail", shape(bucket), 1, 1);
    t->place("bucket", clipOf(pail, "BucketMc"), 1, 1, Placement{120, 320});
    auto hlB = std::make_shared<Timeline>(1);
    hlB->place("glow", shape([](Graphics& g) { glow(g, 150, 150); }), 1, 1);
    // The highlights lie over the bucket and the mother but take no pointer, so presses still
    // reach what they mark.
    t->place("hlightBucket", clipOf(hlB, "HlightMc", false), 1, 1, Placement{120, 300});
    auto hlC = std::make_shared<Timeline>(1);
    hlC->place("glow", shape([](Graphics& g) { glow(g, 300, 380); }), 1, 1);
    t->place("hlightChar", clipOf(hlC, "HlightMc", false), 1, 1, Placement{400, 218});
    t->place("char", clipOf(chars, "GroomCharMc"), 1, 1, motherAt);
    // A new patch stands on frame 1, which is full foam; the bare fur with its dotted ring is
    // frame 10.
    auto foamBare = foamPatchTimeline(true);
    auto contFoam1 = std::make_shared<Timeline>(1);
    for (int i = 0; i < 6; ++i)
        contFoam1->place("foam" + std::to_string(i + 1), clipOf(foamBare, "FoamPatchMc"), 1, 1,
                         Placement{foamSpots[i][0], foamSpots[i][1]});
    t->place("contFoam", container(contFoam1), 1, 1);
    // Placed last among the pieces of this step, so it is drawn in front of the foam, and deaf to
    // the pointer so that it does not block the patches beneath it.
    t->place("sponge", clipOf(spongeTimeline(), "SpongeMc", false), 1, 1, Placement{640, 300});

    // 2: rubbing, over full foam
    t->place("char", clipOf(chars, "GroomCharMc"), 2, 2, motherAt);
    // The variant with the sparkle on frame 10; it serves both the rubbing and the washing step.
    auto foamFull = foamPatchTimeline(false);
    auto contFoam2 = std::make_shared<Timeline>(1);
    for (int i = 0; i < 6; ++i)
        contFoam2->place("foam" + std::to_string(i + 1), clipOf(foamFull, "FoamPatchMc"), 1, 1,
                         Placement{foamSpots[i][0], foamSpots[i][1]});
    t->place("contFoam", container(contFoam2), 2, 2);
    auto spot = rubSpotTimeline();
    auto contRub = std::make_shared<Timeline>(1);
    const double rubSpots[4][2] = {{400, 83}, {335, 258}, {465, 258}, {400, 338}};
    for (int i = 0; i < 4; ++i)
        contRub->place("spot" + std::to_string(i + 1), clipOf(spot, "RubSpotMc"), 1, 1,
                       Placement{rubSpots[i][0], rubSpots[i][1]});
    // Comes after the foam of this step so that the rings show on top of it.
    t->place("contRub", container(contRub), 2, 2);

    // 3: washing off: full foam to rinse, the jug slides above
    t->place("char", clipOf(chars, "GroomCharMc"), 3, 3, motherAt);
    auto contFoam3 = std::make_shared<Timeline>(1);
    for (int i = 0; i < 6; ++i)
        contFoam3->place("foam" + std::to_string(i + 1), clipOf(foamFull, "FoamPatchMc"), 1, 1,
                         Placement{foamSpots[i][0], foamSpots[i][1]});
    t->place("contFoam", container(contFoam3), 3, 3);
    // The stream is 50 right of the jug and ends 330 below it, so from here it falls at about x =
    // 250 down to y = 378, past the lowest foam spots at 360.
    t->place("pot", clipOf(potTimeline(), "PotMc", false), 3, 3, Placement{200, 48});

    // 4: wiping dry
    t->place("char", clipOf(chars, "GroomCharMc"), 4, 4, motherAt);
    auto wet = wetPatchTimeline();
    auto contWet = std::make_shared<Timeline>(1);
    for (int i = 0; i < 6; ++i)
        contWet->place("wet" + std::to_string(i + 1), clipOf(wet, "WetPatchMc"), 1, 1,
                       Placement{foamSpots[i][0], foamSpots[i][1]});
    t->place("contWet", container(contWet), 4, 4);
    t->place("rag", clipOf(ragTimeline(), "RagMc", false), 4, 4, Placement{640, 300});

    // 5: catching mice; the kitten watches from the rug
    t->place("roomBg", shape(livingRoom), 5, 5);
    // A plain shape fixed to character 1, not a "char" clip, so it has no frames to choose from.
    t->place("watcher", shape([](Graphics& g) { mother(g, 1, 1); }), 5, 5, Placement{400, 235, 0.45, 0.45});
    auto markers = std::make_shared<Timeline>(1);
    // These are positions kept in the art: each becomes a nearly invisible dot named target1 to
    // target9 whose place can be read from the clip.
    const double targets[9][2] = {{90, 70},  {400, 60},  {710, 70},  {120, 200}, {680, 210},
                                  {90, 340}, {300, 330}, {520, 340}, {710, 340}};
    for (int i = 0; i < 9; ++i)
        markers->place("target" + std::to_string(i + 1),
                       shape([](Graphics& g) { circle(g, 0, 0, 4, color::rose, 0.01); }), 1, 1,
                       Placement{targets[i][0], targets[i][1]});
    t->place("contTarget", container(markers), 5, 5);
    // Four clips share this timeline but run on their own. With no rest frame given, a caught
    // mouse stops on frame 120, where it has faded out.
    auto mouse = mouseTimeline();
    auto contMice = std::make_shared<Timeline>(1);
    const double miceAt[4][2] = {{150, 120}, {640, 120}, {200, 300}, {600, 300}};
    for (int i = 0; i < 4; ++i)
        contMice->place("mouse" + std::to_string(i + 1), onceClipOf(mouse, "MouseMc", true), 1, 1,
                        Placement{miceAt[i][0], miceAt[i][1]});
    t->place("contMice", container(contMice), 5, 5);

    // 6: trimming claws
    t->place("pawBg", shape(pawRoom), 6, 6, Placement{0, 0});
    t->place("watcher", shape([](Graphics& g) { mother(g, 2, 1); }), 6, 6, Placement{90, 90, 0.3, 0.3});
    // The claws are nested two deep: claw1 to claw4 are in contClow, which is in this container.
    // Both sit at the origin, so the tips are scene coordinates.
    t->place("paw", container(pawTimeline()), 6, 6);
    t->place("nailFile", clipOf(nailFileTimeline(), "NailFileMc", false), 6, 6, Placement{660, 300});

    // 7: leading the cubs to the eggs
    t->place("meadowBg", shape(meadow), 7, 7);
    t->place("obs", clipOf(obsTimeline(), "ObsMc"), 7, 7);
    auto eggSpots = std::make_shared<Timeline>(1);
    // The first spot, (720, 60), is also where the egg is placed below; change the two together.
    const double eggs[10][2] = {{720, 60},  {420, 60},  {740, 250}, {390, 350}, {110, 70},
                                {540, 290}, {220, 350}, {760, 340}, {370, 200}, {60, 340}};
    for (int i = 0; i < 10; ++i)
        eggSpots->place("spot" + std::to_string(i + 1),
                        shape([](Graphics& g) { circle(g, 0, 0, 4, color::sun, 0.01); }), 1, 1,
                        Placement{eggs[i][0], eggs[i][1]});
    t->place("contEgg", container(eggSpots), 7, 7);
    t->place("egg", clipOf(eggTimeline(), "EggMc"), 7, 7, Placement{720, 60});
    auto cub = foxTimeline(0.55, "cub");
    auto cubs = std::make_shared<Timeline>(1);
    // The cubs line up behind the fox, which starts at x = 110: they stand at x = 80, 58 and 36,
    // each 4 lower than the one in front.
    for (int i = 0; i < 3; ++i)
        cubs->place("cub" + std::to_string(i + 1), clipOf(cub, "CubMc"), 1, 1, Placement{80.0 - i * 22, 300.0 + i * 4});
    t->place("contFox", container(cubs), 7, 7);
    // Placed after the cubs, so the mother is drawn in front when they overlap.
    t->place("fox", clipOf(foxTimeline(1, "fox"), "FoxMc"), 7, 7, Placement{110, 296});
    t->place("spook", clipOf(spookTimeline(), "SpookMc"), 7, 7, Placement{700, 160});
    // The last field places the dot hidden; something has to make it visible before it shows.
    t->place("cur", shape([](Graphics& g) { circle(g, 0, 0, 6, color::rose); }), 7, 7,
             Placement{0, 0, 1, 1, 0, 1, false});

    // Last, so the burst covers everything in each step, and without pointer so it never blocks a
    // press. It lies over all eight frames as one clip and rests on its empty frame 1.
    t->place("osv", onceClipOf(osvTimeline(), "GroomOsvMc", false, 1), 1, 8);
    return t;
}

// ---------------------------------------------------------------- hint pictures

// The still pictures that explain each game; `pet` inside shows the mother of the level.
// Drawn in a box of 230 x 120 from the top left.
constexpr double HINT_SCALE = 0.65;
void hintCard(Graphics& g) { panel(g, 0, 0, 230, 120, 18, color::white, color::sky); }

// `kind` counts the games from 0. Each case adds its pieces on top of the same card and mother, in
// the order of the calls, so that order decides what covers what.
TimelinePtr hintTimeline(int kind) {
    auto t = std::make_shared<Timeline>(1);
    t->place("card", shape(hintCard), 1, 1);
    // A mother with the usual three frames at 0.28 of her size, so the character is picked just as
    // in the scenes.
    t->place("pet", clipOf(charTimeline(0.28), "GroomCharMc", false), 1, 1, Placement{66, 66});
    // Both helpers write into t and give every piece the same name, "part" or "how". Several cases
    // use them more than once, so a piece cannot be told apart by its name here.
    auto piece = [&](Timeline::Factory f, Placement at) { t->place("part", std::move(f), 1, 1, at); };
    auto draw = [&](auto fn) { t->place("how", shape(fn), 1, 1); };
    switch (kind) {
    case 0:  // soak the sponge in the bucket, then dab the fur
        piece(shape(bucket), Placement{190, 92, 0.42, 0.42});
        piece(shape([](Graphics& g) {
                  g.lineStyle(3, color::cocoa);
                  g.beginFill(color::sun);
                  g.drawRoundRect(-40, -24, 80, 48, 18);
                  g.endFill();
                  g.lineStyle();
              }),
              Placement{180, 38, 0.5, 0.5});
        draw([](Graphics& g) {
            arrow(g, 160, 36, 128, 14, 96, 36, color::rose);
            bubble(g, 60, 44, 8);
            bubble(g, 74, 52, 7);
            bubble(g, 56, 88, 7);
        });
        break;
    case 1:  // rub round and round on the foam
        // The patch stays on frame 1, which is the full foam wanted for the picture.
        piece(clipOf(foamPatchTimeline(false), "FoamPatchMc", false), Placement{66, 82, 0.45, 0.45});
        draw([](Graphics& g) {
            arrow(g, 130, 60, 175, 8, 205, 62, color::lilac);
            arrow(g, 205, 76, 170, 122, 130, 74, color::lilac);
            hand(g, 160, 52, 1.0);
        });
        break;
    case 2:  // hold the finger down: the jug tips and pours
        // The water is drawn apart from the jug: the jug clip stands on frame 1, where it is
        // upright and has no stream. It is added before the jug and so runs behind it.
        piece(shape([](Graphics& g) {
                  g.beginFill(color::sky, 0.9);
                  g.drawRoundRect(-6, 0, 12, 70, 6);
                  g.endFill();
                  for (int i = -1; i <= 1; ++i) circle(g, i * 9, 72, 5, color::sky);
              }),
              Placement{102, 44});
        // The 70 degrees of this placement do the tipping, as frame 1 itself has none.
        piece(clipOf(potTimeline(), "PotMc", false), Placement{66, 30, 0.5, 0.5, 70});
        draw([](Graphics& g) {
            hand(g, 182, 50, 1.0);
            // Three rings around the fingertip, with radius 10, 18 and 26 and alpha 0.8, 0.6 and
            // 0.4, show a press that is held.
            for (int i = 0; i < 3; ++i) {
                g.lineStyle(3, color::rose, 0.8 - i * 0.2);
                g.drawCircle(184, 46, 10 + i * 8);
            }
            g.lineStyle();
        });
        break;
    case 3:  // towel over the drops
        piece(clipOf(wetPatchTimeline(), "WetPatchMc", false), Placement{66, 82, 0.6, 0.6});
        piece(shape([](Graphics& g) {
                  g.lineStyle(3, color::cocoa);
                  g.beginFill(color::pink);
                  g.drawRoundRect(-45, -30, 90, 60, 16);
                  g.endFill();
                  g.lineStyle();
                  heart(g, 28, -16, 12, color::rose);
              }),
              Placement{178, 62, 0.75, 0.75});
        draw([](Graphics& g) {
            arrow(g, 150, 104, 124, 114, 104, 98, color::rose);
            arrow(g, 206, 24, 176, 10, 146, 22, color::rose);
        });
        break;
    case 4:  // tap the running mouse
        // On frame 1 the mouse has no stars of its own, so the three above it are drawn by hand.
        piece(clipOf(mouseTimeline(), "MouseMc", false), Placement{170, 56, 1, 1});
        draw([](Graphics& g) {
            for (int i = 0; i < 3; ++i) star(g, 150 + i * 18, 24, 7, 3, color::sun);
            hand(g, 176, 62, 1.0);
            g.lineStyle(3, color::rose);
            g.moveTo(162, 70);
            g.lineTo(154, 78);
            g.moveTo(190, 70);
            g.lineTo(198, 78);
            g.lineStyle();
        });
        break;
    case 5:  // file the claw back and forth
        // This case draws before it places its piece, so the file lies across the claw: the claw's
        // tip is at y = 90 - 48 = 42 and the file is centred at 52.
        draw([](Graphics& g) {
            blob(g, 180, 104, 60, 40, 0xE8B27A, 3);
            claw(g, 48, false, 180, 90);
        });
        piece(shape([](Graphics& g) {
                  g.lineStyle(3, color::cocoa);
                  g.beginFill(color::rose);
                  g.drawRoundRect(-40, -7, 80, 14, 12);
                  g.endFill();
                  g.lineStyle();
              }),
              Placement{180, 52});
        draw([](Graphics& g) {
            arrow(g, 150, 30, 180, 20, 214, 30, color::plum);
            arrow(g, 214, 74, 180, 84, 146, 74, color::plum);
        });
        break;
    // Reached by kind 6 alone, as both callers pass 0 to 6.
    default:  // lead the family round the bush to the egg
        piece(shape([](Graphics& g) {
                  for (int i = 0; i < 3; ++i) blob(g, -20 + i * 20, (i == 1 ? -8 : 0), 28, 28, color::leaf, 2);
              }),
              Placement{150, 52});
        piece(clipOf(eggTimeline(), "EggMc", false), Placement{206, 74, 0.55, 0.55});
        piece(clipOf(foxTimeline(0.55, "cub"), "CubMc", false), Placement{116, 112, 0.6, 0.6});
        draw([](Graphics& g) {
            arrow(g, 128, 100, 160, 120, 190, 84, color::rose);
            hand(g, 196, 84, 0.8);
        });
        break;
    }
    // Drawn on a 230 x 120 card, shown at the size of the toolbar's picture slot.
    for (int i = 0; i < static_cast<int>(t->instances().size()); ++i) {
        // A copy is taken before the key is written again. It can be dereferenced because each
        // piece above was placed on frame 1, and i is the same index that place() returns.
        Placement p = *t->placementAt(i, 1);
        // Position and scale both shrink, so the picture is reduced towards its top left corner:
        // the card becomes 149.5 by 78, and the mother moves from (66, 66) to (42.9, 42.9) with
        // scale 0.65. Rotation, alpha and visibility are passed on unchanged.
        t->key(i, 1,
               Placement{p.x * HINT_SCALE, p.y * HINT_SCALE, p.scaleX * HINT_SCALE, p.scaleY * HINT_SCALE, p.rotation,
                         p.alpha, p.visible});
    }
    return t;
}

}  // namespace

Timeline::Factory groomingHintAnm(int hintFrame) {
    // Hint frames 6 to 12 become kinds 0 to 6. registerGroomingArt uses the same offset, so change
    // both at once.
    int kind = hintFrame - 6;
    // Outside that range the factory is empty, and calling an empty std::function throws, so
    // callers should test the result first.
    if (kind < 0 || kind > 6) return nullptr;
    // Built once per call and shared by the clips of the returned factory.
    auto t = hintTimeline(kind);
    return [t] {
        auto c = std::make_shared<rt::MovieClip>(t);
        c->setArtClass("GroomHintMc");
        c->stop();
        return std::static_pointer_cast<rt::DisplayObject>(c);
    };
}

void registerGroomingArt(rt::ArtLibrary& lib) {
    // The scenes are built a single time and held by the lambda, so each GromingMc clip shares
    // them and keeps only its own state.
    auto scenes = gromingTimeline();
    lib.registerClass("GromingMc", [scenes](rt::MovieClip& clip) {
        clip.setTimeline(scenes);
        clip.stop();
    });
    // Registers GroomHint6Mc to GroomHint12Mc, the number being the hint frame and not the kind:
    // GroomHint8Mc shows kind 2, the pouring jug. These timelines are separate from the ones
    // groomingHintAnm builds.
    for (int k = 6; k <= 12; ++k) {
        auto t = hintTimeline(k - 6);
        lib.registerClass("GroomHint" + std::to_string(k) + "Mc", [t](rt::MovieClip& clip) {
            clip.setTimeline(t);
            clip.stop();
        });
    }
}

}  // namespace art

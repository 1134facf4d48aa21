// Art of the baby pets: kittens, puppies and fox cubs crawling, held and nursing, and their shadow.
#include <cmath>
#include <memory>
#include <string>

#include "art/Art.h"
#include "art/Draw.h"
#include "art/pets/PetDraw.h"

namespace art {

namespace pet {
// Values follow Look's field order: fur, dark, light, inner, nose. Type 1 is served by the default
// case. A new kind needs a case here and also a branch in ears, face, tail, body and drawMother,
// which test the same numbers.
Look look(int type) {
    switch (type) {
    case 2: return {0xF3DDB3, 0x9C6B43, 0xFFF8EA, 0xE9B7A0, 0x3B2A22};   // cream puppy, brown ears
    case 3: return {0xF26A1B, 0x5A3322, 0xFFFFFF, 0xFFC7A8, 0x2B1D17};   // red-orange fox, white tips
    default: return {0xFFB347, 0xE07A1F, 0xFFF1DC, 0xFFB7D0, 0xF0679A};  // orange tabby kitten
    }
}
}  // namespace pet

// Adds the outline as 40 straight segments: each point is taken on an upright ellipse, turned by
// the angle and then moved to the centre. With y pointing down, a negative angle lifts the right
// end. The loop includes i = n, which returns to the start and closes the path. It opens no fill,
// so the caller must, and several ellipses can share one.
void turnedEllipse(rt::Graphics& g, double cx, double cy, double rx, double ry, double angle) {
    const int n = 40;
    const double ca = std::cos(angle), sa = std::sin(angle);
    for (int i = 0; i <= n; ++i) {
        double t = 2 * M_PI * i / n;
        double ex = rx * std::cos(t), ey = ry * std::sin(t);
        double px = cx + ex * ca - ey * sa, py = cy + ex * sa + ey * ca;
        if (i == 0)
            g.moveTo(px, py);
        else
            g.lineTo(px, py);
    }
}

namespace {

using rt::Graphics;
using rt::Placement;
using rt::Timeline;

constexpr std::uint32_t OUTLINE = color::cocoa;

// Adds a closed path in absolute coordinates and leaves fill and line to the caller. The list
// needs at least one point, since the first is read again after the loop.
void polyAt(Graphics& g, std::initializer_list<std::pair<double, double>> pts) {
    bool first = true;
    for (auto& q : pts) {
        if (first)
            g.moveTo(q.first, q.second);
        else
            g.lineTo(q.first, q.second);
        first = false;
    }
    g.lineTo(pts.begin()->first, pts.begin()->second);
}

// Drawing with a horizontal flip: X(x) mirrors around cx when f is -1.
struct Pen {
    // Held by reference, so a pen must not outlive the surface it draws on.
    Graphics& g;
    // cx and cy are where the pen's origin falls, s is the scale and f is 1 or -1. With 0, 0, 1,
    // 1, as drawMother passes, coordinates go through unchanged.
    double cx, cy, s, f;
    // With cx 100, s 2 and f -1, x 10 lands on 100 - 20 = 80 instead of 120. Heights are not
    // mirrored.
    [[nodiscard]] double X(double x) const { return cx + f * x * s; }
    [[nodiscard]] double Y(double y) const { return cy + y * s; }
    void ellipse(double x, double y, double w, double h) const {
        // drawEllipse wants the left edge of the box, and mirroring turns the right edge into the
        // left one. For x 5, w 10 and f -1 about 0, the span 5 to 15 becomes -15 to -5, so X(15) =
        // -15 is the edge to pass.
        double l = f > 0 ? X(x) : X(x + w);
        g.drawEllipse(l, Y(y), w * s, h * s);
    }
    // A circle is given by its centre and needs no such swap; the radius takes s but not f, or it
    // would turn negative.
    void circle(double x, double y, double r) const { g.drawCircle(X(x), Y(y), r * s); }
    void move(double x, double y) const { g.moveTo(X(x), Y(y)); }
    void line(double x, double y) const { g.lineTo(X(x), Y(y)); }
    void curve(double qx, double qy, double x, double y) const { g.curveTo(X(qx), Y(qy), X(x), Y(y)); }
    // Corners are in the pen's units, so they mirror and scale with the pet. As with polyAt, the
    // list must hold at least one point.
    void poly(std::initializer_list<std::pair<double, double>> pts) const {
        bool first = true;
        for (auto& p : pts) {
            if (first)
                move(p.first, p.second);
            else
                line(p.first, p.second);
            first = false;
        }
        move(pts.begin()->first, pts.begin()->second);
        line(pts.begin()->first, pts.begin()->second);
    }
    // The width scales with the pet, which keeps outlines in proportion at any size.
    void stroke(double w, std::uint32_t c, double a = 1) const { g.lineStyle(w * s, c, a); }
};

// Ears by kind; (hx, hy) the head centre, r its radius.
void ears(const Pen& p, int type, const pet::Look& k, double hx, double hy, double r, bool back) {
    // Sizes are in head radii and side mirrors one ear into the other, so the same numbers suit
    // any head. Pointed ears belong under the head, whose disc hides their base, while a standing
    // puppy's must also be drawn over it. The line style is cleared on return.
    auto& g = p.g;
    if (type == 1) {  // kitten: short upright triangles
        for (int side : {-1, 1}) {
            p.stroke(1.6, OUTLINE);
            g.beginFill(k.fur);
            // Both base corners lie within the head's circle and vanish under it. The tip is 1.25
            // r up: for r 13 that is 16.25 above the centre, 3.25 clear of the top of the head.
            p.poly({{hx + side * r * 0.95, hy - r * 0.15},
                    {hx + side * r * 0.75, hy - r * 1.25},
                    {hx + side * r * 0.15, hy - r * 0.8}});
            g.endFill();
            g.lineStyle();
            // The pink inside is left out from behind, where just the fur side of the ear shows.
            if (!back) {
                g.beginFill(k.inner);
                p.poly({{hx + side * r * 0.78, hy - r * 0.35},
                        {hx + side * r * 0.7, hy - r * 1.0},
                        {hx + side * r * 0.35, hy - r * 0.72}});
                g.endFill();
            }
        }
    } else if (type == 2) {  // puppy: long floppy ears hanging beside the face
        for (int side : {-1, 1}) {
            p.stroke(1.6, OUTLINE);
            g.beginFill(k.dark);
            // Three curves go from the top of the head out to 1.2 r, down below the centre and
            // back to the start, so the ear is a closed shape. It looks the same from front and
            // back.
            p.move(hx + side * r * 0.55, hy - r * 0.85);
            p.curve(hx + side * r * 1.55, hy - r * 0.7, hx + side * r * 1.2, hy + r * 0.75);
            p.curve(hx + side * r * 0.95, hy + r * 1.0, hx + side * r * 0.75, hy + r * 0.6);
            p.curve(hx + side * r * 0.7, hy - r * 0.2, hx + side * r * 0.55, hy - r * 0.85);
            g.endFill();
            g.lineStyle();
        }
    } else {  // fox cub: tall pointed ears with black tips
        for (int side : {-1, 1}) {
            p.stroke(1.6, OUTLINE);
            g.beginFill(k.fur);
            p.poly({{hx + side * r * 1.0, hy - r * 0.1},
                    {hx + side * r * 0.95, hy - r * 1.7},
                    {hx + side * r * 0.15, hy - r * 0.75}});
            g.endFill();
            g.lineStyle();
            // The tip repeats the ear's topmost corner and is painted over the fur, so a change to
            // the ear's height must be made in both triangles. It stays visible from behind,
            // unlike the light inside.
            g.beginFill(k.nose);
            p.poly({{hx + side * r * 0.97, hy - r * 1.2},
                    {hx + side * r * 0.95, hy - r * 1.7},
                    {hx + side * r * 0.62, hy - r * 1.32}});
            g.endFill();
            if (!back) {
                g.beginFill(k.light);
                p.poly({{hx + side * r * 0.8, hy - r * 0.35},
                        {hx + side * r * 0.82, hy - r * 1.1},
                        {hx + side * r * 0.4, hy - r * 0.75}});
                g.endFill();
            }
        }
    }
}

// What differs between a baby's face and its mother's: her lines are bolder, her features sit a
// touch higher and her open eyes smile. Heights are in head radii below the centre.
enum class Eyes { Open, Shut, Smiling };
// All lengths below but the strokes are in head radii; strokes are in the pen's units and scale
// with it.
struct FaceStyle {
    Eyes eyes;
    // Has no effect with open eyes, which are filled shapes.
    double eyeLine;  // stroke of shut or smiling eyes
    // The kitten uses neither: it has no muzzle and its triangular nose has fixed heights.
    double muzzleY, noseY;
    // mouthDip is the height of the curves' control point, not of the mouth itself. At 0.52 the
    // middle of each curve is at 0.25 * 0.42 + 0.5 * 0.52 + 0.25 * 0.34 = 0.45.
    double mouthLine, mouthDip;
    // Used for kittens alone.
    double whiskerLine;
    bool cheeksInMuzzleFill;  // one fill leaves no seam where a fox's cheeks meet its muzzle
};
// Values are given in field order. The two baby styles differ just in their eyes, as do the two of
// the mother, so a change to one line usually belongs in its partner too.
constexpr FaceStyle kBabyAwake{Eyes::Open, 1.6, 0.05, 0.06, 1.3, 0.52, 0.9, false};
constexpr FaceStyle kBabyAsleep{Eyes::Shut, 1.6, 0.05, 0.06, 1.3, 0.52, 0.9, false};
constexpr FaceStyle kMotherAwake{Eyes::Smiling, 3, 0.02, 0.05, 2.2, 0.54, 1.5, true};
constexpr FaceStyle kMotherEating{Eyes::Shut, 3, 0.02, 0.05, 2.2, 0.54, 1.5, true};

// Paints the features onto a finished head, so the head's disc must come first. The line style has
// to be clear on entry, or the muzzle would be outlined, and it is clear again on return. Later
// features cover earlier ones: muzzle, eyes, nose, blush, mouth.
void face(const Pen& p, int type, const pet::Look& k, double hx, double hy, double r, const FaceStyle& st) {
    auto& g = p.g;
    // muzzle
    if (type != 1) {
        g.beginFill(k.light);
        p.ellipse(hx - r * 0.55, hy + r * st.muzzleY, r * 1.1, r * 0.8);
        // For a fox with cheeksInMuzzleFill the fill stays open here, the cheeks join it without a
        // beginFill of their own, and the endFill after them closes it. The two tests must stay
        // opposite, or fills would be left unbalanced.
        if (type != 3 || !st.cheeksInMuzzleFill) g.endFill();
    }
    if (type == 3) {  // white cheeks
        if (!st.cheeksInMuzzleFill) g.beginFill(k.light);
        p.ellipse(hx - r * 1.0, hy + r * 0.0, r * 0.8, r * 0.75);
        p.ellipse(hx + r * 0.2, hy + r * 0.0, r * 0.8, r * 0.75);
        g.endFill();
    }
    // eyes
    if (st.eyes == Eyes::Open) {
        g.beginFill(OUTLINE);
        // The boxes run from -0.55 to -0.25 and from 0.25 to 0.55, mirrored about the head's
        // centre.
        p.ellipse(hx - r * 0.55, hy - r * 0.35, r * 0.3, r * 0.38);
        p.ellipse(hx + r * 0.25, hy - r * 0.35, r * 0.3, r * 0.38);
        g.endFill();
        g.beginFill(color::white);
        // The eyes are centred at -0.4 and 0.4, and both glints lie 0.04 to the right of that, so
        // the light seems to come from one side.
        p.circle(hx - r * 0.36, hy - r * 0.24, r * 0.09);
        p.circle(hx + r * 0.44, hy - r * 0.24, r * 0.09);
        g.endFill();
    } else {
        p.stroke(st.eyeLine, OUTLINE);
        for (int side : {-1, 1}) {
            if (st.eyes == Eyes::Shut) {
                // The control point is below the ends, so the lid sags; in the smiling case it is
                // above them, and the line arches.
                p.move(hx + side * r * 0.55, hy - r * 0.15);
                p.curve(hx + side * r * 0.38, hy + r * 0.05, hx + side * r * 0.2, hy - r * 0.15);
            } else {
                p.move(hx + side * r * 0.55, hy - r * 0.2);
                p.curve(hx + side * r * 0.38, hy - r * 0.42, hx + side * r * 0.2, hy - r * 0.2);
            }
        }
        g.lineStyle();
    }
    // nose
    g.beginFill(k.nose);
    if (type == 1) {
        // The kitten's nose is a triangle pointing down, with its tip just above the point where
        // the mouth's halves meet.
        p.poly({{hx - r * 0.13, hy + r * 0.1}, {hx + r * 0.13, hy + r * 0.1}, {hx, hy + r * 0.26}});
    } else {
        p.ellipse(hx - r * 0.2, hy + r * st.noseY, r * 0.4, r * 0.28);
    }
    g.endFill();
    // cheeks
    g.beginFill(color::pink, 0.7);
    // The blush is partly transparent, so the fur or the white cheeks show through it.
    p.ellipse(hx - r * 0.92, hy + r * 0.2, r * 0.32, r * 0.2);
    p.ellipse(hx + r * 0.6, hy + r * 0.2, r * 0.32, r * 0.2);
    g.endFill();
    // mouth
    p.stroke(st.mouthLine, OUTLINE);
    // Two curves sag on either side and meet higher, at 0.34 under the nose, which gives the mouth
    // its w shape.
    p.move(hx - r * 0.2, hy + r * 0.42);
    p.curve(hx - r * 0.1, hy + r * st.mouthDip, hx, hy + r * 0.34);
    p.curve(hx + r * 0.1, hy + r * st.mouthDip, hx + r * 0.2, hy + r * 0.42);
    if (type == 1) {  // whiskers
        p.stroke(st.whiskerLine, OUTLINE, 0.7);
        for (int side : {-1, 1}) {
            // Whiskers start on the face and end at 1.2 r, outside the head. The upper ones rise
            // slightly and the lower ones fall, so they fan out.
            p.move(hx + side * r * 0.45, hy + r * 0.25);
            p.line(hx + side * r * 1.2, hy + r * 0.12);
            p.move(hx + side * r * 0.45, hy + r * 0.34);
            p.line(hx + side * r * 1.2, hy + r * 0.42);
        }
    }
    g.lineStyle();
}

// (bx, by) is the root, and dir 1 or -1 sends the tail right or left in the pen's units, before
// the pen's own flip. The line style is cleared on return, so an outline wanted afterwards has to
// be set again.
void tail(const Pen& p, int type, const pet::Look& k, double bx, double by, double dir) {
    auto& g = p.g;
    if (type == 3) {  // big bushy tail with a white tip
        p.stroke(1.6, OUTLINE);
        g.beginFill(k.fur);
        p.move(bx, by - 2);
        p.curve(bx + dir * 26, by - 4, bx + dir * 30, by - 24);
        p.curve(bx + dir * 24, by - 12, bx, by - 12);
        p.line(bx, by - 2);
        g.endFill();
        // The tip is a second shape laid over the end of the brush, sharing the point at 30 across
        // and 24 up. The outline is still on, so the tip is edged too.
        g.beginFill(k.light);
        p.move(bx + dir * 30, by - 24);
        p.curve(bx + dir * 31, by - 14, bx + dir * 24, by - 11);
        p.curve(bx + dir * 22, by - 19, bx + dir * 30, by - 24);
        g.endFill();
        g.lineStyle();
    } else if (type == 2) {  // short happy stub
        // An outlined line is made by stroking one path twice: 5 wide in the outline colour, then
        // 3 wide in fur, which leaves 1 on each side. Both paths must stay identical; the kitten's
        // tail works the same way.
        p.stroke(5, OUTLINE);
        p.move(bx, by - 8);
        p.curve(bx + dir * 10, by - 10, bx + dir * 12, by - 20);
        p.stroke(3, k.fur);
        p.move(bx, by - 8);
        p.curve(bx + dir * 10, by - 10, bx + dir * 12, by - 20);
        g.lineStyle();
    } else {  // thin striped curl
        p.stroke(5.5, OUTLINE);
        p.move(bx, by - 6);
        p.curve(bx + dir * 22, by - 4, bx + dir * 18, by - 26);
        p.stroke(3.5, k.fur);
        p.move(bx, by - 6);
        p.curve(bx + dir * 22, by - 4, bx + dir * 18, by - 26);
        g.lineStyle();
    }
}

// Paints the standing body around the pet's ground point: the legs reach just past y 0 and the
// trunk spans y -26 to -4. Head, tail and collar are left to drawPet.
void body(const Pen& p, int type, const pet::Look& k, bool back) {
    auto& g = p.g;
    // legs
    g.beginFill(type == 3 ? k.nose : k.fur);
    p.stroke(1.4, OUTLINE);
    // The legs come before the trunk, which covers their tops.
    for (double lx : {-13.0, -4.0, 5.0, 12.0}) p.ellipse(lx - 3.5, -7, 7, 8);
    g.endFill();
    // body
    g.beginFill(k.fur);
    p.ellipse(-18, -26, 36, 22);
    g.endFill();
    g.lineStyle();
    if (!back) {
        // The belly patch belongs to the front view. A puppy's is plain white rather than its
        // light colour.
        g.beginFill(type == 2 ? color::white : k.light, 0.95);
        p.ellipse(-9, -19, 18, 13);
        g.endFill();
    }
    if (type == 1) {  // tabby stripes
        g.beginFill(k.dark, 0.8);
        for (double sx : {-8.0, 0.0, 8.0}) p.ellipse(sx - 1.5, -26, 3, 8);
        g.endFill();
    } else if (type == 2) {  // a brown patch and a red collar with a gold tag
        g.beginFill(k.dark, 0.85);
        // The patch changes sides between the views: x 4 to 16 from the front, -12 to 0 from
        // behind. The collar and tag follow in drawPet, once the head they overlap is painted.
        p.ellipse(back ? -12 : 4, -24, 12, 9);
        g.endFill();
    }
}

}  // namespace

// Works in fixed coordinates without scale or flip and paints from back to front: tail, trunk,
// belly, markings, paws, head, face, collar. Eating changes the head's position and the eyes and
// adds two hearts; the rest of her stays still, so switching between the two does not shift the
// body.
void drawMother(Graphics& g, int type, bool eating) {
    const auto k = pet::look(type);
    // Body along the cushion, head at the upper right, belly towards the floor.
    g.lineStyle(3, OUTLINE);
    g.beginFill(k.fur);
    if (type == 3) {  // the vixen's great brush of a tail
        g.moveTo(70, 175);
        g.curveTo(10, 210, 30, 140);
        g.curveTo(40, 120, 85, 150);
        g.lineTo(70, 175);
    } else {
        g.moveTo(70, 170);
        g.curveTo(20, 190, 35, 150);
    }
    g.endFill();
    // The light tip is laid over the finished tail while the outline is still on.
    if (type == 3) {
        g.beginFill(k.light);
        g.moveTo(24, 168);
        g.curveTo(14, 150, 32, 140);
        g.curveTo(34, 156, 24, 168);
        g.endFill();
    }
    g.beginFill(k.fur);
    // The tilt lifts the right end of the trunk to about (140 + 92 * 0.81, 130 - 92 * 0.58) =
    // (215, 77), which lies inside the raised head around (214, 62). Changing the angle or the
    // length means moving the head as well.
    turnedEllipse(g, 140, 130, 92, 46, -0.62);
    g.endFill();
    g.lineStyle();
    g.beginFill(k.light, 0.9);
    // The belly has the trunk's angle but is shifted right and down, so it follows the lower side.
    // It has no outline because the line style was cleared first.
    turnedEllipse(g, 156, 148, 62, 20, -0.62);
    g.endFill();
    if (type == 1) {
        g.beginFill(k.dark, 0.75);
        // Stripe centres step by 26 across and 18 up, from (100, 128) to (178, 74), nearly the
        // slope of the trunk. With radii 6 and 20 at the same angle, the stripes stand across the
        // back.
        for (int i = 0; i < 4; ++i) turnedEllipse(g, 100 + i * 26, 128 - i * 18, 6, 20, -0.62);
        g.endFill();
    } else if (type == 2) {
        g.beginFill(k.dark, 0.8);
        turnedEllipse(g, 110, 120, 26, 18, -0.3);
        g.endFill();
    }
    // Paws in front.
    g.lineStyle(2.5, OUTLINE);
    // The vixen's paws have a brown of their own, while her cubs' legs take the nose colour.
    g.beginFill(type == 3 ? 0x8A4B2A : k.fur);
    g.drawEllipse(228, 120, 30, 16);
    g.drawEllipse(212, 136, 30, 16);
    g.endFill();
    g.lineStyle();
    // Head.
    const double hx = eating ? 236 : 214, hy = eating ? 100 : 62, r = 34;
    // The same surface as g, so calls through either name fall into one paint order.
    Graphics& h = g;
    if (type == 1 || type == 3) {  // pointed ears, a kitten's short and pink inside, a vixen's tall and dark-tipped
        // Corners across and up from the head's centre, in head radii.
        using Corners = std::pair<double, double>[3];
        // The second number counts upwards and is subtracted from hy. With the head at 62, a
        // kitten's ear tip is at 62 - 34 * 1.2 = 21.2 and a vixen's at 62 - 34 * 1.6 = 7.6.
        const Corners kittenOuter = {{0.95, 0.2}, {0.75, 1.2}, {0.15, 0.8}};
        const Corners kittenInner = {{0.78, 0.38}, {0.7, 0.98}, {0.36, 0.72}};
        const Corners foxOuter = {{1.0, 0.1}, {0.95, 1.6}, {0.15, 0.75}};
        // Shares its topmost corner with foxOuter, so the two must change together.
        const Corners foxTip = {{0.97, 1.15}, {0.95, 1.6}, {0.62, 1.28}};
        const bool fox = type == 3;
        for (int side : {-1, 1}) {
            // Adds the triangle's path for the current side; the fill and line are those set
            // around the call.
            const auto corners = [&](const Corners& c) {
                polyAt(h, {{hx + side * r * c[0].first, hy - r * c[0].second},
                           {hx + side * r * c[1].first, hy - r * c[1].second},
                           {hx + side * r * c[2].first, hy - r * c[2].second}});
            };
            h.lineStyle(3, OUTLINE);
            h.beginFill(k.fur);
            corners(fox ? foxOuter : kittenOuter);
            h.endFill();
            h.lineStyle();
            h.beginFill(fox ? k.nose : k.inner);
            corners(fox ? foxTip : kittenInner);
            h.endFill();
        }
    }
    // The head comes after pointed ears to hide their base and before floppy ones, which hang over
    // its sides.
    h.lineStyle(3, OUTLINE);
    h.beginFill(k.fur);
    h.drawCircle(hx, hy, r);
    h.endFill();
    h.lineStyle();
    if (type == 2) {
        for (int side : {-1, 1}) {
            h.lineStyle(3, OUTLINE);
            h.beginFill(k.dark);
            h.moveTo(hx + side * r * 0.55, hy - r * 0.85);
            h.curveTo(hx + side * r * 1.55, hy - r * 0.7, hx + side * r * 1.2, hy + r * 0.8);
            h.curveTo(hx + side * r * 0.95, hy + r * 1.05, hx + side * r * 0.75, hy + r * 0.6);
            h.curveTo(hx + side * r * 0.7, hy - r * 0.2, hx + side * r * 0.55, hy - r * 0.85);
            h.endFill();
            h.lineStyle();
        }
    }
    // Her face, with kind eyes: smiling arcs, closed while she eats.
    face(Pen{g, 0, 0, 1, 1}, type, k, hx, hy, r, eating ? kMotherEating : kMotherAwake);
    if (type == 2) {
        // The collar spans hy + 28 to hy + 38 across the head's lower edge at hy + 34, so it has
        // to follow the head and face.
        h.beginFill(0xE5484D);
        h.drawEllipse(hx - 26, hy + r - 6, 52, 10);
        h.endFill();
        h.beginFill(color::sun);
        h.drawCircle(hx, hy + r + 6, 5);
        h.endFill();
    }
    if (eating) {
        heart(h, hx + 44, hy - 40, 14, color::rose);
        heart(h, hx + 24, hy - 58, 10, color::pink);
    }
}

// (x, y) is the point on the ground, and the standing poses are drawn facing left. The two
// right-hand poses reuse the same numbers with the pen flipped. Held and Nursing have layouts of
// their own, unflipped, and return early.
void drawPet(Graphics& g, int type, PetPose pose, double x, double y, double s) {
    const auto k = pet::look(type);
    const bool back = pose == PetPose::BackLeft || pose == PetPose::BackRight;
    // Poses without a right-hand twin, Held and Nursing, get 1 here.
    const double f = (pose == PetPose::FrontRight || pose == PetPose::BackRight) ? -1 : 1;
    Pen p{g, x, y, s, f};
    if (pose == PetPose::Held) {
        // Dangling from the scruff: body below the head, paws hanging, eyes shut.
        p.stroke(1.4, OUTLINE);
        g.beginFill(type == 3 ? k.nose : k.fur);
        for (double lx : {-10.0, 6.0}) p.ellipse(lx - 3, -8, 7, 10);
        g.endFill();
        g.beginFill(k.fur);
        // The trunk spans y -30 to -4, and the head, centred at -40 with radius 14, reaches down
        // to -26, so the two overlap and no gap shows at the neck.
        p.ellipse(-12, -30, 24, 26);
        g.endFill();
        g.lineStyle();
        tail(p, type, k, 6, -4, 1);
        g.beginFill(k.light);
        p.ellipse(-7, -24, 14, 15);
        g.endFill();
        // Ears go before the head's disc so that it covers their roots; the nursing pose keeps the
        // same order.
        ears(p, type, k, 0, -40, 14, false);
        p.stroke(1.6, OUTLINE);
        g.beginFill(k.fur);
        p.circle(0, -40, 14);
        g.endFill();
        g.lineStyle();
        face(p, type, k, 0, -40, 14, kBabyAsleep);
        return;
    }
    if (pose == PetPose::Nursing) {
        // Lying on its side, head to the left against the mother's belly.
        p.stroke(1.4, OUTLINE);
        // The tail comes first so that the trunk, painted next, covers its root.
        tail(p, type, k, 16, -4, 1);
        g.beginFill(k.fur);
        p.ellipse(-10, -18, 36, 18);
        g.endFill();
        g.beginFill(type == 3 ? k.nose : k.fur);
        p.ellipse(2, -5, 8, 6);
        p.ellipse(14, -5, 8, 6);
        g.endFill();
        g.lineStyle();
        ears(p, type, k, -14, -14, 11, false);
        p.stroke(1.6, OUTLINE);
        g.beginFill(k.fur);
        p.circle(-14, -14, 11);
        g.endFill();
        g.lineStyle();
        face(p, type, k, -14, -14, 11, kBabyAsleep);
        return;
    }
    // From the front the tail is behind the pet, so it is painted before the body. From behind it
    // is nearest to the viewer and is painted last, on the other side.
    if (!back) tail(p, type, k, 14, -14, 1);
    body(p, type, k, back);
    // The head sits to the left of the body from the front, and nearly centred and 2 lower from
    // behind.
    const double hx = back ? 4 : -9, hy = back ? -32 : -34, r = 13;
    if (type == 2) ears(p, type, k, hx, hy, r, back);
    if (type != 2) ears(p, type, k, hx, hy, r, back);
    p.stroke(1.6, OUTLINE);
    g.beginFill(k.fur);
    p.circle(hx, hy, r);
    g.endFill();
    g.lineStyle();
    if (type == 2) {  // the floppy ears hang in front of the head's sides
        ears(p, type, k, hx, hy, r, back);
        g.beginFill(0xE5484D);
        // The collar lies over the head's lower edge and is painted in front and back views alike.
        p.ellipse(hx - 10, hy + r - 3, 20, 5);
        g.endFill();
        g.beginFill(color::sun);
        p.circle(hx, hy + r + 3, 2.6);
        g.endFill();
    }
    if (back) {
        tail(p, type, k, -14, -14, -1);
    } else {
        // The back views get no face, since the head is turned away.
        face(p, type, k, hx, hy, r, kBabyAwake);
    }
}

namespace {

// The milk bar: 100 frames, full at 100; a hungry pet (low bar) also shows a bottle bubble. With
// shape cues each colour of the bar has a sign of its own beside it: the bubble all along the red,
// an empty bowl along the orange, a heart along the green.
std::shared_ptr<Timeline> milkBarTimeline(double w, bool cues) {
    // The frame number is the level in percent: frame f shows the bar f / 100 full. The clip is
    // meant to stand on a frame, not to play.
    auto t = std::make_shared<Timeline>(100);
    t->place("track", shape([w](Graphics& g) {
                 g.lineStyle(1.5, OUTLINE);
                 g.beginFill(color::white);
                 g.drawRoundRect(-w / 2, -4, w, 8, 8);
                 g.endFill();
             }),
             1, 100);
    const struct {
        // The ranges have to join up and cover 1 to 100, or some frames would have no fill. The
        // signs and the bubble further down repeat these limits and must change with them.
        int first, last;
        std::uint32_t c;
    } bands[] = {{1, 30, 0xF0524F}, {31, 60, color::orange}, {61, 100, color::leaf}};
    for (auto& b : bands) {
        int i = t->place("fill", shape([w, c = b.c](Graphics& g) {
                             g.beginFill(c);
                             // The fill is drawn from x 0 to the right, so scaling its width
                             // shortens it from the right end and leaves the left end in place.
                             // For w 30 it is 28 wide at full and starts at -14; at frame 50 it is
                             // 14 wide and ends at 0.
                             g.drawRoundRect(0, -3, w - 2, 6, 6);
                             g.endFill();
                         }),
                         b.first, b.last, Placement{-w / 2 + 1, 0, b.first / 100.0, 1});
        // place sets the first frame of a band, and the remaining frames are keyed one by one.
        // Orange therefore starts at 0.31, right where red left off at 0.30.
        for (int f = b.first + 1; f <= b.last; ++f) t->key(i, f, Placement{-w / 2 + 1, 0, f / 100.0, 1});
    }
    // A little bottle before the bar; a pleading bubble when the pet is starving.
    t->place("bottle", shape([w](Graphics& g) {
                 g.lineStyle(1.2, OUTLINE);
                 g.beginFill(color::white);
                 g.drawRoundRect(-w / 2 - 11, -5, 7, 10, 3);
                 g.endFill();
                 g.beginFill(color::pink);
                 g.drawRoundRect(-w / 2 - 10, -8, 5, 4, 2);
                 g.endFill();
             }),
             1, 100);
    t->place("hungry", shape([](Graphics& g) {
                 // Shown from frame 1 to 25, or to 30 with shape cues, so that the sign lasts as
                 // long as the red.
                 g.lineStyle(2, 0xF0524F);
                 g.beginFill(color::white);
                 g.drawCircle(0, -20, 12);
                 g.endFill();
                 g.lineStyle(1.2, OUTLINE);
                 g.beginFill(color::white);
                 g.drawRoundRect(-4, -26, 8, 13, 3);
                 g.endFill();
                 g.beginFill(color::pink);
                 g.drawRoundRect(-2.5, -30, 5, 5, 2);
                 g.endFill();
                 g.lineStyle();
                 g.beginFill(color::sky);
                 g.drawRect(-3, -21, 6, 7);
                 g.endFill();
             }),
             1, cues ? 30 : 25);
    // The plain bar is complete at this point; what follows is added for shape cues alone.
    if (!cues) return t;
    t->place("bowlSign", shape([w](Graphics& g) {
                 // The sign is centred 9 past the right end of the bar, at x 24 for w 30, opposite
                 // the bottle on the left.
                 const double x = w / 2 + 9;
                 g.lineStyle(1.4, OUTLINE);
                 g.beginFill(color::orange);
                 g.moveTo(x - 7, -2);
                 g.lineTo(x + 7, -2);
                 g.curveTo(x + 6, 5, x, 5);
                 g.curveTo(x - 6, 5, x - 7, -2);
                 g.endFill();
                 g.lineStyle();
             }),
             31, 60);
    // The same spot as the bowl; the frame ranges do not overlap, so one sign at most is visible.
    t->place("heartSign", shape([w](Graphics& g) { heart(g, w / 2 + 9, 0, 11, color::rose); }), 61, 100);
    return t;
}

// The puddle bar: a droplet and a yellow bar that fills towards a puddle.
std::shared_ptr<Timeline> pissBarTimeline(double w) {
    // The frame is again the level in percent, but a single colour serves the whole range, so one
    // placement is enough.
    auto t = std::make_shared<Timeline>(100);
    t->place("track", shape([w](Graphics& g) {
                 g.lineStyle(1.2, OUTLINE);
                 g.beginFill(color::white);
                 g.drawRoundRect(-w / 2, -3, w, 6, 6);
                 g.endFill();
                 g.beginFill(color::sun);
                 g.moveTo(-w / 2 - 7, -6);
                 g.curveTo(-w / 2 - 3, -1, -w / 2 - 5, 2);
                 g.curveTo(-w / 2 - 7, 4, -w / 2 - 9, 2);
                 g.curveTo(-w / 2 - 11, -1, -w / 2 - 7, -6);
                 g.endFill();
             }),
             1, 100);
    int i = t->place("fill", shape([w](Graphics& g) {
                         g.beginFill(0xF2C230);
                         g.drawRoundRect(0, -2, w - 2, 4, 4);
                         g.endFill();
                     }),
                     1, 100, Placement{-w / 2 + 1, 0, 0.01, 1});
    // Keys start at 2 because the placement above already gives frame 1 its width of 0.01.
    for (int f = 2; f <= 100; ++f) t->key(i, f, Placement{-w / 2 + 1, 0, f / 100.0, 1});
    return t;
}

// A milk bar as the clips made now show it: with shape cues or without.
Timeline::Factory milkBar(double w) {
    // Both timelines are built once, with the factory, and the choice falls each time a clip is
    // made. A clip that already exists keeps its look when the setting changes. Both have 100
    // frames, so a level means the same frame in either.
    return [plain = milkBarTimeline(w, false), cues = milkBarTimeline(w, true)] {
        auto c = std::make_shared<rt::MovieClip>(shapeCues() ? cues : plain);
        c->setArtClass("MilkBarMc");
        c->setMouseEnabled(false);
        c->stop();
        return std::static_pointer_cast<rt::DisplayObject>(c);
    };
}

// By default the clip is stopped, which suits a bar whose frame stands for a value; playing is for
// true animations such as the hearts. The timeline and the name are captured by value, so the
// factory can outlive the caller's copies.
Timeline::Factory clipOf(std::shared_ptr<Timeline> t, std::string artClass, bool playing = false) {
    return [t, artClass, playing] {
        auto c = std::make_shared<rt::MovieClip>(t);
        c->setArtClass(artClass);
        c->setMouseEnabled(false);
        if (!playing) c->stop();
        return std::static_pointer_cast<rt::DisplayObject>(c);
    };
}

std::shared_ptr<Timeline> petAnimTimeline(int type) {
    auto t = std::make_shared<Timeline>(5);
    // The pet and its bars take a press anywhere in their box, so the box's centre always hits.
    t->place("hit", shape([](Graphics& g) {
                 // The fill is fully transparent. The box runs from y -84 to 4, so it holds the
                 // pet and both bars, placed at -72 and -64.
                 g.beginFill(color::white, 0);
                 g.drawRect(-36, -84, 72, 88);
                 g.endFill();
             }),
             1, 5);
    // Frame numbers follow this order: 1 and 2 from the front, 3 and 4 from behind, 5 held. Code
    // that picks a frame depends on it.
    const PetPose poses[5] = {PetPose::FrontLeft, PetPose::FrontRight, PetPose::BackLeft, PetPose::BackRight,
                              PetPose::Held};
    for (int f = 1; f <= 5; ++f)
        t->place("pet", shape([type, pose = poses[f - 1]](Graphics& g) { drawPet(g, type, pose, 0, 0, 1); }), f, f);
    // The bars span the five frames, so a change of pose does not replace them and they keep their
    // level.
    t->place("proM", milkBar(30), 1, 5, Placement{2, -72});
    t->place("proP", clipOf(pissBarTimeline(30), "PissBarMc"), 1, 5, Placement{2, -64});
    return t;
}

std::shared_ptr<Timeline> shadowTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("shadow", shape([](Graphics& g) {
                 g.beginFill(OUTLINE, 0.18);
                 // Centred on the origin, the pet's ground point, and as wide as a pet at scale 1.
                 g.drawEllipse(-22, -7, 44, 14);
                 g.endFill();
             }),
             1, 1);
    return t;
}

// Hearts rising while a pet nurses: a looping clip.
std::shared_ptr<Timeline> nursingHeartsTimeline() {
    const int n = 36;
    auto t = std::make_shared<Timeline>(n);
    int i = t->place("h", shape([](Graphics& g) { heart(g, 0, 0, 9, color::rose); }), 1, n);
    for (int f = 1; f <= n; ++f) {
        // k runs from 0 on the first frame to exactly 1 on the last, hence n - 1.
        double k = (f - 1) / double(n - 1);
        // The heart rises from y -10 to -32 while swaying up to 6 to either side through one full
        // turn. It fades in over the first fifth, is full at k 0.2 and then fades to 0.2 at k 1,
        // so it is faint when the loop starts again.
        t->key(i, f, Placement{6 * std::sin(k * 6.28), -10 - 22 * k, 1, 1, 0, k < 0.2 ? k * 5 : 1.2 - k});
    }
    return t;
}

std::shared_ptr<Timeline> kitnSuckTimeline() {
    // Two frames per kind: type * 2 - 1 nursing and type * 2 held, so a puppy has frames 3 and 4.
    // A fourth kind would need the length and the spans below raised to 8.
    auto t = std::make_shared<Timeline>(6);
    // The whole box takes a press, hearts and bar included.
    t->place("hit", shape([](Graphics& g) {
                 g.beginFill(color::white, 0);
                 g.drawRect(-34, -66, 64, 70);
                 g.endFill();
             }),
             1, 6);
    for (int type = 1; type <= 3; ++type) {
        t->place("pet", shape([type](Graphics& g) { drawPet(g, type, PetPose::Nursing, 0, 0, 1); }), type * 2 - 1,
                 type * 2 - 1);
        t->place("pet", shape([type](Graphics& g) { drawPet(g, type, PetPose::Held, 0, 0, 1); }), type * 2, type * 2);
    }
    t->place("milkBarSpr", milkBar(28), 1, 6, Placement{6, -36});
    // The hearts play by themselves while the clip around them stands on its frame.
    t->place("ps", clipOf(nursingHeartsTimeline(), "HeartsMc", true), 1, 6, Placement{-20, -22});
    return t;
}

}  // namespace

// The numbers are the pet kinds that look() knows, and the names are the keys under which the art
// is found. Crawling pets have a timeline per kind, whereas KitnSuckMc holds the three kinds on
// its frames.
void registerPetsArt(rt::ArtLibrary& lib) {
    useTimeline(lib, "kitnAnim", petAnimTimeline(1));
    useTimeline(lib, "puppyAnim", petAnimTimeline(2));
    useTimeline(lib, "foxAnim", petAnimTimeline(3));
    useTimeline(lib, "ShadowMc", shadowTimeline());
    useTimeline(lib, "KitnSuckMc", kitnSuckTimeline());
}

}  // namespace art

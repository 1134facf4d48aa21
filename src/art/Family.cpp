/*
 * Draws the three kinds of pet, as faces, mothers and babies, along with some party props, the
 * badge and the timing curves for animation. The mother and the baby paint their bodies first and
 * then hand the head to petFace, which picks the face by kind. All figures are laid out around a
 * given point in fractions of one size, and their layers run from back to front, so moving a block
 * changes what covers what. The timing functions are pure and hold no state.
 */
#include "art/Family.h"

#include <algorithm>
#include <cmath>

namespace art {

std::uint32_t furOf(Kind kind) {
    switch (kind) {
    case Kind::Cat: return color::orange;
    case Kind::Dog: return 0xE0B27A;
    case Kind::Fox: return 0xF27B35;
    }
    // Reached only by a value outside the three named kinds, which gets the cat's fur.
    return color::orange;
}

namespace {

// Sets its own line and clears it again, so callers need no line style before it and have none
// after it.
void smile(rt::Graphics& g, double x, double y, double r) {
    g.lineStyle(r * 0.05, color::cocoa);
    g.moveTo(x - r * 0.22, y + r * 0.34);
    g.curveTo(x - r * 0.1, y + r * 0.47, x, y + r * 0.29);
    g.curveTo(x + r * 0.1, y + r * 0.47, x + r * 0.22, y + r * 0.34);
    g.lineStyle();
}

std::uint32_t lighter(std::uint32_t c, double k) {
    // Moves a channel the fraction k of its way to 255 and drops the remainder: 224 at 0.6 gives
    // 242, so 0xE0B27A becomes 0xF2E0C9. Keep k within 0 to 1, since a result outside 0 to 255
    // would spoil the neighbouring channels.
    auto mix = [k](std::uint32_t v) { return static_cast<std::uint32_t>(v + (255 - v) * k); };
    return (mix((c >> 16) & 0xFF) << 16) | (mix((c >> 8) & 0xFF) << 8) | mix(c & 0xFF);
}

}  // namespace

void puppyFace(rt::Graphics& g, double x, double y, double r, std::uint32_t fur) {
    const std::uint32_t ear = 0x9C6B43;
    g.lineStyle(r * 0.06, color::cocoa);
    g.beginFill(ear);
    // The ears go under the head: they span 0.53 r to 1.15 r on each side, and the head reaches
    // 0.9 r, so only their outer parts show.
    g.drawEllipse(x - r * 1.15, y - r * 0.7, r * 0.62, r * 1.25);
    g.drawEllipse(x + r * 0.53, y - r * 0.7, r * 0.62, r * 1.25);
    g.endFill();
    g.beginFill(fur);
    g.drawEllipse(x - r * 0.9, y - r * 0.85, r * 1.8, r * 1.7);
    g.endFill();
    g.lineStyle();
    g.beginFill(lighter(fur, 0.6));
    g.drawEllipse(x - r * 0.48, y + r * 0.02, r * 0.96, r * 0.7);
    g.endFill();
    eyesAndCheeks(g, x, y, r);
    g.beginFill(color::cocoa);
    g.drawEllipse(x - r * 0.17, y + r * 0.06, r * 0.34, r * 0.22);
    g.endFill();
    g.beginFill(color::rose);
    // The tongue comes before the smile, so that the line of the mouth runs across its top.
    g.drawEllipse(x - r * 0.1, y + r * 0.36, r * 0.2, r * 0.24);
    g.endFill();
    smile(g, x, y, r);
}

void foxFace(rt::Graphics& g, double x, double y, double r, std::uint32_t fur) {
    g.lineStyle(r * 0.06, color::cocoa);
    g.beginFill(fur);
    // Both ears belong to one fill, mirrored by the sign of side, and the head drawn next hides
    // their bases.
    for (int side = -1; side <= 1; side += 2) {
        g.moveTo(x + side * r * 0.95, y - r * 0.15);
        g.lineTo(x + side * r * 0.7, y - r * 1.3);
        g.lineTo(x + side * r * 0.15, y - r * 0.75);
        g.lineTo(x + side * r * 0.95, y - r * 0.15);
    }
    g.endFill();
    g.beginFill(fur);
    g.moveTo(x - r, y - r * 0.3);
    g.curveTo(x - r * 0.9, y - r * 0.95, x, y - r * 0.85);
    g.curveTo(x + r * 0.9, y - r * 0.95, x + r, y - r * 0.3);
    g.curveTo(x + r * 0.95, y + r * 0.45, x, y + r * 0.72);
    g.curveTo(x - r * 0.95, y + r * 0.45, x - r, y - r * 0.3);
    g.endFill();
    g.lineStyle();
    g.beginFill(color::cocoa);
    for (int side = -1; side <= 1; side += 2) {
        // The dark tip shares the ear's point, and its other two corners lie on the ear's sides.
        // If the ear's shape changes, these points must move with it.
        g.moveTo(x + side * r * 0.78, y - r * 0.95);
        g.lineTo(x + side * r * 0.7, y - r * 1.3);
        g.lineTo(x + side * r * 0.5, y - r * 1.1);
    }
    g.endFill();
    g.beginFill(color::cream);
    g.moveTo(x - r * 0.98, y - r * 0.05);
    g.curveTo(x - r * 0.45, y - r * 0.05, x, y + r * 0.3);
    g.curveTo(x + r * 0.45, y - r * 0.05, x + r * 0.98, y - r * 0.05);
    g.curveTo(x + r * 0.8, y + r * 0.5, x, y + r * 0.7);
    g.curveTo(x - r * 0.8, y + r * 0.5, x - r * 0.98, y - r * 0.05);
    g.endFill();
    // The face mask is already painted, so eyes and cheeks land on top of it. They sit 0.05 r
    // higher than on the other faces.
    eyesAndCheeks(g, x, y - r * 0.05, r);
    g.beginFill(color::cocoa);
    g.drawEllipse(x - r * 0.12, y + r * 0.18, r * 0.24, r * 0.16);
    g.endFill();
    smile(g, x, y + r * 0.05, r * 0.85);
}

void petFace(rt::Graphics& g, double x, double y, double r, Kind kind, std::uint32_t fur) {
    // Only the cat takes an inner ear colour; the other faces choose theirs themselves. A kind
    // outside the three draws nothing.
    switch (kind) {
    case Kind::Cat: kittenFace(g, x, y, r, fur, color::pink); break;
    case Kind::Dog: puppyFace(g, x, y, r, fur); break;
    case Kind::Fox: foxFace(g, x, y, r, fur); break;
    }
}

void motherPet(rt::Graphics& g, double x, double y, double s, Kind kind, std::uint32_t fur) {
    const double outline = s * 0.035;
    // Tail curling up behind her.
    for (int pass = 0; pass < 2; ++pass) {
        // The tail is stroked twice along the same path, wide in cocoa and then narrower in fur.
        // That leaves (0.2 - 0.13) / 2 = 0.035 s of cocoa on each side, the same as the outline of
        // the body.
        g.lineStyle(s * (pass == 0 ? 0.2 : 0.13), pass == 0 ? color::cocoa : fur);
        g.moveTo(x + s * 0.9, y + s * 0.1);
        g.curveTo(x + s * 1.7, y + s * 0.25, x + s * 1.5, y - s * 0.5);
        g.curveTo(x + s * 1.42, y - s * 0.75, x + s * 1.25, y - s * 0.62);
    }
    g.lineStyle();
    if (kind == Kind::Fox) {
        g.beginFill(color::white);
        // Sits on the end of the tail's curve, so it has to follow if that curve is moved.
        g.drawCircle(x + s * 1.27, y - s * 0.63, s * 0.08);
        g.endFill();
    }
    g.lineStyle(outline, color::cocoa);
    g.beginFill(fur);
    // The body reaches from -0.75 s to 1.15 s and covers the root of the tail, which starts inside
    // it at 0.9 s.
    g.drawEllipse(x - s * 0.75, y - s * 0.45, s * 1.9, s * 0.9);
    g.endFill();
    g.lineStyle();
    g.beginFill(lighter(fur, 0.55));
    g.drawEllipse(x - s * 0.45, y - s * 0.05, s * 1.3, s * 0.42);
    g.endFill();
    // Front paws.
    g.lineStyle(outline, color::cocoa);
    g.beginFill(lighter(fur, 0.3));
    g.drawEllipse(x - s * 0.95, y + s * 0.22, s * 0.42, s * 0.24);
    g.drawEllipse(x - s * 0.5, y + s * 0.26, s * 0.42, s * 0.24);
    g.endFill();
    g.lineStyle();
    // The head comes last, over the body's left end. Its centre is 0.6 s left of the given point
    // and 0.45 s above it.
    petFace(g, x - s * 0.6, y - s * 0.45, s * 0.55, kind, fur);
}

void babyPet(rt::Graphics& g, double x, double y, double r, Kind kind, std::uint32_t fur) {
    g.lineStyle(r * 0.07, color::cocoa);
    g.beginFill(fur);
    // The given point is the centre of the head, not of the whole figure. The body hangs below it
    // and the paws end at 1.63 r, so a baby needs more room beneath than above.
    g.drawEllipse(x - r * 0.75, y + r * 0.35, r * 1.5, r * 1.25);
    g.endFill();
    g.beginFill(lighter(fur, 0.4));
    g.drawEllipse(x - r * 0.62, y + r * 1.25, r * 0.5, r * 0.38);
    g.drawEllipse(x + r * 0.12, y + r * 1.25, r * 0.5, r * 0.38);
    g.endFill();
    g.lineStyle();
    petFace(g, x, y, r, kind, fur);
}

void cushion(rt::Graphics& g, double x, double y, double w, double h, std::uint32_t fill) {
    g.beginFill(color::cocoa, 0.18);
    // The shadow ends at 0.6 h below the centre and the cushion at 0.5 h, so a strip of 0.1 h
    // shows underneath.
    g.drawEllipse(x - w * 0.52, y - h * 0.3, w * 1.04, h * 0.9);
    g.endFill();
    g.lineStyle(3, color::rose);
    g.beginFill(fill);
    g.drawEllipse(x - w / 2, y - h / 2, w, h);
    g.endFill();
    g.lineStyle();
    g.beginFill(color::white, 0.35);
    g.drawEllipse(x - w * 0.35, y - h * 0.42, w * 0.7, h * 0.3);
    g.endFill();
}

void balloon(rt::Graphics& g, double x, double y, double r, std::uint32_t fill) {
    g.lineStyle(2, color::cocoa, 0.7);
    // The string starts at the body's lower edge and is drawn first, so the body and the knot
    // cover its upper end. It hangs to 2.7 r below the centre.
    g.moveTo(x, y + r * 1.15);
    g.curveTo(x - r * 0.4, y + r * 1.9, x + r * 0.1, y + r * 2.7);
    g.lineStyle(2.5, color::cocoa);
    g.beginFill(fill);
    g.drawEllipse(x - r, y - r * 1.15, r * 2, r * 2.3);
    g.endFill();
    g.moveTo(x - r * 0.15, y + r * 1.3);
    g.beginFill(fill);
    g.lineTo(x + r * 0.15, y + r * 1.3);
    g.lineTo(x, y + r * 1.1);
    g.lineTo(x - r * 0.15, y + r * 1.3);
    g.endFill();
    g.lineStyle();
    g.beginFill(color::white, 0.55);
    g.drawEllipse(x - r * 0.6, y - r * 0.75, r * 0.45, r * 0.7);
    g.endFill();
}

void confetti(rt::Graphics& g, double w, double h, int count, unsigned seed) {
    const std::uint32_t colours[] = {color::sun, color::rose, color::sky, color::mint, color::lilac, color::coral};
    // The numbers come from the seed alone, so the same seed, count and size give the same picture
    // each time it is drawn. Unsigned arithmetic wraps, which makes the overflow here well
    // defined.
    unsigned v = seed * 2654435761u + 1;
    auto next = [&v] {
        v = v * 1103515245u + 12345u;
        // Takes 16 bits from the middle of the state and maps them to 0 to 1, both ends included.
        return static_cast<double>((v >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < count; ++i) {
        // The x is drawn before the y. Putting both calls into one argument list would leave their
        // order to the compiler and could change the pattern.
        double x = next() * w, y = next() * h;
        // As 6 is a multiple of 3, each colour keeps one shape: sun and mint are stars, rose and
        // lilac hearts, sky and coral strips.
        std::uint32_t c = colours[i % 6];
        switch (i % 3) {
        case 0: star(g, x, y, 7, 3, c); break;
        case 1: heart(g, x, y, 12, c); break;
        default:
            g.beginFill(c);
            g.drawRoundRect(x, y, 9, 5, 4);
            g.endFill();
        }
    }
}

// The game's badge: a kitten in a rose ring.
std::shared_ptr<rt::Timeline> logoTimeline() {
    auto t = std::make_shared<rt::Timeline>(1);
    t->place("face", shape([](rt::Graphics& g) {
                 raisedDisc(g, 0, 0, 40, {color::cream, color::rose, 3, 4});
                 kittenFace(g, 0, 4, 24, color::orange, color::pink);
                 // The paw's centre lies about 36.8 from the middle, so it overlaps the ring at
                 // radius 40 and has to be drawn after it.
                 paw(g, 26, 26, 6, color::rose);
             }),
             1, 1);
    return t;
}

double easeInOut(double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Starts and ends at zero speed: 0.25 gives 0.15625, 0.5 gives 0.5.
    return t * t * (3 - 2 * t);
}

double easeOutBack(double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double c1 = 1.70158, c3 = c1 + 1;
    // Overshoots before it settles: 0.5 already gives about 1.088, the peak is near 1.1, and 1
    // gives exactly 1. Whatever uses the result must bear values above 1.
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}

double progress(int f, int a, int b) {
    // An empty or reversed range acts as a step at b, which also keeps the division below from
    // meeting a zero. Otherwise frame 15 between 10 and 20 gives 0.5, and frames outside the range
    // give 0 or 1.
    if (b <= a) return f >= b ? 1.0 : 0.0;
    return std::clamp(static_cast<double>(f - a) / (b - a), 0.0, 1.0);
}

}  // namespace art

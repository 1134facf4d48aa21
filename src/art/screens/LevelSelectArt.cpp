// Art of the level select and loading screen: 21 level buttons in three pet rows, the group marks,
// the curtain that opens and closes the view, and the loading bar with its Play button.
#include <cmath>
#include <memory>
#include <string>

#include "art/Art.h"
#include "art/Draw.h"
#include "art/Family.h"
#include "art/nursery/NurseryArt.h"
#include "art/screens/ScreensArt.h"

namespace art {
namespace {

using rt::Graphics;
using rt::Placement;
using rt::Timeline;

// Builds the whole level select and loading view as one three-frame timeline: loading, level
// selection, and an empty frame. Small drawing helpers feed the timelines of buttons, group marks,
// curtain and loading bar, which are nested as named clips that keep frames of their own. A frame
// number in those clips is a state or a moment: open, lifted or locked for a button, the share
// loaded for the bar, the point in the slide for the curtain. Code that drives the view goes to
// these frames by number, so their order must not change. The registration at the end also offers
// the nested parts under their own class names.
constexpr std::uint32_t lockedFill = 0xE6DDF5;
constexpr std::uint32_t lockedRim = 0xA996CC;
constexpr std::uint32_t gold = 0xFFC93C;

// All measures are shares of s. The point (x, y) is where the shackle meets the body: the shackle
// rises to y - s, and the body reaches from y - 0.1 s to y + s. With s = 13 at (20, 18) the body
// is 19.5 wide and the lock runs from y 5 to 31.
void padlock(Graphics& g, double x, double y, double s) {
    g.lineStyle(s * 0.22, color::cocoa);
    g.moveTo(x - s * 0.45, y);
    g.lineTo(x - s * 0.45, y - s * 0.45);
    g.curveTo(x - s * 0.45, y - s * 1.0, x, y - s * 1.0);
    g.curveTo(x + s * 0.45, y - s * 1.0, x + s * 0.45, y - s * 0.45);
    g.lineTo(x + s * 0.45, y);
    // The shackle is stroked before the body is filled, so the body covers its open lower ends.
    g.lineStyle(s * 0.1, color::cocoa);
    g.beginFill(gold);
    g.drawRoundRect(x - s * 0.75, y - s * 0.1, s * 1.5, s * 1.1, s * 0.4);
    g.endFill();
    g.lineStyle();
    g.beginFill(color::cocoa);
    g.drawCircle(x, y + s * 0.35, s * 0.16);
    g.endFill();
}

// Has to be drawn before the head. The inner points of the ears lie within the head's radius of
// 32, for example (30, -8) at about 31 from the centre, so the head's disc hides where they join.
// Fill and outline are set once for all three kinds and closed after the switch.
void ears(Graphics& g, Kind kind, std::uint32_t fill, std::uint32_t rim) {
    g.lineStyle(3, rim);
    g.beginFill(fill);
    switch (kind) {
    case Kind::Cat:
        // The side takes the values -1 and 1 and mirrors one ear into the pair.
        for (int side = -1; side <= 1; side += 2) {
            g.moveTo(side * 30, -8);
            g.lineTo(side * 26, -42);
            g.lineTo(side * 6, -28);
            g.lineTo(side * 30, -8);
        }
        break;
    case Kind::Dog:
        g.drawEllipse(-40, -22, 20, 40);
        g.drawEllipse(20, -22, 20, 40);
        break;
    case Kind::Fox:
        for (int side = -1; side <= 1; side += 2) {
            g.moveTo(side * 31, -4);
            g.lineTo(side * 27, -48);
            g.lineTo(side * 4, -27);
            g.lineTo(side * 31, -4);
        }
        break;
    }
    g.endFill();
    g.lineStyle();
}

// A level button: a round pet head of the row's kind with the level number on its face.
// Frame 1 open, 2 open and lifted, 3 locked.
std::shared_ptr<Timeline> levelButtonTimeline(Kind kind) {
    auto t = std::make_shared<Timeline>(3);
    const std::uint32_t fur = furOf(kind);
    for (int f = 1; f <= 3; ++f) {
        bool locked = f == 3;
        // One picture per frame, all under the name "face". Kind, colours and lock state are
        // captured by value, so a picture does not depend on the loop's variables.
        t->place("face", shape([kind, fur, locked](Graphics& g) {
                     std::uint32_t fill = locked ? lockedFill : fur;
                     std::uint32_t rim = locked ? lockedRim : color::cocoa;
                     g.beginFill(color::cocoa, 0.18);
                     g.drawEllipse(-30, 25, 60, 14);
                     g.endFill();
                     ears(g, kind, fill, rim);
                     g.lineStyle(3, rim);
                     g.beginFill(fill);
                     g.drawCircle(0, 0, 32);
                     g.endFill();
                     g.lineStyle();
                     g.beginFill(color::white, 0.3);
                     g.drawEllipse(-20, -26, 40, 14);
                     g.endFill();
                     if (!locked) {
                         g.beginFill(color::pink, 0.85);
                         g.drawEllipse(-27, 8, 12, 7);
                         g.drawEllipse(15, 8, 12, 7);
                         g.endFill();
                     } else {
                         // Set to the lower right of the head, so the number in the middle can
                         // still be read. The cheeks are left out in this state.
                         padlock(g, 20, 18, 13);
                     }
                 }),
                 f, f, Placement{0, f == 2 ? -3.0 : 0.0});
    }
    // The number is one field over all three frames, unlike the face, which changes with each. Its
    // keys must follow the face: frame 2 lifts it from -22 to -25, the same 3 units.
    int txt = t->place("txt", label(56, 40, 28, color::white), 1, 3, Placement{-28, -22});
    t->key(txt, 2, Placement{-28, -25});
    // Back at the resting height, and faded to 0.55 to match the locked look.
    t->key(txt, 3, Placement{-28, -22, 1, 1, 0, 0.55});
    return t;
}

// The grooming levels: a golden medal with a star; the label runs over its ribbon.
std::shared_ptr<Timeline> bonusButtonTimeline() {
    auto t = std::make_shared<Timeline>(3);
    for (int f = 1; f <= 3; ++f) {
        bool locked = f == 3;
        t->place("face", shape([locked](Graphics& g) {
                     std::uint32_t fill = locked ? lockedFill : gold;
                     std::uint32_t rim = locked ? lockedRim : color::orange;
                     g.beginFill(color::cocoa, 0.18);
                     g.drawEllipse(-32, 27, 64, 14);
                     g.endFill();
                     g.lineStyle(3, rim);
                     g.beginFill(fill);
                     // The medal's edge takes 24 steps of 15 degrees, with radius 38 on even steps
                     // and 31 on odd ones, which makes 12 points. Step 24 lands on the start at
                     // the top again and closes the outline.
                     for (int i = 0; i <= 24; ++i) {
                         double a = -M_PI / 2 + i * M_PI / 12;
                         double r = (i % 2) ? 31 : 38;
                         if (i == 0)
                             g.moveTo(std::cos(a) * r, std::sin(a) * r);
                         else
                             g.lineTo(std::cos(a) * r, std::sin(a) * r);
                     }
                     g.endFill();
                     g.lineStyle();
                     star(g, 0, -10, 18, 8, color::white);
                     g.lineStyle(2, rim);
                     g.beginFill(locked ? lockedRim : color::rose);
                     g.drawRoundRect(-44, 4, 88, 24, 12);
                     g.endFill();
                     g.lineStyle();
                     // Sits at the upper right, not the lower right as on the pet heads, because
                     // the ribbon with the label fills y 4 to 28.
                     if (locked) padlock(g, 26, -12, 11);
                 }),
                 f, f, Placement{0, f == 2 ? -3.0 : 0.0});
    }
    int txt = t->place("txt", label(80, 22, 15, color::white), 1, 3, Placement{-40, 5});
    t->key(txt, 2, Placement{-40, 2});
    return t;
}

// The mark of a group of levels: frame 1 shut with a padlock, frame 2 the group's mother.
std::shared_ptr<Timeline> groupMarkTimeline(Kind kind) {
    auto t = std::make_shared<Timeline>(2);
    t->place("shut", shape([kind](Graphics& g) {
                 g.lineStyle(3, lockedRim);
                 g.beginFill(lockedFill);
                 g.drawCircle(0, 0, 36);
                 g.endFill();
                 g.lineStyle();
                 // The face has the disc's own pale colour as its fur, so the shut mark still
                 // hints at which pet waits there without giving its colour away.
                 petFace(g, 0, 4, 22, kind, lockedFill);
                 padlock(g, 0, 14, 16);
             }),
             1, 1);
    t->place("open", shape([kind](Graphics& g) {
                 g.lineStyle(3, color::cocoa);
                 g.beginFill(color::cream);
                 g.drawCircle(0, 0, 36);
                 g.endFill();
                 g.lineStyle();
                 petFace(g, 0, 6, 24, kind, furOf(kind));
                 heart(g, 24, -24, 16, color::rose);
             }),
             2, 2);
    return t;
}

std::shared_ptr<Timeline> moreGamesButtonTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([](Graphics& g) {
                 panel(g, -95, -26, 190, 52, 26, color::orange, 0xD9822B);
                 star(g, -72, 0, 13, 6, color::sun);
                 star(g, 72, 0, 13, 6, color::sun);
             }),
             1, 1);
    // The field runs from -60 to 60, which keeps it between the two stars centred at -72 and 72.
    t->place("txt", label(120, 36, 20, color::white), 1, 1, Placement{-60, -19});
    return t;
}

// Curtains that open the selection view (frames 1-10) and close it after a choice (11-20).
std::shared_ptr<Timeline> curtainTimeline() {
    auto t = std::make_shared<Timeline>(20);
    // Draws either half at x 0 to 420. The sign of the matrix's first value mirrors the gradient,
    // so the dark end lies on the outer edge of both halves, and the golden tie is put near the
    // inner edge: x 380 to 410 on the left half, 10 to 40 on the right.
    auto half = [](bool left) {
        return shape([left](Graphics& g) {
            g.beginGradientFill(rt::GradientType::Linear, {0xE5577F, color::rose, 0xFF9AB8}, {1, 1, 1}, {0, 140, 255},
                                rt::Matrix{left ? 420 / 1638.4 : -420 / 1638.4, 0, 0, 1, 210, 240});
            g.drawRect(0, 0, 420, 480);
            g.endFill();
            g.lineStyle(3, 0xC23F6A, 0.5);
            for (int i = 1; i < 6; ++i) {
                g.moveTo(i * 70, 0);
                g.curveTo(i * 70 + 12, 240, i * 70, 480);
            }
            g.lineStyle();
            for (int i = 0; i < 4; ++i) paw(g, 70 + i * 90, 120 + (i % 2) * 170, 10, color::white, 0.35);
            g.beginFill(gold);
            g.drawRoundRect(left ? 380 : 10, 250, 30, 16, 8);
            g.endFill();
        });
    };
    // Closed, the halves cover -20 to 400 and 400 to 820, so they meet in the middle of the 800
    // wide stage and overhang its sides. The slide of 410 takes them to -430..-10 and 810..1230,
    // both fully out of view. A shorter slide would leave a strip showing.
    int left = t->place("left", half(true), 1, 20, Placement{-20, 0});
    int right = t->place("right", half(false), 1, 20, Placement{400, 0});
    auto slide = [](int f) {
        // 0 closed, 1 open.
        return f <= 10 ? easeInOut(progress(f, 1, 10)) : 1 - easeInOut(progress(f, 11, 20));
    };
    animate(*t, left, 1, 20, [slide](int f) { return Placement{-20 - 410 * slide(f), 0}; });
    animate(*t, right, 1, 20, [slide](int f) { return Placement{400 + 410 * slide(f), 0}; });
    t->place("valance", shape([](Graphics& g) {
                 g.beginFill(0xC23F6A);
                 g.moveTo(0, 0);
                 g.lineTo(800, 0);
                 g.lineTo(800, 14);
                 // The scallops are drawn from right to left, since the outline has just come down
                 // the right side. A control point at y 34 between ends at 14 makes each one hang
                 // to 24.
                 for (int i = 16; i >= 0; --i) g.curveTo(i * 50 + 25, 34, i * 50, 14);
                 g.lineTo(0, 0);
                 g.endFill();
             }),
             1, 20);
    return t;
}

// One bar frame per 1/50 of the wait: the fill grows and a kitten runs at its head.
constexpr int BAR_FRAMES = 50;
std::shared_ptr<Timeline> barTimeline() {
    auto t = std::make_shared<Timeline>(BAR_FRAMES);
    for (int f = 1; f <= BAR_FRAMES; ++f) {
        t->place("fill", shape([f](Graphics& g) {
                     // The width starts from a base of 24, so even frame 1, at about 31.5, leaves
                     // room for the rounded ends and the shine, which is 16 narrower. Frame 50
                     // gives 24 + 376 = 400, the width of the track in loadBarTimeline.
                     double w = 24 + 376.0 * f / BAR_FRAMES;
                     g.beginGradientFill(rt::GradientType::Linear, {color::leaf, color::mint}, {1, 1}, {0, 255},
                                         rt::Matrix{0, 32 / 1638.4, -400 / 1638.4, 0, 200, 16});
                     g.drawRoundRect(0, 0, w, 32, 32);
                     g.endFill();
                     g.beginFill(color::white, 0.4);
                     g.drawRoundRect(8, 5, w - 16, 8, 8);
                     g.endFill();
                     // Paw prints appear as the fill passes them, and stop 20 short of its end to
                     // leave room for the kitten. Frame 1 has none; the full bar has eight.
                     for (double px = 28; px < w - 20; px += 44) paw(g, px, 18, 5, color::white, 0.6);
                     kittenFace(g, w - 6, 10, 22, color::orange, color::pink);
                 }),
                 f, f);
    }
    return t;
}

std::shared_ptr<Timeline> loadBarTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("track", shape([](Graphics& g) { barTrack(g, 400, 32, 6); }), 1, 1);
    t->place("bar", clipFactory(barTimeline(), "LoadBarFillMc", true), 1, 1);
    t->place("txt", label(400, 40, 26, color::plum), 1, 1, Placement{0, 46});
    return t;
}

// A ring that keeps swelling out of the round Play button.
std::shared_ptr<Timeline> ringPulseTimeline() {
    constexpr int frames = 30;
    auto t = std::make_shared<Timeline>(frames);
    int ring = t->place("ring", shape([](Graphics& g) {
                            g.beginFill(color::sun, 0.6);
                            g.drawCircle(0, 0, 56);
                            g.endFill();
                        }),
                        1, frames);
    // The ring grows from radius 56 to 56 x 1.35 = 75.6 while its alpha falls to 0. It is
    // invisible on the last frame, so the return to frame 1 is not seen as a shrink.
    animate(*t, ring, 1, frames, [](int f) {
        double p = progress(f, 1, frames);
        return Placement{0, 0, 1 + 0.35 * p, 1 + 0.35 * p, 0, 1 - p};
    });
    return t;
}

std::shared_ptr<Timeline> loadPlayButtonTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("pulse", clipFactory(ringPulseTimeline(), "RingPulseMc", false), 1, 1);
    t->place("face", shape([](Graphics& g) {
                 raisedDisc(g, 0, 0, 52, {color::leaf, 0x3C9A58, 4, 6});
                 g.beginFill(color::white, 0.3);
                 g.drawEllipse(-32, -44, 64, 24);
                 g.endFill();
                 g.beginFill(color::white);
                 // The triangle reaches further right (28) than left (-16), which puts its centre
                 // of mass near 0, so it looks centred in the disc.
                 g.moveTo(-16, -26);
                 g.lineTo(28, 0);
                 g.lineTo(-16, 26);
                 g.lineTo(-16, -26);
                 g.endFill();
             }),
             1, 1);
    return t;
}

// The loading animation: the family naps while the bar fills (frame 1), wakes and offers Play
// (2-14), and hops off into the level after the press (15-20).
std::shared_ptr<Timeline> loadingAnimTimeline() {
    auto t = std::make_shared<Timeline>(20);
    t->place("cushion", shape([](Graphics& g) { cushion(g, 400, 228, 330, 80, color::lilac); }), 1, 20);
    int mom = t->place("mom", shape([](Graphics& g) { motherPet(g, 0, 0, 100, Kind::Cat, color::orange); }), 1, 20,
                       Placement{430, 205});
    // Half a sine wave over frames 15 to 20: she leaves the cushion, is 18 units up at most, and
    // is back at 205 on the last frame.
    animate(*t, mom, 15, 20, [](int f) {
        double hop = std::sin(progress(f, 15, 20) * M_PI);
        return Placement{430, 205 - 18 * hop};
    });
    const double kx[] = {290, 520, 585};
    for (int k = 0; k < 3; ++k) {
        std::uint32_t fur = k == 0 ? 0xF4E1C6 : (k == 1 ? 0x8C8C9A : color::orange);
        int i =
            t->place("kitten" + std::to_string(k + 1),
                     shape([fur](Graphics& g) { babyPet(g, 0, 0, 24, Kind::Cat, fur); }), 1, 20, Placement{kx[k], 215});
        // Starts at frame 2, so frame 1 keeps the resting places from the line above. A hop lasts
        // 6 frames. The offset of k x 3 frames is half a hop, so the first and third kitten move
        // together and the middle one in between: at frame 2 they are about 12 units up and it is
        // 7.
        animate(*t, i, 2, 20, [k, kx](int f) {
            double hop = std::abs(std::sin((f + k * 3) * M_PI / 6));
            return Placement{kx[k], 215 - 14 * hop};
        });
    }
    t->place("zzz", shape([](Graphics& g) {
                 for (int i = 0; i < 3; ++i) {
                     // Three letters Z, 10, 15 and 20 large, each further right and higher than
                     // the one before. They exist on frame 1 alone and vanish as the family wakes.
                     double s = 10 + i * 5, x = 330 + i * 22, y = 120 - i * 26;
                     g.lineStyle(3.5, color::plum);
                     g.moveTo(x, y);
                     g.lineTo(x + s, y);
                     g.lineTo(x, y + s);
                     g.lineTo(x + s, y + s);
                     g.lineStyle();
                 }
             }),
             1, 1);
    int ld = t->place("ld", clipFactory(loadBarTimeline(), "LoadBarMc", true), 1, 13, Placement{200, 300});
    // The bar fades out over frames 2 to 8 while the Play button starts to grow at frame 4, so the
    // two cross in the middle of the stage.
    animate(*t, ld, 2, 13, [](int f) { return Placement{200, 300, 1, 1, 0, 1 - progress(f, 2, 8)}; });
    int btn = t->place("plyBtn", clipFactory(loadPlayButtonTimeline(), "LoadPlayBtnMc", true, true), 2, 20,
                       Placement{400, 350, 0.05, 0.05});
    // Up to frame 14 the button springs from 0.05 to full size. After it, the button swells to 1.6
    // and fades to nothing: at frame 17 the scale is 1.3 and the alpha 0.5. Both formulas give 1
    // at frame 14, where the animation can wait for the press without a jump later.
    animate(*t, btn, 2, 20, [](int f) {
        if (f <= 14) {
            double s = 0.05 + 0.95 * easeOutBack(progress(f, 4, 14));
            return Placement{400, 350, s, s};
        }
        double p = progress(f, 14, 20);
        double s = 1 + 0.6 * p;
        return Placement{400, 350, s, s, 0, 1 - p};
    });
    return t;
}

// The curtain rests open at 10 and shut at 20; it never takes the pointer.
void curtainScripts(rt::MovieClip& c) {
    // Without the stop at 10 the curtain would run straight on into its closing half. The scripts
    // hold the clip by reference, so they must stay with the very clip they were added to. With
    // the pointer switched off, presses reach the level buttons behind the curtain.
    c.addFrameScript(10, [&c] { c.stop(); });
    c.addFrameScript(20, [&c] { c.stop(); });
    c.setMouseEnabled(false);
    c.setMouseChildren(false);
}

// The scripts belong to one clip and not to the timeline, so every new curtain needs them added.
// That is why the view below places the curtain through its own lambda instead of clipFactory.
std::shared_ptr<rt::MovieClip> curtainClip(const std::shared_ptr<Timeline>& t) {
    auto c = clipOf(t, "OsvCurtainMc", false);
    curtainScripts(*c);
    return c;
}

std::shared_ptr<Timeline> osvLoadingLevelTimeline() {
    auto t = std::make_shared<Timeline>(3);
    // Frame 1: the loading view.
    t->place("bgLd", shape([](Graphics& g) {
                 g.beginGradientFill(rt::GradientType::Linear, {color::lilac, color::pink, color::peach}, {1, 1, 1},
                                     {0, 150, 255}, rt::Matrix{0, 480 / 1638.4, -800 / 1638.4, 0, 400, 240});
                 g.drawRect(0, 0, 800, 480);
                 g.endFill();
                 g.beginFill(color::cream);
                 g.drawCircle(680, 80, 40);
                 g.endFill();
                 // A circle in the sky's top colour covers part of the cream one and leaves a
                 // crescent moon.
                 g.beginFill(color::lilac);
                 g.drawCircle(698, 68, 34);
                 g.endFill();
                 const double stars[][2] = {{80, 60},   {170, 120}, {260, 50}, {520, 70},
                                            {600, 140}, {740, 190}, {60, 200}, {470, 30}};
                 for (auto& s : stars) star(g, s[0], s[1], 9, 4, color::sun);
             }),
             1, 1);
    // Built once and captured by the lambda below, so every clip made from it uses the same
    // timeline.
    auto anim = loadingAnimTimeline();
    t->place(
        "ldMc", [anim] { return std::static_pointer_cast<rt::DisplayObject>(clipOf(anim, "LdMc", true)); }, 1, 1);
    // Frame 2: level selection.
    t->place("bg", shape([](Graphics& g) {
                 nurseryWall(g, 800, 480);
                 scatteredPaws(g, 800, 480);
                 panel(g, 255, 42, 290, 52, 26, color::cream, color::rose);
                 for (int row = 0; row < 3; ++row) {
                     g.beginFill(color::white, 0.45);
                     g.drawRoundRect(24, 110 + row * 102, 752, 84, 84);
                     g.endFill();
                 }
                 g.lineStyle(3, color::cocoa);
                 g.beginFill(color::cream);
                 g.drawCircle(66, 152, 36);
                 g.endFill();
                 g.lineStyle();
                 // The first group's mark is painted into the background in its open form, so it
                 // has no shut state. It repeats the layout of groupMarkTimeline about (66, 152):
                 // the face 6 below the centre, the heart 24 to the right and 24 up. The other two
                 // marks stand 102 and 204 lower, in step with the rows.
                 petFace(g, 66, 158, 24, Kind::Cat, color::orange);
                 heart(g, 90, 128, 16, color::rose);
             }),
             2, 2);
    t->place("txtLvl", label(260, 44, 30, color::rose), 2, 2, Placement{270, 46});
    t->place("ch2", clipFactory(groupMarkTimeline(Kind::Dog), "Ch2Mc", true), 2, 2, Placement{66, 254});
    t->place("ch3", clipFactory(groupMarkTimeline(Kind::Fox), "Ch3Mc", true), 2, 2, Placement{66, 356});
    auto cat = levelButtonTimeline(Kind::Cat), dog = levelButtonTimeline(Kind::Dog),
         fox = levelButtonTimeline(Kind::Fox), bonus = bonusButtonTimeline();
    // The index gives row i / 7 and column i % 7, and the names count from 1. For i = 13 that is
    // row 1, column 6: button "b14", a bonus medal at (736, 258). Column 6 makes b7, b14 and b21
    // the bonus levels; the other columns take the pet of their row. The 21 buttons share four
    // timelines.
    for (int i = 0; i < 21; ++i) {
        int row = i / 7, col = i % 7;
        bool isBonus = col == 6;
        auto& tl = isBonus ? bonus : (row == 0 ? cat : (row == 1 ? dog : fox));
        const char* cls =
            isBonus ? "LvlBtnBonusMc" : (row == 0 ? "LvlBtnCatMc" : (row == 1 ? "LvlBtnDogMc" : "LvlBtnFoxMc"));
        t->place("b" + std::to_string(i + 1), clipFactory(tl, cls, true, true), 2, 2,
                 Placement{160.0 + col * 96, 156.0 + row * 102});
    }
    t->place("btnLogo", clipFactory(logoTimeline(), "BtnLogoMc", true, true), 2, 2, Placement{62, 436});
    t->place("btnMg", clipFactory(moreGamesButtonTimeline(), "BtnMgMc", true, true), 2, 2, Placement{672, 440});
    // The consent settings button lives in this holder.
    t->place("privacyTxtMc", clipFactory(std::make_shared<Timeline>(1), "PrivacyTxtMc", true), 2, 2,
             Placement{744, 36});
    auto curtain = curtainTimeline();
    t->place(
        "osv", [curtain] { return std::static_pointer_cast<rt::DisplayObject>(curtainClip(curtain)); }, 2, 2);
    // Frame 3: nothing (the loading view was skipped).
    return t;
}

}  // namespace

// The nested parts are built again here, so these timelines are separate objects from the ones
// inside "OsvLoadingLevel". They look alike because the same functions make them.
void registerLevelSelectArt(rt::ArtLibrary& lib) {
    useTimeline(lib, "OsvLoadingLevel", osvLoadingLevelTimeline());
    useTimeline(lib, "LdMc", loadingAnimTimeline());
    useTimeline(lib, "LoadBarMc", loadBarTimeline());
    useTimeline(lib, "LoadBarFillMc", barTimeline());
    useTimeline(lib, "LoadPlayBtnMc", loadPlayButtonTimeline());
    useTimeline(lib, "RingPulseMc", ringPulseTimeline(), false);
    useTimeline(lib, "LvlBtnCatMc", levelButtonTimeline(Kind::Cat));
    useTimeline(lib, "LvlBtnDogMc", levelButtonTimeline(Kind::Dog));
    useTimeline(lib, "LvlBtnFoxMc", levelButtonTimeline(Kind::Fox));
    useTimeline(lib, "LvlBtnBonusMc", bonusButtonTimeline());
    useTimeline(lib, "Ch2Mc", groupMarkTimeline(Kind::Dog));
    useTimeline(lib, "Ch3Mc", groupMarkTimeline(Kind::Fox));
    useTimeline(lib, "BtnMgMc", moreGamesButtonTimeline());
    useTimeline(lib, "BtnLogoMc", logoTimeline());
    // Needs its own callback, because the scripts have to be added to each clip, just as
    // curtainClip does for the nested curtain.
    lib.registerClass("OsvCurtainMc", [t = curtainTimeline()](rt::MovieClip& c) {
        c.setTimeline(t);
        curtainScripts(c);
    });
}

}  // namespace art

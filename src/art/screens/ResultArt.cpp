// Art of the result screens: the happy family of a won level, the gentle "try again" of a lost one
// and the party room after the last level. Frame 1 of the win and fail screens shows nothing.
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "art/Art.h"
#include "art/Draw.h"
#include "art/Family.h"
#include "art/nursery/NurseryArt.h"
#include "art/pets/PetDraw.h"
#include "art/screens/ScreensArt.h"

namespace art {
namespace {

using rt::Graphics;
using rt::Placement;
using rt::Timeline;

// Builds the won, lost and last-level screens as long timelines in which every movement is worked
// out per frame. In the win and fail screens one shared function gives the panel's height, and
// most parts add it to their own y, so they drop in and leave as one piece. The frame numbers are
// a script that parts share: a thing appears when another has arrived or gone, so moving one range
// means checking the rest. Two flags, set through the functions near the end, choose between
// ready-made versions whenever a clip is set up.
constexpr int WIN_FRAMES = 85;
constexpr int FAIL_FRAMES = 125;
// 240 is a whole multiple of the cycles used in the room: 20 frames for the mothers' hops, 30 for
// the trophy, 60 for the balloons' sway and 120 for the confetti. Those movements therefore meet
// when the last frame is followed by the first.
constexpr int ROOM_FRAMES = 240;

// The last value switches visibility off. Parts of the win and fail screens are placed with this
// and animated from frame 2 at the earliest, which is what keeps frame 1 empty. A new part has to
// do the same or it will show before the screen starts.
Placement hidden() { return Placement{0, 0, 1, 1, 0, 1, false}; }

// A ribbon banner with the title field `txt` across it, centred on the origin. A wordless one
// has a frame 2: a shorter ribbon with hearts on it, for a child who cannot read.
std::shared_ptr<Timeline> titleBannerTimeline(std::uint32_t band, std::uint32_t rim, std::uint32_t ink,
                                              bool wordless = false) {
    auto t = std::make_shared<Timeline>(wordless ? 2 : 1);
    if (wordless)
        t->place("hearts", shape([band, rim](Graphics& g) {
                     panel(g, -150, -36, 300, 72, 36, band, rim);
                     for (int i = -1; i <= 1; ++i)
                         heart(g, i * 70, 2, i == 0 ? 30 : 22, i == 0 ? color::rose : color::pink);
                 }),
                 2, 2);
    t->place("band", shape([band, rim](Graphics& g) {
                 g.beginFill(rim);
                 // The two ribbon tails, mirrored by side. They start at 210, under the band that
                 // reaches 220, so no gap shows, and the point at 240 cuts the notch into their
                 // ends.
                 for (int side = -1; side <= 1; side += 2) {
                     g.moveTo(side * 210, -22);
                     g.lineTo(side * 262, -22);
                     g.lineTo(side * 240, 4);
                     g.lineTo(side * 262, 30);
                     g.lineTo(side * 210, 30);
                 }
                 g.endFill();
                 panel(g, -220, -36, 440, 72, 36, band, rim);
             }),
             1, 1);
    t->place("txt", label(400, 60, 38, ink), 1, 1, Placement{-200, -30});
    return t;
}


std::shared_ptr<Timeline> roundButtonTimeline(std::uint32_t fill, std::uint32_t rim, bool arrow, double w) {
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([fill, rim, arrow, w](Graphics& g) {
                 panel(g, -w / 2, -32, w, 64, 32, fill, rim);
                 g.beginFill(color::white);
                 if (arrow) {
                     double x = w / 2 - 38;
                     g.moveTo(x - 12, -16);
                     g.lineTo(x + 14, 0);
                     g.lineTo(x - 12, 16);
                     g.lineTo(x - 12, -16);
                 } else {
                     g.drawCircle(-w / 2 + 30, 0, 9);
                 }
                 g.endFill();
             }),
             1, 1);
    // The label fills the room the icon leaves.
    double tw = arrow ? w - 70 : w - 60;
    // With an arrow and w = 220 the label runs from -96 to 54, and the arrow begins at 60. With a
    // dot and w = 190 it runs from -49 to 81, after the dot that ends at -56. A new width keeps
    // these gaps, since all the places are counted from the button's edges.
    double tx = arrow ? -w / 2 + 14 : -w / 2 + 46;
    t->place("txt", label(tw, 44, 22, color::white), 1, 1, Placement{tx, -23});
    return t;
}

// A curved arrow going round: try again.
std::shared_ptr<Timeline> replayButtonTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([](Graphics& g) {
                 panel(g, -110, -34, 220, 68, 34, color::leaf, 0x3C9A58);
                 g.lineStyle(5, color::white);
                 g.moveTo(-70, -12);
                 g.curveTo(-92, -8, -88, 8);
                 g.curveTo(-82, 20, -66, 14);
                 g.lineStyle();
                 g.beginFill(color::white);
                 g.moveTo(-76, -22);
                 g.lineTo(-62, -12);
                 g.lineTo(-76, -2);
                 g.lineTo(-76, -22);
                 g.endFill();
             }),
             1, 1);
    // The field runs from -50 to 90, right of the arrow, whose head ends at -62.
    t->place("txt", label(140, 44, 26, color::white), 1, 1, Placement{-50, -23});
    return t;
}

void sunburst(Graphics& g, double r, std::uint32_t fill, double alpha) {
    g.beginFill(fill, alpha);
    // Twelve rays start 30 degrees apart and are 15 wide, so rays and gaps are equal. The picture
    // looks the same again after a turn of 30 degrees.
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6, b = a + M_PI / 12;
        g.moveTo(0, 0);
        g.lineTo(std::cos(a) * r, std::sin(a) * r);
        g.lineTo(std::cos(b) * r, std::sin(b) * r);
        g.lineTo(0, 0);
    }
    g.endFill();
}

std::shared_ptr<Timeline> dimTimeline(double alpha) {
    auto t = std::make_shared<Timeline>(1);
    // The alpha given here is the darkest the shade gets. The screens fade it through the
    // Placement's alpha, which multiplies this one.
    t->place("shade", shape([alpha](Graphics& g) {
                 g.beginFill(color::plum, alpha);
                 g.drawRect(0, 0, 800, 480);
                 g.endFill();
             }),
             1, 1);
    return t;
}

// A picture that can show any family: frame 1 as first drawn, frame 1 + k the family of kind k.
using KindDraw = std::function<void(Graphics&, int kind)>;
rt::Timeline::Factory kindClip(const KindDraw& draw, const std::string& artClass) {
    auto t = std::make_shared<Timeline>(4);
    // Four pictures share one name, each on a single frame: k = 0 on frame 1, k = 3 on frame 4.
    // The drawing function is copied into every picture, because the reference passed in may not
    // outlive this call. The callers cast k to Kind, so they rely on the kinds having the values 1
    // to 3.
    for (int k = 0; k <= 3; ++k) t->place("pic", shape([draw, k](Graphics& g) { draw(g, k); }), k + 1, k + 1);
    return clipFactory(t, artClass, true);
}

// A baby's fur: as the babies of that kind look in the nursery.
std::uint32_t babyFur(Kind kind) { return pet::look(static_cast<int>(kind)).fur; }

// Mother cat with the nursery's babies, hopping for joy.
std::shared_ptr<Timeline> happyFamilyTimeline(bool calm = false) {
    constexpr int frames = 24;
    auto t = std::make_shared<Timeline>(frames);
    t->place("cushion", shape([](Graphics& g) { cushion(g, 0, 70, 360, 64, color::lilac); }), 1, frames);
    int mom = t->place("mom", kindClip(
                                  [](Graphics& g, int k) {
                                      if (k == 0)
                                          motherPet(g, 0, 0, 92, Kind::Cat, color::orange);
                                      else
                                          motherPet(g, 0, 0, 92, Kind(k), furOf(Kind(k)));
                                  },
                                  "FamilyMomMc"),
                       1, frames, Placement{10, 40});
    // Width and height change against each other, as k and 2 - k, so she seems to breathe and not
    // to grow. At frame 6 she is 1.03 wide and 0.97 high. One breath fills the 24 frames, so the
    // loop has no seam.
    animate(*t, mom, 1, frames, [calm](int f) {
        double k = calm ? 1 : 1 + 0.03 * std::sin(f * 2 * M_PI / frames);
        return Placement{10, 40, k, 2 - k};
    });
    struct Baby {
        double x;
        Kind kind;
        std::uint32_t fur;
        // Frames by which this baby's hop runs ahead.
        int phase;
    };
    const Baby babies[] = {
        {-135, Kind::Cat, 0xF4E1C6, 0}, {110, Kind::Dog, 0xE0B27A, 8}, {170, Kind::Fox, 0xF27B35, 16}};
    int n = 0;
    for (const auto& b : babies) {
        ++n;
        int i = t->place("baby" + std::to_string(n), kindClip(
                                                         [b](Graphics& g, int k) {
                                                             if (k == 0)
                                                                 babyPet(g, 0, 0, 24, b.kind, b.fur);
                                                             else
                                                                 babyPet(g, 0, 0, 24, Kind(k), babyFur(Kind(k)));
                                                         },
                                                         "FamilyBabyMc"),
                         1, frames, Placement{b.x, 40});
        // A hop lasts 12 frames, so the phases 0, 8 and 16 spread the three babies evenly, a third
        // of a hop apart. The tilt takes 24 frames for a full swing, so a baby leans one way on
        // one hop and the other way on the next. With phase 0, frame 6 gives y = 10 and a tilt of
        // 8.
        animate(*t, i, 1, frames, [b, calm](int f) {
            if (calm) return Placement{b.x, 40};
            double hop = std::abs(std::sin((f + b.phase) * M_PI / 12));
            return Placement{b.x, 40 - 30 * hop, 1, 1, 8 * std::sin((f + b.phase) * M_PI / 12)};
        });
    }
    return t;
}

// More games set apart: this far left of its first place, and this much smaller.
constexpr double APART_SHIFT = 90;
constexpr double APART_SCALE = 0.72;
// Both flags are read when a clip is set up, not when the art is registered.
bool moreGamesApart = true;
// Calm screens: nothing spins, hops or swings.
bool calmScreens = false;

std::shared_ptr<Timeline> winTimeline(bool apart, bool calm) {
    const int last = WIN_FRAMES;
    auto t = std::make_shared<Timeline>(last);
    int dim = t->place("dim", clipFactory(dimTimeline(0.45), "OsvDimMc", true), 1, last, hidden());
    // Fade-in times fade-out: the second factor stays 1 until frame 62, and the first stays 1
    // after frame 8. The shade clears last, after the panel has left at 58.
    animate(*t, dim, 2, last,
            [](int f) { return Placement{0, 0, 1, 1, 0, progress(f, 2, 8) * (1 - progress(f, 62, 82))}; });
    int rays = t->place("rays", shape([](Graphics& g) { sunburst(g, 330, color::sun, 0.7); }), 1, last, hidden());
    // Out of the panel's way: the panel drops from above, bounces, waits, then rises away.
    auto panelY = [](int f) {
        // Frames 2 to 14 drop the panel from -380, which puts its lower edge at 225 + 150 - 380 =
        // -5, just above the stage. The easing overshoots a little before it settles at 0, which
        // is the bounce. Both branches give 0 from frame 14 to 44, so there is no jump between
        // them.
        if (f <= 14) return -380 + 380 * easeOutBack(progress(f, 2, 14));
        return -420 * easeInOut(progress(f, 44, 58));
    };
    animate(*t, rays, 2, last, [panelY](int f) {
        double s = 0.3 + 0.7 * easeOutBack(progress(f, 4, 14));
        // The whole-number division makes the rays turn in steps, 4 degrees on every third frame:
        // at frame 16 they stand at 5 x 4 = 20.
        return Placement{400, 215 + panelY(f), s, s, (f / 3) * 4.0, 1 - progress(f, 40, 50)};
    });
    int panelI =
        t->place("panel", shape([](Graphics& g) { panel(g, -260, -150, 520, 300, 40, color::cream, color::orange); }),
                 1, last, hidden());
    animate(*t, panelI, 2, last, [panelY](int f) { return Placement{400, 225 + panelY(f)}; });
    int fam = t->place("family", clipFactory(happyFamilyTimeline(calm), "WinFamilyMc", false), 1, last, hidden());
    animate(*t, fam, 2, last, [panelY](int f) { return Placement{400, 240 + panelY(f)}; });
    for (int s = 0; s < 3; ++s) {
        int i = t->place("star" + std::to_string(s + 1), shape([s](Graphics& g) {
                             double r = s == 1 ? 34 : 26;
                             g.beginFill(color::orange);
                             g.drawCircle(0, 3, r * 0.2);
                             g.endFill();
                             star(g, 0, 2, r + 3, r * 0.45 + 2, color::orange);
                             star(g, 0, 0, r, r * 0.45, color::sun);
                         }),
                         1, last, hidden());
        animate(*t, i, 2, last, [s, panelY, calm](int f) {
            // The stars stand at x 320, 400 and 480, with the larger middle one 14 higher.
            double x = 320 + s * 80, y = (s == 1 ? 58 : 72) + panelY(f);
            // They pop in one after another, starting at frames 8, 10 and 12. The scale is kept at
            // 0.02 or more, and a star is not visible before its own start.
            double p = easeOutBack(progress(f, 8 + s * 2, 13 + s * 2));
            // Spinning begins after the stop at 16, so the stars rest while the screen waits for
            // the player.
            double spin = f > 16 && !calm ? (f - 16) * 6.0 : 0;
            return Placement{x, y, p < 0.02 ? 0.02 : p, p < 0.02 ? 0.02 : p, spin, 1.0, f >= 8 + s * 2};
        });
    }
    int title = t->place("txtWellDone",
                         clipFactory(titleBannerTimeline(color::rose, 0xC23F6A, color::white), "WellDoneMc", true), 1,
                         last, hidden());
    animate(*t, title, 2, last, [panelY](int f) {
        double p = easeOutBack(progress(f, 5, 13));
        p = p < 0.02 ? 0.02 : p;
        return Placement{400, 118 + panelY(f), p, p};
    });
    int burst = t->place("confetti", shape([](Graphics& g) { confetti(g, 760, 420, 46, 3); }), 1, last, hidden());
    // The burst belongs to the part after the press, so its movement starts at 17. The offsets
    // grow with the scale to keep the middle of the 760 x 420 drawing at (400, 230): at s = 0.3
    // the corner is at (286, 167), at s = 1 at (20, 20). From frame 40 it falls by 200, and it
    // fades over the last 15 frames.
    animate(*t, burst, 17, last, [](int f) {
        double p = progress(f, 17, 40);
        double s = 0.3 + 0.7 * easeOutBack(p);
        return Placement{400 - 380 * s, 230 - 210 * s + 200 * progress(f, 40, 85), s, s, 0, 1 - progress(f, 70, 85)};
    });
    // Buttons sit under the panel and pop in just before the stop at 16.
    int next =
        t->place("nxBtn", clipFactory(roundButtonTimeline(color::leaf, 0x3C9A58, true, 220), "NextBtnMc", true, true),
                 1, last, hidden());
    // Grows over 9 to 15, is full at the stop on 16, and shrinks away over 17 to 23 once the
    // screen plays on. Outside 9 to 23 it is invisible, so no tiny button is left behind.
    animate(*t, next, 2, last, [](int f) {
        double p = f <= 16 ? easeOutBack(progress(f, 9, 15)) : 1 - progress(f, 17, 23);
        p = p < 0.02 ? 0.02 : p;
        return Placement{505, 420, p, p, 0, 1, f >= 9 && f <= 23};
    });
    int more = t->place(
        "mgBtn", clipFactory(roundButtonTimeline(color::orange, 0xD9822B, false, 190), "MoreGamesBtnMc", true, true), 1,
        last, hidden());
    // Follows the Next button two frames later. Normally its right edge is at 285 + 95 = 380, 15
    // short of the Next button's left edge at 395. Set apart, it is centred at 195 and 0.72 as
    // large, so it ends near 263 and the gap grows to about 132.
    animate(*t, more, 2, last, [apart](int f) {
        double p = f <= 16 ? easeOutBack(progress(f, 11, 16)) : 1 - progress(f, 17, 23);
        p = p < 0.02 ? 0.02 : p;
        const double k = apart ? APART_SCALE : 1;
        return Placement{apart ? 285 - APART_SHIFT : 285, 420, p * k, p * k, 0, 1, f >= 11 && f <= 23};
    });
    return t;
}

// A baby who ran out of time, and her mother coming to cuddle her: next time!
std::shared_ptr<Timeline> failTimeline(bool calm) {
    const int last = FAIL_FRAMES;
    auto t = std::make_shared<Timeline>(last);
    int dim = t->place("dim", clipFactory(dimTimeline(0.4), "OsvDimMc", true), 1, last, hidden());
    animate(*t, dim, 2, last,
            [](int f) { return Placement{0, 0, 1, 1, 0, progress(f, 2, 10) * (1 - progress(f, 108, 124))}; });
    auto panelY = [](int f) {
        // Drops in as on the win screen but leaves downwards: 420 lower, the panel's top edge is
        // at 240 - 150 + 420 = 510, below the 480 high stage.
        if (f <= 14) return -380 + 380 * easeOutBack(progress(f, 2, 14));
        return 420 * easeInOut(progress(f, 100, 116));
    };
    int panelI =
        t->place("panel", shape([](Graphics& g) { panel(g, -250, -150, 500, 300, 40, color::cream, color::lilac); }), 1,
                 last, hidden());
    animate(*t, panelI, 2, last, [panelY](int f) { return Placement{400, 240 + panelY(f)}; });
    int clock = t->place("clock", shape([](Graphics& g) {
                             g.lineStyle(4, color::cocoa);
                             g.beginFill(color::sun);
                             g.drawCircle(-22, -30, 12);
                             g.drawCircle(22, -30, 12);
                             g.endFill();
                             g.beginFill(color::white);
                             g.drawCircle(0, 0, 34);
                             g.endFill();
                             g.moveTo(0, 0);
                             g.lineTo(0, -22);
                             g.moveTo(0, 0);
                             g.lineTo(16, 8);
                             g.lineStyle();
                             g.beginFill(color::pink, 0.8);
                             g.drawEllipse(-26, 8, 12, 7);
                             g.drawEllipse(14, 8, 12, 7);
                             g.endFill();
                         }),
                         1, last, hidden());
    animate(*t, clock, 2, last, [panelY, calm](int f) {
        // A swing takes 8 frames, and the 28 frames from 12 to 40 hold three and a half of them.
        // The sine is 0 at both ends, so the clock starts and stops upright.
        double wobble = f >= 12 && f <= 40 && !calm ? 12 * std::sin((f - 12) * M_PI / 4) : 0;
        double p = easeOutBack(progress(f, 8, 16));
        p = p < 0.02 ? 0.02 : p;
        // The clock fades over 44 to 54 because it stands at x 560, in the way of the mother, who
        // walks from 710 to 470 between frames 40 and 62.
        return Placement{560, 230 + panelY(f), p, p, wobble, 1 - progress(f, 44, 54)};
    });
    int baby = t->place("kitten", kindClip(
                                      [](Graphics& g, int k) {
                                          const Kind kind = k == 0 ? Kind::Cat : Kind(k);
                                          babyPet(g, 0, 0, 34, kind, k == 0 ? 0xF4E1C6 : babyFur(kind));
                                          // The tear is drawn after the pet, so it lies on the
                                          // cheek, and it is the same for every kind.
                                          g.beginFill(color::sky);
                                          g.drawEllipse(-16, 4, 7, 11);
                                          g.endFill();
                                      },
                                      "FamilyBabyMc"),
                        1, last, hidden());
    animate(*t, baby, 2, last, [panelY, calm](int f) {
        // Three hops of 8 frames each. The sine is 0 at 76 and at 100, so the baby is back on the
        // ground when the panel starts to leave.
        double hop = f >= 76 && f <= 100 && !calm ? std::abs(std::sin((f - 76) * M_PI / 8)) * 16 : 0;
        return Placement{330, 240 - hop + panelY(f)};
    });
    int mom = t->place("mom", kindClip(
                                  [](Graphics& g, int k) {
                                      if (k == 0)
                                          motherPet(g, 0, 0, 80, Kind::Cat, color::orange);
                                      else
                                          motherPet(g, 0, 0, 80, Kind(k), furOf(Kind(k)));
                                  },
                                  "FamilyMomMc"),
                       1, last, hidden());
    animate(*t, mom, 2, last, [panelY, calm](int f) {
        double x = 700 - 240 * easeInOut(progress(f, 40, 62));
        // Counting from 72 instead of 76 shifts her hops by 4 frames, half a hop: at frame 80 the
        // baby is 16 up and she is on the ground.
        double hop = f >= 76 && f <= 100 && !calm ? std::abs(std::sin((f - 72) * M_PI / 8)) * 10 : 0;
        // She fades in from frame 38, before her walk starts at 40, so she does not appear all at
        // once at the panel's side.
        return Placement{x + 10, 290 - hop + panelY(f), 1, 1, 0, progress(f, 38, 46)};
    });
    int love = t->place("heart", shape([](Graphics& g) {
                            heart(g, 0, 0, 46, color::rose);
                            heart(g, -30, -30, 18, color::pink);
                            heart(g, 28, -36, 14, color::pink);
                        }),
                        1, last, hidden());
    animate(*t, love, 2, last, [panelY](int f) {
        // Appears at 62, the frame on which the mother arrives, between her at 470 and the baby at
        // 330. It rises 20 units until frame 100 and has faded out by 104.
        double p = easeOutBack(progress(f, 62, 72));
        p = p < 0.02 ? 0.02 : p;
        return Placement{395, 200 - 20 * progress(f, 72, 100) + panelY(f), p, p, 0, 1 - progress(f, 96, 104), f >= 62};
    });
    int title = t->place("txtGameOver",
                         clipFactory(titleBannerTimeline(color::lilac, color::plum, color::white, true), "GameOverMc", true),
                         1, last, hidden());
    animate(*t, title, 2, last, [panelY](int f) {
        double p = easeOutBack(progress(f, 6, 14));
        p = p < 0.02 ? 0.02 : p;
        return Placement{400, 110 + panelY(f), p, p};
    });
    // This round arrow is a plain picture and not a clip with button behaviour.
    int again = t->place("again", shape([](Graphics& g) {
                             g.lineStyle(9, color::leaf);
                             g.moveTo(26, 0);
                             g.curveTo(26, 26, 0, 26);
                             g.curveTo(-26, 26, -26, 0);
                             g.curveTo(-26, -26, 0, -26);
                             g.lineStyle();
                             g.beginFill(color::leaf);
                             g.moveTo(-2, -42);
                             g.lineTo(20, -26);
                             g.lineTo(-2, -10);
                             g.lineTo(-2, -42);
                             g.endFill();
                         }),
                         1, last, hidden());
    animate(*t, again, 2, last, [panelY, calm](int f) {
        double p = easeOutBack(progress(f, 80, 90));
        p = p < 0.02 ? 0.02 : p;
        // Turns 9 degrees a frame, a full turn in 40 frames, counted from 80 so that it appears
        // unturned. In calm mode it still pops in but does not turn.
        return Placement{240, 330 + panelY(f), p, p, calm ? 0.0 : (f - 80) * 9.0, 1, f >= 80};
    });
    return t;
}

void bunting(Graphics& g, double w) {
    const std::uint32_t flags[] = {color::rose, color::sun, color::sky, color::mint, color::lilac, color::orange};
    g.lineStyle(2, color::cocoa, 0.6);
    g.moveTo(0, 20);
    g.curveTo(w / 2, 70, w, 20);
    g.lineStyle();
    for (int i = 0; i < 16; ++i) {
        // Sixteen flags have fifteen gaps between them, hence the 15. The first hangs at x 20 and
        // the last at w - 20, and the six colours repeat in order.
        double x = 20 + i * (w - 40) / 15.0;
        double u = x / w;
        double y = 20 + 2 * u * (1 - u) * 50 * 2 - 4;
        g.beginFill(flags[i % 6]);
        g.moveTo(x - 14, y);
        g.lineTo(x + 14, y);
        g.lineTo(x, y + 30);
        g.lineTo(x - 14, y);
        g.endFill();
    }
}

// The party after the last level: every mother and her babies, balloons, cake and confetti.
std::shared_ptr<Timeline> winRoomTimeline(bool apart, bool calm) {
    const int last = ROOM_FRAMES;
    auto t = std::make_shared<Timeline>(last);
    int room = t->place("room", shape([](Graphics& g) {
                            nurseryWall(g, 800, 480);
                            bunting(g, 800);
                            g.beginFill(color::cream);
                            g.drawRoundRect(330, 300, 140, 70, 20);
                            g.endFill();
                        }),
                        1, last, Placement{0, 0, 1, 1, 0, 0.2});
    // Unlike the other two screens, the room can be seen from frame 1, at an alpha of 0.2, and is
    // solid by frame 9.
    animate(*t, room, 1, 10, [](int f) { return Placement{0, 0, 1, 1, 0, 0.2 + 0.8 * progress(f, 1, 9)}; });
    t->place("cake", shape([](Graphics& g) {
                 g.lineStyle(3, color::cocoa);
                 g.beginFill(color::pink);
                 g.drawRoundRect(-60, -30, 120, 56, 16);
                 g.endFill();
                 g.beginFill(color::cream);
                 g.drawRoundRect(-42, -62, 84, 36, 12);
                 g.endFill();
                 g.lineStyle();
                 // Three candles, 24 apart about the middle. They stand on the upper tier, whose
                 // top is at -62, and the flames overlap their tips by 2.
                 for (int i = -1; i <= 1; ++i) {
                     g.beginFill(color::sky);
                     g.drawRect(i * 24 - 3, -86, 6, 24);
                     g.endFill();
                     g.beginFill(color::sun);
                     g.drawEllipse(i * 24 - 5, -100, 10, 16);
                     g.endFill();
                 }
                 for (int i = 0; i < 5; ++i) heart(g, -44 + i * 22, 0, 10, color::rose);
             }),
             1, last, Placement{400, 345});
    const std::uint32_t colours[] = {color::rose, color::sky, color::sun, color::mint, color::lilac, color::coral};
    for (int b = 0; b < 8; ++b) {
        int i =
            t->place("balloon" + std::to_string(b + 1),
                     shape([b, colours](Graphics& g) { balloon(g, 0, 0, 22 + (b % 3) * 4, colours[b % 6]); }), 1, last);
        animate(*t, i, 1, last, [b, calm](int f) {
            if (calm) f = 1 + b * 23;  // each balloon rests where it would float
            double speed = 2.0 + (b % 4) * 0.5;
            // Balloons rise from 560, below the stage, over a path of 760 to -200 and then start
            // again at the bottom. Speeds run from 2 to 3.5 a frame, and b x 37 spreads the
            // starts: balloon 1 at frame 1 has gone 38 x 2.5 = 95 and is at 465.
            double y = 560 - std::fmod((f + b * 37) * speed, 760.0);
            double x = 60 + b * 97 + 18 * std::sin((f + b * 11) * M_PI / 30);
            return Placement{x, y};
        });
    }
    struct Mom {
        Kind kind;
        // s is the size handed to motherPet, and the babies' distances are taken from it too.
        double x, y, s;
        int phase;
    };
    const Mom moms[] = {{Kind::Cat, 170, 390, 78, 0}, {Kind::Dog, 630, 390, 78, 10}, {Kind::Fox, 400, 430, 64, 20}};
    for (const auto& m : moms) {
        int i = t->place("mom" + std::to_string(static_cast<int>(m.kind)),
                         shape([m](Graphics& g) { motherPet(g, 0, 0, m.s, m.kind, furOf(m.kind)); }), 1, last,
                         Placement{m.x, m.y});
        animate(*t, i, 1, last, [m, calm](int f) {
            // A hop takes 20 frames. With phases 0, 10 and 20 the cat and the fox go up together
            // while the dog comes down.
            double hop = calm ? 0 : std::abs(std::sin((f + m.phase) * M_PI / 20));
            return Placement{m.x, m.y - 8 * hop};
        });
        for (int b = 0; b < 2; ++b) {
            // The babies' distances scale with the mother: for the cat, s = 78 puts them at 170 -
            // 85.8 = 84.2 and 170 + 105.3 = 275.3. The right one stands further off.
            double bx = m.x + (b == 0 ? -m.s * 1.1 : m.s * 1.35), by = m.y - 6;
            // The left baby is cream in all three families; the right one has its mother's colour.
            std::uint32_t fur = b == 0 ? 0xF4E1C6 : furOf(m.kind);
            int k = t->place("baby" + std::to_string(static_cast<int>(m.kind)) + std::to_string(b + 1),
                             shape([m, fur](Graphics& g) { babyPet(g, 0, 0, 20, m.kind, fur); }), 1, last,
                             Placement{bx, by});
            animate(*t, k, 1, last, [bx, by, b, m, calm](int f) {
                if (calm) return Placement{bx, by};
                double hop = std::abs(std::sin((f + m.phase + b * 6) * M_PI / 10));
                // Hops take 10 frames and the tilt 20, so the lean changes side from one hop to
                // the next.
                return Placement{bx, by - 22 * hop, 1, 1, 10 * std::sin((f + b * 5) * M_PI / 10)};
            });
        }
    }
    int fall = t->place("confetti", shape([](Graphics& g) { confetti(g, 800, 960, 90, 11); }), 1, last);
    // The sheet is 960 high, twice the stage, and slides from -480 towards 0 at 4 units a frame.
    // The stage is covered at every offset, and the slide starts over after 120 frames.
    animate(*t, fall, 1, last, [](int f) { return Placement{0, -480 + std::fmod(f * 4.0, 480.0)}; });
    t->place("ribbon", shape([](Graphics& g) { panel(g, 150, 70, 500, 76, 38, color::rose, 0xC23F6A); }), 1, last);
    t->place("txt", label(460, 64, 40, color::white), 1, last, Placement{170, 76});
    int trophy = t->place("trophy", shape([](Graphics& g) {
                              g.lineStyle(3, 0xD9822B);
                              g.beginFill(color::sun);
                              g.moveTo(-34, -40);
                              g.lineTo(34, -40);
                              g.curveTo(34, 10, 0, 16);
                              g.curveTo(-34, 10, -34, -40);
                              g.endFill();
                              g.drawRect(-6, 16, 12, 14);
                              g.drawRoundRect(-24, 30, 48, 12, 6);
                              g.lineStyle();
                              star(g, 0, -14, 16, 7, color::white);
                          }),
                          1, last, Placement{400, 196});
    animate(*t, trophy, 1, last, [calm](int f) {
        double s = calm ? 1 : 1 + 0.08 * std::sin(f * M_PI / 15);
        return Placement{400, 196, s, s};
    });
    // Full size when they appear (their labels are fitted then), with a springy wobble after.
    auto pop = [](int f, int at) {
        // The swing is 0 at both ends, so the size is exactly 1 on the first frame and again 12
        // frames later. With at = 10, frame 12 gives 1 + 0.18 x 5/6 = 1.15 and frame 16 gives 1 -
        // 0.09 = 0.91.
        double p = progress(f, at, at + 12);
        return 1 + 0.18 * std::sin(p * M_PI * 3) * (1 - p);
    };
    int replay = t->place("plyBtn", clipFactory(replayButtonTimeline(), "ReplayBtnMc", true, true), 1, last, hidden());
    animate(*t, replay, 2, last, [pop](int f) {
        double s = pop(f, 10);
        return Placement{560, 215, s, s, 0, 1, f >= 10};
    });
    int more = t->place(
        "mrgBtn", clipFactory(roundButtonTimeline(color::orange, 0xD9822B, false, 230), "MoreGamesBtnMc", true, true),
        1, last, hidden());
    animate(*t, more, 2, last, [pop, apart](int f) {
        // Here the shrinking multiplies the wobble, and the move to the left is half of
        // APART_SHIFT: the centre goes from 230 to 185. The button's left edge then lies near 102,
        // clear of the logo's centre at 60.
        const double s = pop(f, 10) * (apart ? APART_SCALE : 1);
        return Placement{apart ? 230 - APART_SHIFT / 2 : 230, 215, s, s, 0, 1, f >= 10};
    });
    t->place("btnLogo", clipFactory(logoTimeline(), "BtnLogoMc", true, true), 1, last, Placement{60, 60});
    return t;
}

}  // namespace

// Takes effect on win and room clips set up after the call. A clip that is already on screen keeps
// the timeline it was given.
void setMoreGamesApart(bool apart) { moreGamesApart = apart; }
// Works like the flag above, and it also chooses the version of the fail screen.
void setCalmScreens(bool calm) { calmScreens = calm; }

void registerResultArt(rt::ArtLibrary& lib) {
    // The win screen waits for Next at 16.
    // Each screen as first drawn, set apart, calm, or both.
    using Four = std::array<std::shared_ptr<Timeline>, 4>;
    // The order of the four versions must match the index in pick: being apart adds 1 and being
    // calm adds 2, so both together give entry 3. All four are built here, at registration, and
    // setting up a clip merely chooses among them.
    const auto four = [](auto make) { return Four{make(false, false), make(true, false), make(false, true), make(true, true)}; };
    const auto pick = [](const Four& v) { return v[(moreGamesApart ? 1 : 0) + (calmScreens ? 2 : 0)]; };
    lib.registerClass("OsvWinMc", [v = four(winTimeline), pick](rt::MovieClip& c) {
        c.setTimeline(pick(v));
        // The clip rests on the empty frame 1 until something plays it. The script added below is
        // a second halt, with the buttons in place, and playing on from there runs the exit.
        c.stop();
        c.addFrameScript(16, [&c] { c.stop(); });
    });
    // The fail screen has no More games button, so the calm flag alone decides. There is no halt
    // on the way either: once played, it runs on past the cuddle to the panel's exit.
    lib.registerClass("OsvFaildMc", [t = failTimeline(false), calm = failTimeline(true)](rt::MovieClip& c) {
        c.setTimeline(calmScreens ? calm : t);
        c.stop();
    });
    lib.registerClass("WinRoomMc", [v = four(winRoomTimeline), pick](rt::MovieClip& c) {
        c.setTimeline(pick(v));
        c.stop();
    });
    // This is the win screen's shade. The fail screen nests its own lighter one, 0.4, under the
    // same class name, so a change here does not reach either screen.
    useTimeline(lib, "OsvDimMc", dimTimeline(0.45));
    useTimeline(lib, "WinFamilyMc", happyFamilyTimeline(), false);
    useTimeline(lib, "WellDoneMc", titleBannerTimeline(color::rose, 0xC23F6A, color::white));
    useTimeline(lib, "GameOverMc", titleBannerTimeline(color::lilac, color::plum, color::white, true));
    useTimeline(lib, "NextBtnMc", roundButtonTimeline(color::leaf, 0x3C9A58, true, 220));
    // The same holds for this name: the win screen nests a button 190 wide, like this one, and the
    // party room one of 230.
    useTimeline(lib, "MoreGamesBtnMc", roundButtonTimeline(color::orange, 0xD9822B, false, 190));
    useTimeline(lib, "ReplayBtnMc", replayButtonTimeline());
}

}  // namespace art

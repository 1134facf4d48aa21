// Art of the parents' corner: the menu's small button and the panel with its picture switches.
#include <cmath>
#include <memory>

#include "art/Art.h"
#include "art/Draw.h"
#include "art/Family.h"

namespace art {
namespace {

using rt::Graphics;
using rt::Placement;
using rt::Timeline;

// The grown-up and the little one, hand in hand: the corner's own sign.
void grownUpAndChild(Graphics& g, double x, double y, double s) {
    // Every offset, radius and line width is multiplied by s, so the sign keeps its proportions at
    // any size around (x, y). Both bodies end at y + 14 * s (-3 + 17 and 2 + 12), which stands the
    // two figures on the same ground.
    g.lineStyle(2 * s, color::cocoa);
    g.beginFill(color::peach);
    g.drawCircle(x - 7 * s, y - 10 * s, 6 * s);
    g.drawCircle(x + 9 * s, y - 3 * s, 4.5 * s);
    g.endFill();
    g.beginFill(color::plum);
    g.drawRoundRect(x - 13 * s, y - 3 * s, 12 * s, 17 * s, 6 * s);
    g.endFill();
    g.beginFill(color::sun);
    g.drawRoundRect(x + 4.5 * s, y + 2 * s, 9 * s, 12 * s, 5 * s);
    g.endFill();
    // Drops the cocoa stroke first, so it does not stay set on the shared Graphics for the heart
    // and whatever is drawn next.
    g.lineStyle();
    heart(g, x + 2 * s, y - 16 * s, 7 * s, color::rose);
}

// The menu's corner button: a small round face with the grown-up's sign.
std::shared_ptr<Timeline> cornerButtonTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([](Graphics& g) {
                 raisedDisc(g, 0, 0, 28, {color::lilac, color::cocoa, 3, 3});
                 // The sign reaches higher above its own origin than below it, so it sits 4 units
                 // down. At 1.1 the bodies end at 4 + 14 * 1.1 = 19.4, inside the disc of radius
                 // 28.
                 grownUpAndChild(g, 0, 4, 1.1);
             }),
             1, 1);
    return t;
}

enum class Icon { Music, Sfx, Motion, Leave, Privacy, Rules };

// Draws one picture around the origin on top of a face the caller has already drawn. It starts
// with a white fill and no stroke, and a case that needs a stroke or another colour ends that fill
// itself before going on.
void icon(Graphics& g, Icon which) {
    g.lineStyle();
    g.beginFill(color::white);
    switch (which) {
        case Icon::Music:
            g.drawEllipse(-16, 6, 16, 12);
            g.drawEllipse(6, 0, 16, 12);
            g.drawRect(-3, -20, 4, 30);
            g.drawRect(18, -26, 4, 30);
            // The beam runs from -3 to 22, exactly from the left edge of the first stem to the
            // right edge of the second (18 + 4). Move the stems and the beam together.
            g.drawRect(-3, -24, 25, 7);
            break;
        case Icon::Sfx:
            g.moveTo(-20, -8);
            g.lineTo(-6, -8);
            g.lineTo(8, -21);
            g.lineTo(8, 21);
            g.lineTo(-6, 8);
            g.lineTo(-20, 8);
            g.lineTo(-20, -8);
            // The fill ends before the sound wave starts. An open curve drawn inside a running
            // fill would be closed and painted as a solid white shape.
            g.endFill();
            g.lineStyle(4, color::white);
            g.moveTo(15, -9);
            g.curveTo(22, 0, 15, 9);
            break;
        case Icon::Motion:
            g.endFill();
            star(g, 4, 0, 20, 9, color::white);
            g.lineStyle(4, color::white);
            // Three short strokes at y = -10, 0 and 10 trail behind the star on its left.
            for (int i = -1; i <= 1; ++i) {
                g.moveTo(-30, i * 10.0);
                g.lineTo(-18, i * 10.0);
            }
            break;
        case Icon::Leave:
            // A door with the ring that fills while the button is held.
            g.drawRoundRect(-12, -22, 24, 44, 6);
            g.endFill();
            g.beginFill(color::cocoa);
            g.drawCircle(6, 2, 3);
            g.endFill();
            g.lineStyle(4, color::white);
            // Drawn with no fill running, so the ring stays hollow and the door shows through. Its
            // radius of 28 clears the door's corners, which lie about 25 from the centre.
            g.drawCircle(0, 0, 28);
            break;
        case Icon::Privacy:
            // A shield with a gear-like dot: the privacy settings.
            g.moveTo(0, -24);
            g.lineTo(20, -16);
            // The two curves mirror each other about x = 0 and meet at the tip (0, 24); the last
            // line returns to the start, so the outline is closed before it is filled.
            g.curveTo(20, 14, 0, 24);
            g.curveTo(-20, 14, -20, -16);
            g.lineTo(0, -24);
            g.endFill();
            heart(g, 0, -1, 16, color::ocean);
            break;
        case Icon::Rules:
            // A page with lines: the privacy rules.
            g.drawRoundRect(-16, -22, 32, 44, 6);
            g.endFill();
            g.lineStyle(3, color::ocean);
            // The lines fall at y = -12, -3, 6 and 15, all within the page, which spans -22 to 22.
            for (int i = 0; i < 4; ++i) {
                g.moveTo(-9, -12 + i * 9.0);
                g.lineTo(9, -12 + i * 9.0);
            }
            break;
    }
    // Shared ending for all the cases: it closes the fill the music note leaves open and clears
    // the stroke the other cases may have set. Ending a fill that is already closed changes
    // nothing.
    g.endFill();
    g.lineStyle();
}

// A round picture switch: frame 1 on (green with a tick), frame 2 off (coral with a cross), so
// it reads by shape as well as by colour.
std::shared_ptr<Timeline> toggleTimeline(Icon which) {
    auto t = std::make_shared<Timeline>(2);
    for (int f = 1; f <= 2; ++f) {
        const bool on = f == 1;
        // Each face lives on its own frame only, so the frame number alone decides the state
        // shown. The closure copies `on` and `which`, and so does not depend on the loop's
        // variables when it draws.
        t->place("face" + std::to_string(f), shape([on, which](Graphics& g) {
                     raisedDisc(g, 0, 0, 44, {on ? color::leaf : color::coral, on ? 0x3C9A58 : color::cocoa, 4, 5});
                     icon(g, which);
                     // The mark in its own bubble at the lower right.
                     g.lineStyle(3, color::cocoa);
                     g.beginFill(color::white);
                     // The bubble's centre is about 42 from the middle of the disc, so it
                     // straddles the rim at 44. It is drawn after the icon and therefore lies over
                     // it.
                     g.drawCircle(30, 30, 14);
                     g.endFill();
                     g.lineStyle(5, on ? 0x3C9A58 : color::rose);
                     if (on) {
                         // The tick's farthest point, (37, 23), is about 10 from the bubble's
                         // centre; with half the stroke of 5 added it still fits the radius of 14.
                         g.moveTo(23, 30);
                         g.lineTo(28, 36);
                         g.lineTo(37, 23);
                     } else {
                         g.moveTo(24, 24);
                         g.lineTo(36, 36);
                         g.moveTo(36, 24);
                         g.lineTo(24, 36);
                     }
                     g.lineStyle();
                 }),
                 f, f);
    }
    return t;
}

// Uses the same face size of 44 as the switches, so both kinds line up in the panel. With a single
// frame it has no state and no mark.
std::shared_ptr<Timeline> pushButtonTimeline(Icon which) {
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([which](Graphics& g) {
                 raisedDisc(g, 0, 0, 44, {color::sky, color::ocean, 4, 5});
                 icon(g, which);
             }),
             1, 1);
    return t;
}

std::shared_ptr<Timeline> closeButtonTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([](Graphics& g) {
                 g.lineStyle(3, color::cocoa);
                 g.beginFill(color::pink);
                 g.drawCircle(0, 0, 30);
                 g.endFill();
                 g.lineStyle();
                 closeCross(g, 12, 7, color::white);
             }),
             1, 1);
    return t;
}

// Design space 800 x 480, like the menu it covers.
std::shared_ptr<Timeline> cornerTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("cover", shape([](Graphics& g) {
                 g.beginFill(color::cocoa, 0.45);
                 // Reaches 40 units past the 800 x 480 design space on each side, so the dimming
                 // does not stop right at its edge.
                 g.drawRect(-40, -40, 880, 560);
                 g.endFill();
             }),
             1, 1);
    t->place("panel", shape([](Graphics& g) {
                 panel(g, 130, 50, 540, 390, 36, color::cream, color::peach);
                 grownUpAndChild(g, 400, 96, 1.6);
                 paw(g, 170, 400, 7, color::pink, 0.8);
                 paw(g, 630, 400, 7, color::pink, 0.8);
             }),
             1, 1);
    // One row per switch: instance name, art class, picture and centre. The centres are 120 apart,
    // and the outer two, 220 and 580, are each 90 from the panel's sides at 130 and 670. A fifth
    // switch would need new spacing.
    const struct {
        const char* name;
        const char* cls;
        Icon icon;
        double x, y;
    } toggles[] = {
        {"tglMusic", "CornerTglMusicMc", Icon::Music, 220, 200},
        {"tglSfx", "CornerTglSfxMc", Icon::Sfx, 340, 200},
        {"tglMotion", "CornerTglMotionMc", Icon::Motion, 460, 200},
        {"tglLeave", "CornerTglLeaveMc", Icon::Leave, 580, 200},
    };
    for (const auto& tg : toggles)
        t->place(tg.name, clipFactory(toggleTimeline(tg.icon), tg.cls, true, true), 1, 1, Placement{tg.x, tg.y});
    // The two push buttons reuse the columns of the last two switches, x = 460 and 580, in a
    // second row 140 units lower.
    t->place("btnPrivacy", clipFactory(pushButtonTimeline(Icon::Privacy), "CornerPrivacyMc", true, true), 1, 1,
             Placement{460, 340});
    t->place("btnRules", clipFactory(pushButtonTimeline(Icon::Rules), "CornerRulesMc", true, true), 1, 1,
             Placement{580, 340});
    // The centre is 20 units in from the panel's top right corner (670, 50). With a radius of 30
    // the button overhangs both edges by 10.
    t->place("closeBtn", clipFactory(closeButtonTimeline(), "CornerCloseMc", true, true), 1, 1,
             Placement{650, 70});
    return t;
}

}  // namespace

// Stands outside the unnamed namespace because registerShellArt calls it from another source file.
// Only the two outer clips are registered here; the switches and buttons inside the panel come
// from the factories in its timeline.
void registerParentsCornerArt(rt::ArtLibrary& lib) {
    useTimeline(lib, "ParentsBtnMc", cornerButtonTimeline());
    useTimeline(lib, "ParentsCornerMc", cornerTimeline());
}

}  // namespace art

// Art of the nursery room: the three rooms, the mothers, items, pads, puddles, marks, the carry
// cursor, highlights, hints, the level banner, the pause overlay and the toolbar.
#include <cmath>
#include <memory>
#include <string>

#include "art/nursery/NurseryArt.h"

#include "art/Art.h"
#include "art/Draw.h"
#include "art/Family.h"
#include "art/grooming/GroomingArt.h"
#include "art/pets/PetDraw.h"

namespace art {

void nurseryWall(rt::Graphics& g, double w, double h) {
    // A gradient spans 1638.4 units about its centre, so dividing by that number fits it to the
    // wall. The off-diagonal entries turn it by a quarter, making the colours run down instead of
    // across, and the last two move its centre to the middle of the wall. The gradient runs over
    // the full height, though the floor hides its lowest part.
    g.beginGradientFill(rt::GradientType::Linear, {color::sky, 0xD9F1FF, color::cream}, {1, 1, 1}, {0, 150, 255},
                        rt::Matrix{0, h / 1638.4, -w / 1638.4, 0, w / 2, h / 2});
    g.drawRect(0, 0, w, h);
    g.endFill();
    // A soft floor with a rug.
    g.beginFill(color::peach);
    // The sizes are shares of the wall, so the picture fits any w and h. With h = 768 the floor
    // starts at about 599 and the rug lies between 630 and 737.
    g.drawRect(0, h * 0.78, w, h * 0.22);
    g.endFill();
    g.beginFill(color::pink, 0.6);
    g.drawEllipse(w * 0.18, h * 0.82, w * 0.64, h * 0.14);
    g.endFill();
}

void scatteredPaws(rt::Graphics& g, double w, double h) {
    const double spots[][3] = {{0.08, 0.15, 1},   {0.22, 0.32, 0.8}, {0.9, 0.12, 1.1}, {0.78, 0.3, 0.8},
                               {0.12, 0.62, 0.9}, {0.88, 0.6, 1},    {0.5, 0.08, 0.7}};
    // Positions are shares of width and height, while sizes follow the width alone, measured
    // against 1280. The third number is a size factor: on a 1280 by 768 wall the first paw sits at
    // about (102, 115) with size 14, and the factor 0.8 gives 11.2.
    for (auto& s : spots) paw(g, s[0] * w, s[1] * h, 14 * s[2] * w / 1280, color::white, 0.55);
    heart(g, w * 0.2, h * 0.1, 26 * w / 1280, color::pink);
    heart(g, w * 0.8, h * 0.26, 20 * w / 1280, color::rose);
    star(g, w * 0.06, h * 0.4, 16 * w / 1280, 7 * w / 1280, color::sun);
    star(g, w * 0.95, h * 0.42, 18 * w / 1280, 8 * w / 1280, color::sun);
}

namespace {

using rt::Graphics;
using rt::Placement;
using rt::Timeline;

constexpr std::uint32_t OUTLINE = color::cocoa;

// Returns a factory, not a clip: each call makes a new clip, while the timeline is shared by all
// clips from that factory. By default the clip is stopped on frame 1 and takes the mouse, so
// looping art has to pass `playing` as true and decoration `mouse` as false.
Timeline::Factory clipOf(std::shared_ptr<Timeline> t, std::string artClass, bool playing = false, bool mouse = true) {
    return [t, artClass, playing, mouse] {
        auto c = std::make_shared<rt::MovieClip>(t);
        c->setArtClass(artClass);
        c->setMouseEnabled(mouse);
        if (!playing) c->stop();
        return std::static_pointer_cast<rt::DisplayObject>(c);
    };
}

// Adds a closed path and nothing more; fill and line style are whatever the caller has set, so the
// same call can fill, outline or do both.
void poly(Graphics& g, std::initializer_list<std::pair<double, double>> pts) {
    bool first = true;
    for (auto& p : pts) {
        if (first)
            g.moveTo(p.first, p.second);
        else
            g.lineTo(p.first, p.second);
        first = false;
    }
    // The first point is read again to close the path, so the list must hold at least one point.
    g.lineTo(pts.begin()->first, pts.begin()->second);
}

// The floor where a pet may be put down (design coordinates of the room).
void floorShape(Graphics& g) { poly(g, {{365, 100}, {730, 320}, {730, 400}, {40, 400}, {40, 300}}); }

// ---- Rooms ----

void roomBack(Graphics& g, int type) {
    struct Palette {
        std::uint32_t wallTop, wallBottom, floorA, floorB, trim;
    };
    const Palette pal[3] = {{0xFFE3EC, 0xFFF3E6, 0xF6D2A8, 0xEDC294, 0xF7A8C0},
                            {0xD7F0FF, 0xEAF8FF, 0xCDEBB5, 0xBFE3A3, 0x8CC7EA},
                            {0x8A5A3C, 0xA9744E, 0xB7C98A, 0xA7BD78, 0x6B4A3A}};
    // The type is used as an index without a check and has to be 1, 2 or 3. The same rule holds
    // for the cushion.
    const auto& p = pal[type - 1];
    // The matrix turns the gradient to run downwards from y = 0 to 130, centred at (400, 65). The
    // wall is painted on to 140, but the floor starts at 120 and covers the rest, and the trim
    // from 116 to 124 hides the seam.
    g.beginGradientFill(rt::GradientType::Linear, {p.wallTop, p.wallBottom}, {1, 1}, {0, 255},
                        rt::Matrix{0, 130 / 1638.4, -800 / 1638.4, 0, 400, 65});
    g.drawRect(0, 0, 800, 140);
    g.endFill();
    // Floor: a soft checked rug in perspective.
    g.beginFill(p.floorA);
    g.drawRect(0, 120, 800, 360);
    g.endFill();
    g.beginFill(p.floorB);
    // Each stripe is 70 wide and leans 230 to the right on its way from y = 480 up to 120. The one
    // for i = 0 goes from 0..70 at the bottom to 230..300 at the top. Because of that lean the
    // loop has to begin at a negative i; otherwise the upper left of the floor would stay bare.
    for (int i = -6; i < 14; i += 2)
        poly(g, {{i * 70.0, 480}, {i * 70.0 + 70, 480}, {i * 70.0 + 300, 120}, {i * 70.0 + 230, 120}});
    g.endFill();
    g.beginFill(p.trim);
    g.drawRect(0, 116, 800, 8);
    g.endFill();
    // The rug under the pads.
    g.beginFill(color::white, 0.35);
    poly(g, {{365, 112}, {722, 330}, {560, 430}, {70, 332}});
    g.endFill();
    if (type == 1) {
        // Window with curtains, hearts on the wall.
        panel(g, 600, 12, 130, 88, 14, 0xBFE6FF, color::white);
        g.beginFill(color::white, 0.9);
        g.drawRect(663, 14, 5, 86);
        g.drawRect(602, 52, 126, 5);
        g.endFill();
        g.beginFill(color::pink);
        poly(g, {{592, 8}, {622, 8}, {608, 104}, {588, 104}});
        poly(g, {{708, 8}, {738, 8}, {742, 104}, {722, 104}});
        g.endFill();
        heart(g, 40, 30, 22, color::rose);
        heart(g, 770, 40, 16, color::pink);
        heart(g, 470, 24, 14, color::pink);
        paw(g, 520, 70, 6, color::white, 0.7);
    } else if (type == 2) {
        // Sky window, a dog house in the corner, bones on the wall.
        panel(g, 600, 12, 130, 88, 14, 0xFFF7C2, color::white);
        g.beginFill(color::sun);
        g.drawCircle(690, 45, 18);
        g.endFill();
        g.beginFill(color::white);
        g.drawEllipse(620, 55, 50, 20);
        g.endFill();
        // A bone is a bar 28 wide with two knobs at either end, around the given centre. The one
        // at (40, 30) has its bar from x = 26 to 54 and its knobs at 25 and 55. The outline is set
        // afresh on each round, as the round ends by clearing it.
        for (auto& b : {std::pair{40.0, 30.0}, std::pair{470.0, 28.0}, std::pair{770.0, 60.0}}) {
            g.lineStyle(2, OUTLINE);
            g.beginFill(color::white);
            g.drawRoundRect(b.first - 14, b.second - 4, 28, 8, 8);
            g.drawCircle(b.first - 15, b.second - 4, 5);
            g.drawCircle(b.first - 15, b.second + 4, 5);
            g.drawCircle(b.first + 15, b.second - 4, 5);
            g.drawCircle(b.first + 15, b.second + 4, 5);
            g.endFill();
            g.lineStyle();
        }
        g.lineStyle(3, OUTLINE);
        g.beginFill(0xE5484D);
        // The room is 800 wide, so the roof, which runs to 850, and the wall below it, which runs
        // to 840, go past the right edge and the house looks cut off by the corner.
        poly(g, {{730, 250}, {790, 200}, {850, 250}});
        g.endFill();
        g.beginFill(0xF4B860);
        g.drawRect(740, 250, 100, 80);
        g.endFill();
        g.beginFill(0x6B4A3A);
        g.drawRoundRect(765, 275, 40, 55, 30);
        g.endFill();
        g.lineStyle();
    } else {
        // Den: roots on an earthen wall, a round opening to the forest, autumn leaves.
        g.beginFill(0x6E4630);
        g.drawEllipse(580, -30, 180, 140);
        g.endFill();
        g.beginFill(0x9ED3F0);
        g.drawEllipse(600, -10, 140, 110);
        g.endFill();
        g.beginFill(0x5CC27A);
        g.drawEllipse(600, 60, 140, 50);
        g.endFill();
        g.lineStyle(5, 0x5A3322, 0.8);
        g.moveTo(0, 20);
        g.curveTo(60, 40, 90, 0);
        g.moveTo(420, 0);
        g.curveTo(450, 50, 520, 40);
        g.moveTo(800, 90);
        g.curveTo(760, 110, 740, 140);
        g.lineStyle();
        const std::uint32_t leaves[3] = {color::orange, 0xE5484D, color::sun};
        const double spots[][2] = {{60, 430}, {720, 420}, {30, 200}, {770, 300}, {420, 450}, {120, 140}};
        int i = 0;
        for (auto& s : spots) {
            // The counter walks through the three colours in turn, so the six leaves get each
            // colour twice: the first and the fourth are orange.
            g.beginFill(leaves[i++ % 3]);
            g.drawEllipse(s[0] - 9, s[1] - 5, 18, 10);
            g.endFill();
        }
        g.beginFill(color::sun, 0.8);
        g.drawCircle(40, 40, 10);
        g.endFill();
        g.beginFill(color::sun, 0.25);
        g.drawCircle(40, 40, 22);
        g.endFill();
    }
    // The waste bin at the back wall.
    g.lineStyle(3, OUTLINE);
    // The bin stands in the same place in the three rooms and changes only its colours. The unseen
    // `urnMask` area of the room clip is laid around this spot, so the two have to move together.
    g.beginFill(type == 3 ? 0xC98B5A : 0x8FD6B0);
    poly(g, {{530, 60}, {590, 60}, {584, 118}, {536, 118}});
    g.endFill();
    g.beginFill(type == 3 ? 0xA86F45 : color::leaf);
    g.drawRoundRect(524, 50, 72, 14, 10);
    g.endFill();
    g.lineStyle();
    g.beginFill(color::white, 0.5);
    g.drawRect(546, 70, 5, 40);
    g.drawRect(566, 70, 5, 40);
    g.endFill();
}

// The mother's cushion.
void cushion(Graphics& g, int type) {
    // Indexed by type - 1 like the room's palette. The pale second ellipse is smaller, shifted up
    // and left, and has the same turn, which makes it read as light on the cushion.
    const std::uint32_t c[3] = {0xC9B5F2, 0xFFB7D0, 0xD9A066};
    g.lineStyle(3, OUTLINE);
    g.beginFill(c[type - 1]);
    turnedEllipse(g, 150, 135, 145, 72, -0.6);
    g.endFill();
    g.lineStyle();
    g.beginFill(color::white, 0.3);
    turnedEllipse(g, 140, 120, 110, 45, -0.6);
    g.endFill();
}

std::shared_ptr<Timeline> backgroundTimeline() {
    // The frame number is the room type. The type is captured by value, as the drawing code must
    // keep its own number after the loop has moved on.
    auto t = std::make_shared<Timeline>(3);
    for (int type = 1; type <= 3; ++type)
        t->place("room", shape([type](Graphics& g) {
                     roomBack(g, type);
                     cushion(g, type);
                 }),
                 type, type);
    return t;
}

// ---- The mother ----

// ---- Bowls ----

// The mother's own small bowl: 1 empty, 2 water, 3 food.
void bowl(Graphics& g, double cx, double cy, double s, int content, int foodType = 1, std::uint32_t colour = 0x6FB7E8) {
    // Everything is measured from (cx, cy) and multiplied by `s`, the outline included, so a small
    // bowl keeps its proportions. A content other than 2 or 3 draws the empty bowl.
    g.lineStyle(2.5 * s, OUTLINE);
    g.beginFill(colour);
    g.moveTo(cx - 30 * s, cy - 8 * s);
    g.lineTo(cx + 30 * s, cy - 8 * s);
    g.curveTo(cx + 26 * s, cy + 14 * s, cx, cy + 14 * s);
    g.curveTo(cx - 26 * s, cy + 14 * s, cx - 30 * s, cy - 8 * s);
    g.endFill();
    g.beginFill(color::white);
    // The rim goes over the upper edge of the body, and the content is painted into it afterwards.
    // Drawing the body later would cut the rim in half.
    g.drawEllipse(cx - 30 * s, cy - 16 * s, 60 * s, 16 * s);
    g.endFill();
    g.lineStyle();
    if (content == 2) {
        g.beginFill(0x5DB8F0);
        g.drawEllipse(cx - 25 * s, cy - 13 * s, 50 * s, 11 * s);
        g.endFill();
        g.beginFill(color::white, 0.8);
        g.drawEllipse(cx - 14 * s, cy - 11 * s, 12 * s, 4 * s);
        g.endFill();
    } else if (content == 3) {
        // The food type is looked up only when there is food, and must then be 1 to 3; the default
        // of 1 suits callers that show an empty or a water bowl.
        const std::uint32_t food[3] = {0xC9783F, 0x9C6B43, 0xE5484D};
        g.lineStyle(1.5 * s, OUTLINE);
        g.beginFill(food[foodType - 1]);
        // Six overlapping balls from x = -18 to 18 in steps of 7.2, alternately 12 and 16 above
        // the centre, so the heap has an uneven top. Both figures grow with `s`.
        for (int i = 0; i < 6; ++i) g.drawCircle(cx + (-18 + i * 7.2) * s, cy - (12 + (i % 2) * 4) * s, 6 * s);
        g.endFill();
        g.lineStyle();
    } else {
        g.beginFill(0xDDEEFA);
        g.drawEllipse(cx - 25 * s, cy - 13 * s, 50 * s, 11 * s);
        g.endFill();
    }
    paw(g, cx, cy + 3 * s, 3.2 * s, color::white, 0.8);
}

std::shared_ptr<Timeline> chashTimeline() {
    // The frame number doubles as the content passed to `bowl`, so frame 1 is empty, 2 holds water
    // and 3 food. The clip is created stopped and thus starts empty.
    auto t = std::make_shared<Timeline>(3);
    // The mother's own bowl is pink, so it is never taken for the bowl the player carries.
    for (int f = 1; f <= 3; ++f)
        t->place("b", shape([f](Graphics& g) { bowl(g, 0, 0, 0.6, f, 1, color::rose); }), f, f);
    return t;
}

std::shared_ptr<Timeline> posaTimeline() {
    // A gentle loop: the bowl rocks a little.
    const int n = 40;
    auto t = std::make_shared<Timeline>(n);
    int i = t->place("chash", clipOf(chashTimeline(), "ChashMc", false, false), 1, n);
    // One full sine wave over the 40 frames, rounded to whole units. The rounding turns the swing
    // into single steps: the bowl stands 1 lower in frames 3 to 17, 1 higher in frames 23 to 37,
    // and at 0 in between, so frame 40 joins frame 1 without a jump.
    for (int f = 1; f <= n; ++f) t->key(i, f, Placement{0, std::round(1.5 * std::sin(f * 6.283 / n)), 1, 1, 0, 1});
    return t;
}

std::shared_ptr<Timeline> catTimeline() {
    // Each type has a pair of frames: 2 * type - 1 with the drawing flag off and 2 * type with it
    // on. The second type therefore uses frames 3 and 4. A change to the order must keep this
    // pairing.
    auto t = std::make_shared<Timeline>(6);
    for (int type = 1; type <= 3; ++type) {
        t->place("body", shape([type](Graphics& g) { drawMother(g, type, false); }), type * 2 - 1, type * 2 - 1);
        t->place("body", shape([type](Graphics& g) { drawMother(g, type, true); }), type * 2, type * 2);
    }
    // The bowl clip spans the six frames and runs by itself even though the mother's own clip is
    // stopped. It takes no mouse events, so it does not get in the way of what lies around it.
    t->place("posa", clipOf(posaTimeline(), "PosaMc", true, false), 1, 6, Placement{268, 146});
    // Filled with alpha 0: the shape has an area but shows nothing. It is the same on all six
    // frames, so it fits the three mothers alike.
    t->place("msk", shape([](Graphics& g) {
                 g.beginFill(color::white, 0);
                 poly(g, {{90, 120}, {200, 60}, {250, 140}, {200, 205}, {110, 215}});
                 g.endFill();
             }),
             1, 6);
    // Two unseen circles, the smaller one round the bowl. The bowl is placed at (268, 146) and is
    // 36 wide at scale 0.6, well within a radius of 30. If the bowl moves, this circle has to
    // follow.
    t->place("mskO", shape([](Graphics& g) {
                 g.beginFill(color::white, 0);
                 g.drawCircle(235, 95, 62);
                 g.drawCircle(268, 140, 30);
                 g.endFill();
             }),
             1, 6);
    return t;
}

// ---- Quest bubble ----

void waterDrop(Graphics& g, double x, double y, double s) {
    // Starts at the tip, 16 above the centre, and comes back to it in three curves whose left and
    // right sides mirror each other. The outline is cleared before the white glint, and callers
    // are left with no line style.
    g.lineStyle(2 * s, OUTLINE);
    g.beginFill(0x5DB8F0);
    g.moveTo(x, y - 16 * s);
    g.curveTo(x + 13 * s, y + 2 * s, x + 9 * s, y + 8 * s);
    g.curveTo(x, y + 16 * s, x - 9 * s, y + 8 * s);
    g.curveTo(x - 13 * s, y + 2 * s, x, y - 16 * s);
    g.endFill();
    g.lineStyle();
    g.beginFill(color::white, 0.8);
    g.drawEllipse(x - 6 * s, y - 2 * s, 4 * s, 8 * s);
    g.endFill();
}

std::shared_ptr<Timeline> oblIconTimeline() {
    // Frame 1 has no picture, which gives an empty bubble; 2 and 3 mean water and food, the same
    // numbers as the bowl's content.
    auto t = std::make_shared<Timeline>(3);
    t->place("i", shape([](Graphics& g) { waterDrop(g, 0, 0, 1.2); }), 2, 2);
    t->place("i", shape([](Graphics& g) { bowl(g, 0, 6, 0.55, 3, 1); }), 3, 3);
    return t;
}

std::shared_ptr<Timeline> oblBgTimeline() {
    const int n = 30;
    auto t = std::make_shared<Timeline>(n);
    int i = t->place("cloud", shape([](Graphics& g) {
                         g.lineStyle(3, OUTLINE);
                         g.beginFill(color::white);
                         g.drawCircle(0, 0, 30);
                         g.endFill();
                         // The fill has ended, so these two trailing circles are drawn as outlines
                         // only.
                         g.drawCircle(34, 30, 7);
                         g.drawCircle(46, 42, 4);
                         g.lineStyle();
                     }),
                     1, n);
    // Whole-unit steps between -2 and 2 over one sine wave of 30 frames. The bubble's frame moves
    // while the icon, a separate clip beside it, stays still.
    for (int f = 1; f <= n; ++f) t->key(i, f, Placement{0, std::round(2 * std::sin(f * 6.283 / n)), 1, 1, 0, 1});
    return t;
}

std::shared_ptr<Timeline> oblTimeline() {
    // The background is created playing and the icon stopped on its empty first frame, so the
    // bubble floats from the start but says nothing until the icon is given a frame.
    auto t = std::make_shared<Timeline>(1);
    t->place("bg", clipOf(oblBgTimeline(), "OblBgMc", true, false), 1, 1);
    t->place("ic", clipOf(oblIconTimeline(), "OblIcMc", false, false), 1, 1);
    return t;
}

// ---- Hints: a paw-hand shows what to drag where, without words ----

void hand(Graphics& g) {
    g.lineStyle(2, OUTLINE);
    g.beginFill(color::white);
    g.drawEllipse(-9, -2, 20, 22);
    // The finger reaches up to y = -20, so a hand placed on a target points a little above it. The
    // ends of the hint paths have to allow for that.
    g.drawRoundRect(-3, -20, 9, 24, 9);
    g.endFill();
    g.lineStyle();
    g.beginFill(color::pink);
    g.drawCircle(1, 10, 4);
    g.endFill();
}

void hintScene(Graphics& g, int n) {
    panel(g, 0, 0, 210, 104, 20, color::cream, color::orange);
    // The bend lies midway between the ends and 22 above the higher one: from (52, 50) to (138,
    // 60) it is at (95, 28). The line style is cleared before the star, so the star gets no
    // outline, and whatever is drawn after an arrow needs to set its own.
    auto arrow = [&g](double x1, double y1, double x2, double y2) {
        g.lineStyle(3, color::rose, 0.7);
        g.moveTo(x1, y1);
        g.curveTo((x1 + x2) / 2, std::min(y1, y2) - 22, x2, y2);
        g.lineStyle();
        star(g, x2, y2, 7, 3, color::rose);
    };
    switch (n) {
    case 1:  // a kitten to its mother
        drawPet(g, 1, PetPose::FrontLeft, 40, 88, 0.7);
        kittenFace(g, 160, 56, 26, 0xFFB347, color::pink);
        heart(g, 190, 22, 12, color::rose);
        arrow(52, 50, 138, 60);
        break;
    case 2:  // a clean pad from the stack onto a floor spot
        g.lineStyle(2, OUTLINE);
        g.beginFill(color::white);
        // Drawn from the lowest pad upwards, at y = 66, 58 and 50. As the step of 8 is less than
        // the pad height of 10, each one overlaps the one below and the pile looks solid.
        for (int i = 0; i < 3; ++i) g.drawRoundRect(18, 66 - i * 8, 46, 10, 6);
        g.endFill();
        g.lineStyle(2.5, OUTLINE, 0.5);
        poly(g, {{160, 54}, {194, 72}, {160, 90}, {126, 72}});
        g.lineStyle();
        arrow(46, 44, 150, 66);
        break;
    case 3:  // water into the bowl, the bowl to the mother
        waterDrop(g, 28, 62, 1.1);
        bowl(g, 100, 76, 0.55, 2);
        kittenFace(g, 172, 56, 24, 0xFFB347, color::pink);
        arrow(36, 44, 92, 62);
        arrow(112, 58, 156, 48);
        break;
    case 4:  // food into the bowl, the bowl to the mother
        g.lineStyle(2, OUTLINE);
        g.beginFill(0xFFA845);
        g.drawRoundRect(14, 44, 30, 40, 8);
        g.endFill();
        g.lineStyle();
        bowl(g, 100, 76, 0.55, 3);
        kittenFace(g, 172, 56, 24, 0xFFB347, color::pink);
        arrow(30, 40, 92, 62);
        arrow(112, 58, 156, 48);
        break;
    case 5:  // a soiled pad into the bin
        g.lineStyle(2, OUTLINE);
        g.beginFill(color::white);
        poly(g, {{40, 56}, {74, 74}, {40, 92}, {6, 74}});
        g.endFill();
        g.lineStyle();
        g.beginFill(0xF2C230);
        g.drawEllipse(28, 68, 22, 12);
        g.endFill();
        g.lineStyle(2.5, OUTLINE);
        g.beginFill(0x8FD6B0);
        poly(g, {{150, 46}, {190, 46}, {186, 92}, {154, 92}});
        g.endFill();
        g.lineStyle();
        arrow(50, 50, 164, 40);
        break;
    case 13:  // the first puppy room: a puppy to its mother
    case 14:  // the first fox room: a cub to its mother
    {
        // The pet's number and its kind have to agree: 2 goes with the dog and 3 with the fox. The
        // number picks the little one's drawing, the kind its mother's face and fur.
        const int type = n == 13 ? 2 : 3;
        const Kind kind = n == 13 ? Kind::Dog : Kind::Fox;
        drawPet(g, type, PetPose::FrontLeft, 40, 88, 0.7);
        petFace(g, 160, 56, 26, kind, furOf(kind));
        heart(g, 190, 22, 12, color::rose);
        arrow(52, 50, 138, 60);
        break;
    }
    default:  // grooming: a gentle tap
        kittenFace(g, 105, 60, 32, 0xFFB347, color::pink);
        for (int i = 0; i < 3; ++i) g.drawCircle(60 + i * 45, 22, 4);
        break;
    }
}

// The hand moves from one point of the picture to the other and starts again.
std::shared_ptr<Timeline> hintAnimTimeline(double x1, double y1, double x2, double y2) {
    const int n = 48;
    auto t = std::make_shared<Timeline>(n);
    int i = t->place("hand", shape([](Graphics& g) { hand(g); }), 1, n);
    for (int f = 1; f <= n; ++f) {
        // The hand waits on its starting point up to frame 8, travels until frame 38 and rests on
        // the target to the end. The clamp keeps both pauses still; without it the hand would
        // start behind its mark and run past the goal.
        double k = std::clamp((f - 8) / 30.0, 0.0, 1.0);
        // Eases the motion in and out: 0, 0.5 and 1 stay as they are, while the steps near both
        // ends get shorter.
        k = k * k * (3 - 2 * k);
        // The sine lifts the hand by up to 30 halfway along. From (40, 70) to (150, 66), frame 23
        // has k = 0.5 and puts it at (95, 38). The last six frames are at half strength, which
        // softens the jump back to the start.
        t->key(i, f,
               Placement{std::round(x1 + (x2 - x1) * k), std::round(y1 + (y2 - y1) * k - 30 * std::sin(k * M_PI)), 1, 1,
                         0, f > 42 ? 0.5 : 1});
    }
    return t;
}

std::shared_ptr<Timeline> hintVidTimeline() {
    auto t = std::make_shared<Timeline>(14);
    // Each row holds start x, start y, end x and end y in the picture's own coordinates. They
    // follow what `hintScene` draws for the same frame, so a changed picture needs its row checked
    // as well.
    const double paths[5][4] = {
        {40, 70, 150, 66}, {40, 58, 160, 76}, {28, 66, 100, 74}, {28, 66, 100, 74}, {40, 76, 168, 60}};
    for (int f = 1; f <= 14; ++f) {
        // Frames 6 to 12 are the grooming games' pictures.
        if (auto groom = groomingHintAnm(f)) {
            // A grooming picture takes the name `anm` and the whole frame, so neither the drawn
            // scene nor the moving hand is added. For other frames the factory is empty and the
            // loop goes on below.
            t->place("anm", groom, f, f);
            continue;
        }
        t->place("pic", shape([f](Graphics& g) { hintScene(g, f); }), f, f);
        // The puppy and fox rooms' pictures move as the kitten's does.
        const double* p = paths[(f > 12 ? 1 : std::min(f, 5)) - 1];
        // The hand's clip is created stopped, so it rests on its first frame until it is told to
        // play. It shares the name `anm` with the grooming pictures, which lets the same code
        // drive both.
        t->place("anm", clipOf(hintAnimTimeline(p[0], p[1], p[2], p[3]), "HintAnmMc", false, false), f, f);
    }
    return t;
}

std::shared_ptr<Timeline> hintTimeline() {
    auto t = std::make_shared<Timeline>(1);
    // At 0.84 the 210 by 104 picture takes up about 176 by 87 from x = 16. The round button
    // reaches to x = 15, so the two stand side by side.
    t->place("vid", clipOf(hintVidTimeline(), "HintVidMc", false, false), 1, 1, Placement{16, 6, 0.84, 0.84});
    // The inner function is called on the spot: it builds the button's timeline once and hands it
    // to `clipOf`, which takes a finished timeline and not a way to make one.
    t->place("btn",
             clipOf(
                 [] {
                     auto b = std::make_shared<Timeline>(1);
                     b->place("face", shape([](Graphics& g) {
                                  g.lineStyle(2.5, OUTLINE);
                                  g.beginFill(color::sun);
                                  g.drawCircle(0, 0, 15);
                                  g.endFill();
                                  g.lineStyle();
                                  g.beginFill(OUTLINE);
                                  g.drawEllipse(-8, -4, 16, 9);
                                  g.endFill();
                                  g.beginFill(color::white);
                                  g.drawCircle(0, 0, 3);
                                  g.endFill();
                              }),
                              1, 1);
                     return b;
                 }(),
                 "HintBtnMc"),
             1, 1, Placement{0, 20});
    return t;
}

// ---- Room clip ----

std::shared_ptr<Timeline> gameTimeline() {
    auto t = std::make_shared<Timeline>(1);
    // The room and the mother both start stopped on their first frame, the first type. Their
    // frames are counted differently: one per type here, two per type for the mother. Switching
    // the type has to set both.
    t->place("bg", clipOf(backgroundTimeline(), "RoomBgMc"), 1, 1);
    // An unseen copy of the floor area. Its corners come from `floorShape`, in the same
    // coordinates as the room, so the clip has to stay at the origin for positions to match.
    t->place("placeMc", shape([](Graphics& g) {
                 g.beginFill(color::white, 0);
                 floorShape(g);
                 g.endFill();
             }),
             1, 1);
    // Covers x 515 to 605 and y 40 to 130, while the bin with its lid covers 524 to 596 and 50 to
    // 118. The margin makes the small bin easier to hit.
    t->place("urnMask", shape([](Graphics& g) {
                 g.beginFill(color::white, 0);
                 g.drawRoundRect(515, 40, 90, 90, 20);
                 g.endFill();
             }),
             1, 1);
    t->place("mom", clipOf(catTimeline(), "CatMc"), 1, 1);
    t->place("obl", clipOf(oblTimeline(), "OblkMc", false, false), 1, 1, Placement{132, 34});
    // The hint is the last child and so lies over the room, the mother and her bubble.
    t->place("hint", clipOf(hintTimeline(), "HintMc"), 1, 1, Placement{320, -5});
    return t;
}

// ---- Items ----

void padStack(Graphics& g, double s) {
    g.lineStyle(2 * s, OUTLINE);
    // The pile is built from the bottom up at y = 6, -2, -10 and -18, white and pale blue by
    // turns, so the pad with the paw mark on it is the top one.
    for (int i = 0; i < 4; ++i) {
        g.beginFill(i % 2 ? 0xDDF1FF : color::white);
        g.drawRoundRect(-26 * s, (6 - i * 8) * s, 52 * s, 11 * s, 8 * s);
        g.endFill();
    }
    g.lineStyle();
    paw(g, 0, -16 * s, 3.5 * s, color::sky);
}

void waterJug(Graphics& g) {
    g.lineStyle(2.5, OUTLINE);
    g.beginFill(0xBFE6FF);
    g.drawRoundRect(-18, -30, 36, 44, 14);
    g.endFill();
    g.beginFill(color::white);
    g.drawRoundRect(-8, -40, 16, 12, 5);
    g.endFill();
    g.lineStyle();
    g.beginFill(0x5DB8F0);
    g.drawRoundRect(-15, -14, 30, 26, 10);
    g.endFill();
    waterDrop(g, 0, -2, 0.55);
}

std::shared_ptr<Timeline> foodTimeline() {
    // Each picture is kept within about 12 units of its centre, because it is shown on the white
    // disc of radius 12 on the food bag.
    auto t = std::make_shared<Timeline>(3);
    // Each kind has its own food: a fish, a bone, a berry bunch.
    t->place("f", shape([](Graphics& g) {
                 g.lineStyle(1.5, OUTLINE);
                 g.beginFill(0x7FC8F8);
                 g.drawEllipse(-10, -5, 16, 10);
                 poly(g, {{5, 0}, {11, -6}, {11, 6}});
                 g.endFill();
                 g.lineStyle();
             }),
             1, 1);
    t->place("f", shape([](Graphics& g) {
                 g.lineStyle(1.5, OUTLINE);
                 g.beginFill(color::white);
                 g.drawRoundRect(-8, -2.5, 16, 5, 4);
                 g.drawCircle(-9, -3, 3);
                 g.drawCircle(-9, 3, 3);
                 g.drawCircle(9, -3, 3);
                 g.drawCircle(9, 3, 3);
                 g.endFill();
                 g.lineStyle();
             }),
             2, 2);
    t->place("f", shape([](Graphics& g) {
                 g.lineStyle(1.5, OUTLINE);
                 g.beginFill(0xE5484D);
                 g.drawCircle(-4, 2, 4.5);
                 g.drawCircle(4, 2, 4.5);
                 g.drawCircle(0, -5, 4.5);
                 g.endFill();
                 g.lineStyle();
             }),
             3, 3);
    return t;
}

void foodBag(Graphics& g) {
    g.lineStyle(2.5, OUTLINE);
    g.beginFill(color::orange);
    g.moveTo(-20, -28);
    g.lineTo(20, -28);
    g.lineTo(24, 14);
    g.curveTo(0, 20, -24, 14);
    g.lineTo(-20, -28);
    g.endFill();
    g.beginFill(color::sun);
    g.drawRect(-20, -34, 40, 8);
    g.endFill();
    g.lineStyle();
    g.beginFill(color::white);
    g.drawCircle(0, -4, 12);
    g.endFill();
}

// Frames 1 to 7 of what can be carried, shared by the items and the carry cursor.
void placeCarried(Timeline& t, int frame) {
    // The frame number tells what is carried, and a number outside 1 to 7 adds nothing. Frames 1
    // and 5 both give the empty bowl; the cursor skips 5 here and puts a soiled pad there. A
    // change to one of these cases shows both in the room and in the hand.
    switch (frame) {
    case 1:
    case 5: t.place("item", shape([](Graphics& g) { bowl(g, 0, 0, 0.8, 1); }), frame, frame); break;
    case 2: t.place("item", shape([](Graphics& g) { bowl(g, 0, 0, 0.8, 2); }), frame, frame); break;
    case 3: t.place("item", shape([](Graphics& g) { bowl(g, 0, 0, 0.8, 3); }), frame, frame); break;
    case 4: t.place("item", shape([](Graphics& g) { padStack(g, 1); }), frame, frame); break;
    case 6: t.place("item", shape([](Graphics& g) { waterJug(g); }), frame, frame); break;
    case 7:
        t.place("item", shape([](Graphics& g) { foodBag(g); }), frame, frame);
        // The food picture goes over the bag, at the centre of its white disc. It starts stopped
        // on the fish, so the clip needs the frame of the room's kind before it suits the puppies
        // or the foxes.
        t.place("food", clipOf(foodTimeline(), "FoodMc", false, false), frame, frame, Placement{0, -4});
        break;
    default: break;
    }
}

std::shared_ptr<Timeline> itemTimeline() {
    auto t = std::make_shared<Timeline>(7);
    for (int f = 1; f <= 7; ++f) placeCarried(*t, f);
    return t;
}

// ---- Pad spots ----

void padDiamond(Graphics& g, std::uint32_t fill, double alpha) {
    // Leaves the line style to the caller, so the same diamond can have a dark rim or none. The
    // dashes of the empty spot repeat these four corners by hand and have to change with them.
    g.beginFill(fill, alpha);
    poly(g, {{0, -30}, {42, -2}, {0, 28}, {-42, -2}});
    g.endFill();
}

std::shared_ptr<Timeline> soakTimeline() {
    const int n = 16;
    auto t = std::make_shared<Timeline>(n);
    // The sparkle begins on frame 2, which leaves frame 1 empty; that is the resting place of the
    // clip.
    int i = t->place("sparkle", shape([](Graphics& g) {
                         star(g, -14, -6, 7, 3, color::white);
                         star(g, 12, 2, 6, 2.5, color::sun);
                         star(g, 0, -14, 5, 2, color::white);
                     }),
                     2, n);
    // The stars climb 0.8 a frame and fade as they go: frame 2 is at y = -1.6 with full strength,
    // frame 16 at -12.8 with 0.125. They do not reach zero, so it is the return to frame 1 that
    // takes them away.
    for (int f = 2; f <= n; ++f) t->key(i, f, Placement{0, -f * 0.8, 1, 1, 0, 1 - (f - 2) / double(n)});
    return t;
}

// With shape cues a soiled pad's stain has a wavy rim and two wavy whiffs rise above the pad.
std::shared_ptr<Timeline> bumpTimeline(bool cues) {
    auto t = std::make_shared<Timeline>(4);
    // Makes the factory for one state of the pad. Both flags are captured by value, since the
    // drawing may run long after this function has returned.
    auto pad = [cues](bool soiled) {
        return shape([soiled, cues](Graphics& g) {
            g.lineStyle(2.5, OUTLINE);
            padDiamond(g, 0xF4FBFF, 1);
            g.lineStyle(1.2, color::sky, 0.9);
            // The quilting lines join the midpoints of opposite sides: (-21, -16) lies halfway
            // between (-42, -2) and (0, -30), and (21, 13) halfway between (42, -2) and (0, 28).
            g.moveTo(-21, -16);
            g.lineTo(21, 13);
            g.moveTo(21, -16);
            g.lineTo(-21, 13);
            g.lineStyle();
            if (soiled) {
                g.beginFill(0xF2C230, 0.9);
                g.drawEllipse(-20, -10, 40, 18);
                g.endFill();
                g.beginFill(0xE0A800, 0.7);
                g.drawEllipse(-8, -6, 16, 8);
                g.endFill();
                if (cues) {
                    // A scalloped rim round the stain.
                    g.lineStyle(2, 0xB07A00);
                    const int bumps = 10;
                    // Eleven steps for ten bumps: step 0 just moves to the start, and step 10
                    // comes round to that same point, which closes the rim.
                    for (int i = 0; i <= bumps; ++i) {
                        const double a = i * 2 * M_PI / bumps, b = (i + 0.5) * 2 * M_PI / bumps;
                        const double x = 22 * std::cos(a), y = -1 + 11 * std::sin(a);
                        if (i == 0)
                            g.moveTo(x, y);
                        else
                            g.curveTo(27 * std::cos(b - M_PI / bumps), -1 + 14 * std::sin(b - M_PI / bumps), x, y);
                    }
                    // Two whiffs curling up above the pad.
                    g.lineStyle(3, 0x9C8A3C, 0.85);
                    for (double x0 : {-12.0, 12.0}) {
                        // A whiff starts right on the pad's edge, which is at y = -22 where x is
                        // 12 or -12, bends left and then right, and ends at y = -51.
                        g.moveTo(x0, -22);
                        g.curveTo(x0 - 7, -30, x0, -37);
                        g.curveTo(x0 + 7, -44, x0, -51);
                    }
                }
                g.lineStyle();
            } else {
                paw(g, 0, 0, 4, color::sky);
            }
        });
    };
    t->place("pad", pad(false), 1, 1);
    t->place("pad", pad(true), 2, 2);
    // An empty spot: a soft dashed outline saying "a pad goes here".
    t->place(
        "pad", shape([](Graphics& g) {
            padDiamond(g, color::white, 0.22);
            g.lineStyle(2, color::white, 0.9);
            // The first corner is repeated at the end, so side i can run from point i to i + 1
            // without wrapping round. Each side gets a dash over its first and its third quarter:
            // on the first side from (0, -30) to (10.5, -23) and from (21, -16) to (31.5, -9).
            const double pts[5][2] = {{0, -30}, {42, -2}, {0, 28}, {-42, -2}, {0, -30}};
            for (int i = 0; i < 4; ++i)
                for (int d = 0; d < 4; d += 2) {
                    double a = d / 4.0, b = (d + 1) / 4.0;
                    g.moveTo(pts[i][0] + (pts[i + 1][0] - pts[i][0]) * a, pts[i][1] + (pts[i + 1][1] - pts[i][1]) * a);
                    g.lineTo(pts[i][0] + (pts[i + 1][0] - pts[i][0]) * b, pts[i][1] + (pts[i + 1][1] - pts[i][1]) * b);
                }
            g.lineStyle();
        }),
        3, 3);
    // Frame 4 looks the same as frame 2, so the two numbers can stand for different states of a
    // soiled pad.
    t->place("pad", pad(true), 4, 4);
    // The soak sparkle plays once from frame 2 and rests on its empty first frame.
    auto soak = soakTimeline();
    t->place(
        "ps",
        [soak] {
            auto c = std::make_shared<rt::MovieClip>(soak);
            c->setArtClass("SoakMc");
            c->setMouseEnabled(false);
            c->stop();
            // The script is stored in the clip it acts on. Holding the shared pointer there would
            // make the clip own itself and never be freed, while the plain pointer is valid for as
            // long as the clip, and with it the script, exists.
            auto* raw = c.get();
            c->addFrameScript(soak->totalFrames(), [raw] { raw->gotoAndStop(1); });
            return std::static_pointer_cast<rt::DisplayObject>(c);
        },
        1, 4);
    return t;
}

// ---- Puddle and error mark ----

std::shared_ptr<Timeline> pissTimeline() {
    const int n = 75;
    auto t = std::make_shared<Timeline>(n);
    int i = t->place("puddle", shape([](Graphics& g) {
                         g.beginFill(0xF2C230, 0.85);
                         g.drawEllipse(-18, -7, 36, 14);
                         g.drawEllipse(-24, -3, 16, 9);
                         g.endFill();
                         g.beginFill(color::white, 0.6);
                         g.drawEllipse(-6, -5, 9, 3);
                         g.endFill();
                     }),
                     1, n);
    for (int f = 1; f <= n; ++f) {
        // Fades in over six frames, stays full and fades out from frame 60: frame 3 has 0.5, frame
        // 60 still 1 and frame 75 has 0. The last frame is therefore invisible, and the clip can
        // wait there unnoticed.
        double a = f < 60 ? std::min(1.0, f / 6.0) : 1 - (f - 60) / 15.0;
        t->key(i, f, Placement{0, 0, 1, 1, 0, std::max(0.0, a)});
    }
    return t;
}

// With shape cues the mark shakes its head as it comes (unless screens are calm).
std::shared_ptr<Timeline> errTimeline(bool shake) {
    const int n = 36;
    auto t = std::make_shared<Timeline>(n);
    int i = t->place("mark", shape([](Graphics& g) {
                         g.lineStyle(3, color::white);
                         g.beginFill(0xF0524F);
                         g.drawCircle(0, 0, 17);
                         g.endFill();
                         g.lineStyle();
                         g.beginFill(color::white);
                         g.drawRoundRect(-3, -11, 6, 14, 5);
                         g.drawCircle(0, 8, 3.2);
                         g.endFill();
                         // The clock that loses time.
                         g.lineStyle(2, OUTLINE);
                         g.beginFill(color::white);
                         g.drawCircle(20, -16, 8);
                         g.endFill();
                         g.moveTo(20, -16);
                         g.lineTo(20, -21);
                         g.moveTo(20, -16);
                         g.lineTo(24, -16);
                         g.lineStyle();
                     }),
                     1, n);
    for (int f = 1; f <= n; ++f) {
        // Full strength up to frame 24, then down to 0 on frame 36, while the mark rises by one
        // unit a frame.
        double a = f < 24 ? 1 : 1 - (f - 24) / 12.0;
        // The sine of quarter turns gives 1, 0, -1, 0 and so on, and the last factor lets it die
        // away: frame 1 moves the mark by about 5.5, frame 3 by about -4.6, and from frame 13 it
        // rises straight up.
        const double dx = shake && f <= 12 ? 6 * std::sin(f * M_PI / 2) * (1 - f / 13.0) : 0;
        t->key(i, f, Placement{dx, -f * 1.0, 1, 1, 0, a});
    }
    return t;
}

// ---- Carry cursor ----

std::shared_ptr<Timeline> babyTimeline() {
    // The frame is the pet's type, the same numbering as the room's. The type is captured by value
    // for the same reason as there.
    auto t = std::make_shared<Timeline>(3);
    for (int type = 1; type <= 3; ++type)
        t->place("pet", shape([type](Graphics& g) { drawPet(g, type, PetPose::Held, 0, 0, 1.2); }), type, type);
    return t;
}

std::shared_ptr<Timeline> cursorTimeline() {
    // Frames 1 to 7 are things, 9 is a pet, and 8 has nothing placed on it, so there the cursor
    // carries nothing visible.
    auto t = std::make_shared<Timeline>(9);
    for (int f = 1; f <= 7; ++f)
        if (f != 5) placeCarried(*t, f);
    // The carried soiled pad uses the diamond and the first stain of the pad on the floor, so that
    // what is picked up looks like what lay there. It has no wavy rim or whiffs, with shape cues
    // or without.
    t->place("item", shape([](Graphics& g) {
                 g.lineStyle(2.5, OUTLINE);
                 padDiamond(g, color::white, 1);
                 g.lineStyle();
                 g.beginFill(0xF2C230, 0.9);
                 g.drawEllipse(-20, -10, 40, 18);
                 g.endFill();
             }),
             5, 5);
    // Created stopped on the first kind and placed 30 lower than the things. The pet's type has to
    // be set on this inner clip as well as frame 9 on the cursor.
    t->place("baby", clipOf(babyTimeline(), "BabyMc", false, false), 9, 9, Placement{0, 30});
    return t;
}

// ---- Highlights ----

void glow(Graphics& g, std::uint32_t c) { g.lineStyle(6, c, 0.85); }

std::shared_ptr<Timeline> highlightTimeline(int n) {
    // Only the first highlight depends on the kind and has a frame for each; the others have a
    // single frame.
    auto t = std::make_shared<Timeline>(n == 1 ? 3 : 1);
    switch (n) {
    case 1:  // the mother's belly, in each kind's colour
        for (int type = 1; type <= 3; ++type) {
            const std::uint32_t c[3] = {color::sun, color::mint, color::pink};
            // The one colour is copied into the lambda under the name `c`. The array lives just
            // for this round of the loop, so a reference to it would be dead by the time the
            // picture is drawn.
            t->place("g", shape([c = c[type - 1]](Graphics& g) {
                         g.beginFill(c, 0.28);
                         // The same ellipse is drawn twice, first as a pale fill and then as a
                         // thick line. The two calls have to keep equal numbers, or the glow
                         // slides off its fill; the highlights below work in the same way.
                         turnedEllipse(g, 50, 40, 78, 40, -0.62);
                         g.endFill();
                         glow(g, c);
                         turnedEllipse(g, 50, 40, 78, 40, -0.62);
                         g.lineStyle();
                         heart(g, 105, -30, 18, color::rose);
                     }),
                     type, type);
        }
        break;
    case 2:  // the bin
        t->place("g", shape([](Graphics& g) {
                     g.beginFill(color::sun, 0.3);
                     g.drawCircle(37, 10, 50);
                     g.endFill();
                     glow(g, color::sun);
                     g.drawCircle(37, 10, 50);
                     g.lineStyle();
                 }),
                 1, 1);
        break;
    case 3:  // the floor
        t->place("g", shape([](Graphics& g) {
                     g.beginFill(color::mint, 0.25);
                     // This is the pale rug of `roomBack` moved by about (-192, -125): its corner
                     // (365, 112) becomes (173, -13). The clip therefore has to stand near (192,
                     // 125) in the room to line up with it.
                     poly(g, {{173, -13}, {530, 205}, {370, 305}, {-120, 207}});
                     g.endFill();
                     glow(g, color::leaf);
                     poly(g, {{173, -13}, {530, 205}, {370, 305}, {-120, 207}});
                     g.lineStyle();
                 }),
                 1, 1);
        break;
    // Numbers 4 to 7 come here and look alike. The ellipse reaches 26 up but only 18 down from the
    // origin, as it surrounds things whose origin lies low in the picture.
    default:  // a ring around a thing
        t->place("g", shape([](Graphics& g) {
                     g.beginFill(color::sun, 0.3);
                     g.drawEllipse(-40, -26, 80, 44);
                     g.endFill();
                     glow(g, color::sun);
                     g.drawEllipse(-40, -26, 80, 44);
                     g.lineStyle();
                 }),
                 1, 1);
        break;
    }
    return t;
}

// ---- Level banner ----

std::shared_ptr<Timeline> bannerTextTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("ribbon", shape([](Graphics& g) {
                 g.beginFill(0xD94C7A);
                 // The ribbon's tails are notched at x = -155 and 155. They go in before the
                 // panel, which is drawn over their inner ends from -140 to 140.
                 poly(g, {{-170, 10}, {-140, 10}, {-140, 50}, {-170, 50}, {-155, 30}});
                 poly(g, {{170, 10}, {140, 10}, {140, 50}, {170, 50}, {155, 30}});
                 g.endFill();
                 panel(g, -140, 0, 280, 64, 24, color::rose, 0xB83A66);
                 star(g, -112, 32, 14, 6, color::sun);
                 star(g, 112, 32, 14, 6, color::sun);
             }),
             1, 1);
    t->place("txt", label(200, 48, 32, color::white, "LEVEL 1"), 1, 1, Placement{-100, 8});
    return t;
}

std::shared_ptr<Timeline> bannerTimeline() {
    const int n = 60;
    auto t = std::make_shared<Timeline>(n);
    // The banner ends on frame 59, so frame 60 is empty; the clip comes to rest there with nothing
    // left on the stage.
    int i = t->place("txt", clipOf(bannerTextTimeline(), "OsvLvlTxtMc", false, false), 1, n - 1);
    // Three phases at x = 400, the middle of the room. It drops in until frame 10, delayed by a
    // sine that is strongest halfway (frame 5 is at y = 10), stands at 180 until frame 45, then
    // rises to -120 on frame 59. Fading starts after frame 50 and reaches 0 on that same frame.
    // The first phase ends at exactly 180, so there is no jump.
    for (int f = 1; f < n; ++f) {
        double y;
        if (f <= 10)
            y = -80 + (f / 10.0) * 260 - 40 * std::sin(f / 10.0 * M_PI);
        else if (f <= 45)
            y = 180;
        else
            y = 180 - (f - 45) / 14.0 * 300;
        t->key(i, f, Placement{400, std::round(y), 1, 1, 0, f > 50 ? std::max(0.0, 1 - (f - 50) / 9.0) : 1});
    }
    return t;
}

// ---- Pause overlay ----

std::shared_ptr<Timeline> pausePanelTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("panel", shape([](Graphics& g) {
                 panel(g, -150, -100, 300, 200, 40, color::cream, color::lilac);
                 // Two soft pause bars and a sleeping kitten.
                 g.beginFill(color::plum);
                 g.drawRoundRect(-50, -70, 30, 80, 16);
                 g.drawRoundRect(20, -70, 30, 80, 16);
                 g.endFill();
                 kittenFace(g, 0, 55, 26, 0xFFB347, color::pink);
                 g.lineStyle(2.5, color::plum);
                 // One open stroke in the shape of a Z beside the kitten's head.
                 g.moveTo(38, 20);
                 g.lineTo(52, 20);
                 g.lineTo(38, 34);
                 g.lineTo(52, 34);
                 g.lineStyle();
             }),
             1, 1);
    return t;
}

std::shared_ptr<Timeline> pauseTimeline() {
    // Frames 1 and 18 stay empty, as both children live from 2 to 17. The first half brings the
    // overlay in, frame 9 is the held picture, and the second half takes it away.
    const int n = 18;
    auto t = std::make_shared<Timeline>(n);
    int veil = t->place("veil", shape([](Graphics& g) {
                            g.beginFill(0x3B2A5A, 1);
                            g.drawRect(0, 0, 800, 480);
                            g.endFill();
                        }),
                        2, n - 1);
    int pnl = t->place("panel", clipOf(pausePanelTimeline(), "PausePanelMc", false, false), 2, n - 1);
    for (int f = 2; f < n; ++f) {
        // k climbs from 1/8 on frame 2 to 1 on frame 9 and falls back to 0 on frame 17. At 1 the
        // veil has alpha 0.45 and the panel is at y = 200; at 0 the panel is at -120 and, being
        // 100 high to each side of its centre, wholly above the stage. The peak has to stay on the
        // frame where the registration below stops the clip.
        double k = f <= 9 ? (f - 1) / 8.0 : 1 - (f - 9) / 8.0;
        t->key(veil, f, Placement{0, 0, 1, 1, 0, 0.45 * k});
        t->key(pnl, f, Placement{400, std::round(-120 + 320 * k), 1, 1, 0, 1});
    }
    return t;
}

// ---- Toolbar ----

std::shared_ptr<Timeline> toggleTimeline(int kind) {
    // kind 0 music, 1 effects, 2 pause (on = running), 3 levels button
    auto t = std::make_shared<Timeline>(4);
    for (int f = 1; f <= 4; ++f) {
        // Frames 1 and 2 are on, 3 and 4 off; the even one of each pair is the hover look. To
        // switch state and keep the hover, move by two frames.
        bool on = f <= 2, hover = f % 2 == 0;
        t->place("face", shape([on, hover, kind](Graphics& g) {
                     // The levels button has no on or off state: it looks only at hover, so its
                     // frames 3 and 4 repeat 1 and 2.
                     std::uint32_t fill = kind == 3 ? (hover ? color::sun : color::orange)
                                          : on      ? (hover ? color::mint : color::leaf)
                                                    : (hover ? color::pink : color::coral);
                     g.lineStyle(3, OUTLINE);
                     g.beginFill(fill);
                     g.drawCircle(0, 0, 22);
                     g.endFill();
                     g.lineStyle();
                     g.beginFill(color::white);
                     if (kind == 0) {
                         g.drawEllipse(-11, 3, 10, 8);
                         g.drawEllipse(3, 0, 10, 8);
                         g.drawRect(-2, -12, 3, 19);
                         g.drawRect(12, -15, 3, 19);
                         g.drawRect(-2, -14, 17, 4);
                     } else if (kind == 1) {
                         poly(g, {{-12, -5}, {-4, -5}, {5, -13}, {5, 13}, {-4, 5}, {-12, 5}});
                     } else if (kind == 2) {
                         // While the game runs the button shows the two bars, and once paused the
                         // triangle, so the icon names what a press will do.
                         if (on) {
                             g.drawRoundRect(-9, -11, 6, 22, 4);
                             g.drawRoundRect(3, -11, 6, 22, 4);
                         } else {
                             poly(g, {{-6, -12}, {11, 0}, {-6, 12}});
                         }
                     } else {
                         for (int r = 0; r < 2; ++r)
                             for (int c = 0; c < 2; ++c) g.drawRoundRect(-11 + c * 12, -11 + r * 12, 10, 10, 4);
                     }
                     g.endFill();
                     // The slash marks sound that is switched off and so belongs to music and
                     // effects alone; the pause button already tells its state by the icon.
                     if (!on && kind < 2) {
                         g.lineStyle(4, color::rose);
                         g.moveTo(-14, -14);
                         g.lineTo(14, 14);
                         g.lineStyle();
                     }
                 }),
                 f, f);
    }
    return t;
}

std::shared_ptr<Timeline> progressTimeline(double w, bool timer) {
    // The frame number is the percentage, 1 to 100. There is no frame for zero, so the lowest
    // value still shows a sliver of the fill.
    auto t = std::make_shared<Timeline>(100);
    t->place("track", shape([w, timer](Graphics& g) {
                 g.lineStyle(3, OUTLINE);
                 g.beginFill(color::white);
                 g.drawRoundRect(0, -13, w, 26, 26);
                 g.endFill();
                 g.lineStyle(2.5, OUTLINE);
                 if (timer) {
                     g.beginFill(color::white);
                     g.drawCircle(-4, 0, 17);
                     g.endFill();
                     g.moveTo(-4, 0);
                     g.lineTo(-4, -10);
                     g.moveTo(-4, 0);
                     g.lineTo(4, 0);
                 }
                 g.lineStyle();
                 if (!timer) heart(g, -6, 0, 30, color::rose);
             }),
             1, 100);
    // The fill is drawn from x = 0 to the right, so stretching it sideways grows it from its left
    // end. With w = 190 the full bar is 182 wide, leaving 4 free on either side; frame 50 makes it
    // 91. Frame 1 gets its 0.01 from this call, which is why the loop below starts at 2.
    int i = t->place("fill", shape([w, timer](Graphics& g) {
                         g.beginFill(timer ? color::sky : color::pink);
                         g.drawRoundRect(0, -9, w - 8, 18, 18);
                         g.endFill();
                         g.beginFill(color::white, 0.45);
                         g.drawRoundRect(6, -7, w - 20, 5, 5);
                         g.endFill();
                     }),
                     1, 100, Placement{4, 0, 0.01, 1});
    for (int f = 2; f <= 100; ++f) t->key(i, f, Placement{4, 0, f / 100.0, 1});
    // Added after the fill so that the digits stay readable above it. The 80 wide box is centred
    // on the track: with w = 170 it starts at x = 45. The heart bar has no such field.
    if (timer) t->place("txt", label(80, 30, 20, OUTLINE, "3:00"), 1, 100, Placement{w / 2 - 40, -14});
    return t;
}

std::shared_ptr<Timeline> guiTimeline() {
    auto t = std::make_shared<Timeline>(2);
    t->place("bar", shape([](Graphics& g) {
                 raisedBox(g, 4, 8, 792, 70, 36, {color::cream, 0xE89A5C, 3, 6, OUTLINE, 0.25});
             }),
             1, 2);
    t->place("btnRes", clipOf(toggleTimeline(3), "BtnResMc"), 1, 2, Placement{40, 43});
    t->place("btnPas", clipOf(toggleTimeline(2), "BtnPasMc"), 1, 2, Placement{94, 43});
    // The progress bar is two separate clips under one name, 190 wide on frame 1 and 270 on frame
    // 2. A value set on one does not reach the other, so after a frame change the bar has to be
    // looked up and set again.
    t->place("vis1", clipOf(progressTimeline(190, false), "Vis1Mc", false, false), 1, 1, Placement{150, 43});
    t->place("vis1", clipOf(progressTimeline(270, false), "Vis1Mc", false, false), 2, 2, Placement{150, 43});
    // The timer exists on frame 1 alone. Its track runs from x = 380 to 550, the space which frame
    // 2 gives to the longer bar and the moved sound buttons.
    t->place("vis2", clipOf(progressTimeline(170, true), "Vis2Mc", false, false), 1, 1, Placement{380, 43});
    // Frame 2, grooming: no timer; the hint picture sits over the bar from x = 551 to 701.
    int mus = t->place("btnMus", clipOf(toggleTimeline(0), "BtnMusMc"), 1, 2, Placement{584, 43});
    // The buttons have a radius of 22, so at 470 and 520 they cover 448 to 492 and 498 to 542.
    // That keeps them clear of the long bar, which ends at 420, and of the hint picture.
    t->key(mus, 2, Placement{470, 43});
    int sfx = t->place("btnSfx", clipOf(toggleTimeline(1), "BtnSfxMc"), 1, 2, Placement{636, 43});
    t->key(sfx, 2, Placement{520, 43});
    auto mg = std::make_shared<Timeline>(1);
    mg->place("face", shape([](Graphics& g) { panel(g, -44, -20, 88, 40, 20, color::lilac, color::plum); }), 1, 1);
    // The label fills the face so that a long language can take a second line at a readable size.
    mg->place("txt", label(84, 38, 13, color::white, "MORE GAMES"), 1, 1, Placement{-42, -19});
    int btnMg = t->place("btnMg", clipOf(mg, "BtnMgMc"), 1, 2, Placement{712, 43});
    // On frame 2 the button shrinks to about 79 by 32 and covers x 710 to 790, just right of the
    // hint picture, and y 42 to 74, which leaves room for the logo above it.
    t->key(btnMg, 2, Placement{750, 58, 0.9, 0.8});
    auto logo = std::make_shared<Timeline>(1);
    logo->place("face", shape([](Graphics& g) {
                    g.lineStyle(2.5, OUTLINE);
                    g.beginFill(color::sun);
                    g.drawCircle(0, 0, 17);
                    g.endFill();
                    g.lineStyle();
                    paw(g, 0, 3, 4.5, color::rose);
                }),
                1, 1);
    int btnLogo = t->place("btnLogo", clipOf(logo, "BtnLogoMc"), 1, 2, Placement{776, 43});
    // Stacked over the button on the same centre line: at 0.9 the radius of 17 becomes about 15,
    // so the logo ends near y = 37, above the button's top at 42.
    t->key(btnLogo, 2, Placement{750, 22, 0.9, 0.9});
    return t;
}

}  // namespace

void registerNurseryArt(rt::ArtLibrary& lib) {
    // The mother and the bubble are registered further down under their own names too, and those
    // are timelines built separately from the ones inside the room clip.
    useTimeline(lib, "GameMc", gameTimeline());
    useTimeline(lib, "CatMc", catTimeline());
    useTimeline(lib, "OblkMc", oblTimeline());
    useTimeline(lib, "ItemMc", itemTimeline());
    // Both looks are built once, here, and the cue setting is read when a clip is set up. Changing
    // the setting later leaves existing pads as they are.
    lib.registerClass("bumpMc", [plain = bumpTimeline(false), cues = bumpTimeline(true)](rt::MovieClip& clip) {
        clip.setTimeline(shapeCues() ? cues : plain);
        clip.stop();
    });
    // Puddles and marks play once and wait on their last frame to be taken away.
    lib.registerClass("PissMc", [t = pissTimeline()](rt::MovieClip& clip) {
        clip.setTimeline(t);
        // The clip is not stopped at the start, so it plays by itself to the last frame. The
        // script refers to the clip that holds it, so the reference is good for as long as the
        // script can run.
        clip.addFrameScript(t->totalFrames(), [&clip] { clip.stop(); });
    });
    lib.registerClass("ErrMc", [plain = errTimeline(false), shaking = errTimeline(true)](rt::MovieClip& clip) {
        // The shaking mark needs shape cues on and calm cues off; if either condition fails, the
        // mark just rises and fades. The setting is read for each new mark.
        const auto& t = shapeCues() && !calmCues() ? shaking : plain;
        clip.setTimeline(t);
        clip.addFrameScript(t->totalFrames(), [&clip] { clip.stop(); });
    });
    useTimeline(lib, "CursorMc", cursorTimeline());
    // The number is part of the class name and also picks the picture in `highlightTimeline`. The
    // temporary string lives until the call has returned, which covers the use of its characters
    // during the call.
    for (int i = 1; i <= 7; ++i) useTimeline(lib, ("Hlight" + std::to_string(i)).c_str(), highlightTimeline(i));
    auto banner = bannerTimeline();
    lib.registerClass("Osv_lvlMc", [banner](rt::MovieClip& clip) {
        clip.setTimeline(banner);
        clip.addFrameScript(banner->totalFrames(), [&clip] { clip.stop(); });
        // The banner crosses the middle of the room while play may go on, so neither it nor its
        // children take the mouse.
        clip.setMouseEnabled(false);
        clip.setMouseChildren(false);
    });
    auto pause = pauseTimeline();
    lib.registerClass("OsvPause", [pause](rt::MovieClip& clip) {
        clip.setTimeline(pause);
        // Rests on the empty first frame until it is told to play. Two scripts then divide the
        // run: the one on frame 9 holds the overlay fully shown, and playing on from there takes
        // it away.
        clip.stop();
        clip.addFrameScript(9, [&clip] { clip.stop(); });
        // After the way out the clip returns to its empty first frame, ready to be played from the
        // start at the next pause.
        clip.addFrameScript(pause->totalFrames(), [&clip] { clip.gotoAndStop(1); });
    });
    useTimeline(lib, "GuiMc", guiTimeline());
}

}  // namespace art

// The more-games screen and its rows. Both are laid out on a 1280 x 960 design that the list
// squeezes onto the 1280 x 768 stage (0.8 high); round things and texts are placed 1.25 high so
// they look round and upright on screen.
#include <cmath>
#include <numbers>

#include "art/Draw.h"
#include "art/Family.h"
#include "art/promo/PromoArt.h"
#include "runtime/Sprite.h"

namespace art {
namespace {

using rt::Graphics;
using rt::Placement;
using rt::Timeline;

// Builds the timelines of the more-games screen and of one list row, and hands both to the art
// library under their class names. The smaller parts, such as the arrows and the install button,
// are timelines of their own, wrapped by clipFactory and placed as named children. Two measures
// meet here: pictures placed with a height scale of UPRIGHT are drawn in screen units, while the
// positions in a Placement are design units. A y offset meant in screen units is therefore
// multiplied by UPRIGHT first, since 1.25 x 0.8 brings it back to 1.
constexpr double UPRIGHT = 1.25;  // undoes the list's 0.8 vertical squeeze
constexpr int CIRCLE_FRAMES = 20;

// ---- The row, 128 design units high ----

// Where the icon sits in the row, and its size on the design (88 x 88 on screen).
constexpr double ICO_X = 178, ICO_Y = 9, ICO_W = 88, ICO_H = 88 * UPRIGHT;

std::shared_ptr<Timeline> loadingCircleTimeline() {
    auto t = std::make_shared<Timeline>(CIRCLE_FRAMES);
    for (int f = 1; f <= CIRCLE_FRAMES; ++f) {
        // Frames 1..19 make one turn; the 20th repeats the first.
        const double head = 2 * std::numbers::pi * ((f - 1) % (CIRCLE_FRAMES - 1)) / (CIRCLE_FRAMES - 1);
        // The turn is baked into separate pictures, one per frame, rather than made by rotating a
        // clip: a rotated clip would carry its 1.25 stretch round with it. Frame 2 has the head at
        // 2 pi / 19, about 19 degrees on.
        t->place("dots" + std::to_string(f), shape([head](Graphics& g) {
                     for (int i = 0; i < 8; ++i) {
                         // Dot i trails the head by i x 45 degrees, so eight dots fill the circle.
                         // The last one is down to an alpha of 1 - 7/9, about 0.22, and a radius
                         // of 3.5.
                         const double a = head - i * std::numbers::pi / 4;
                         const double fade = 1.0 - i / 9.0;
                         g.beginFill(i == 0 ? color::orange : color::coral, fade);
                         g.drawCircle(std::cos(a) * 22, std::sin(a) * 22, 7 - i * 0.5);
                         g.endFill();
                     }
                 }),
                 f, f, Placement{0, 0, 1, UPRIGHT});
    }
    return t;
}

// Returns a factory, so every call builds a new holder with its own "skeleton" child. The 30 x 36
// corners become 30 x 28.8 after the squeeze and so look nearly round. Pointer input is switched
// off for the holder and its children alike.
rt::Timeline::Factory iconHolder() {
    return [] {
        auto ico = std::make_shared<rt::Sprite>();
        auto skeleton = std::make_shared<rt::Shape>();
        skeleton->setName("skeleton");
        auto& g = skeleton->graphics();
        g.lineStyle(3, color::peach);
        g.beginFill(color::cream);
        g.drawRoundRect(0, 0, ICO_W, ICO_H, 30, 36);
        g.endFill();
        g.lineStyle();
        ico->addChild(skeleton);
        ico->setMouseEnabled(false);
        ico->setMouseChildren(false);
        return std::static_pointer_cast<rt::DisplayObject>(ico);
    };
}

std::shared_ptr<Timeline> featuredTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("badge", shape([](Graphics& g) {
                 raisedBox(g, 0, 0, 110, 34, 34, {color::rose, 0xD9485F, 3, 3, 0xD9485F, 1});
                 star(g, 13, 17, 8, 3.5, color::sun);
             }),
             1, 1, Placement{0, 0, 1, UPRIGHT});
    // Wide enough that the longest word for "new" stays readable; it ends before the title.
    t->place("txt", label(84, 30, 20, color::white), 1, 1, Placement{23, 2 * UPRIGHT, 1, UPRIGHT});
    return t;
}

std::shared_ptr<Timeline> installTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([](Graphics& g) {
                 panel(g, 0, 0, 236, 72, 36, color::leaf, 0x3C9A58);
                 // A small arrow into a tray: "get it".
                 g.lineStyle(5, color::white);
                 g.moveTo(38, 20);
                 g.lineTo(38, 44);
                 g.moveTo(28, 35);
                 g.lineTo(38, 46);
                 g.lineTo(48, 35);
                 g.moveTo(24, 52);
                 g.lineTo(52, 52);
                 g.lineStyle();
             }),
             1, 1, Placement{0, 0, 1, UPRIGHT});
    // Starts right of the tray, which ends at 52, and reaches 228 of the face's 236.
    t->place("txt", label(168, 52, 30, color::white), 1, 1, Placement{60, 6 * UPRIGHT, 1, UPRIGHT});
    return t;
}

std::shared_ptr<Timeline> rowTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("bg", shape([](Graphics& g) {
                 // Drawn in screen units (the shape stands upright): 102 high on screen.
                 panel(g, 150, 4, 940, 88, 30, color::cream, color::peach);
                 paw(g, 1050, 70, 7, color::pink, 0.7);
             }),
             1, 1, Placement{0, 0, 1, UPRIGHT});
    t->place("ico", iconHolder(), 1, 1, Placement{ICO_X, ICO_Y});
    // The centre comes out at 178 + 44 = 222 and 9 + 55 = 64, half of the row's 128, so the dots
    // turn in the middle of the icon. Changing the ICO values moves both together.
    t->place("loadingCircle", clipFactory(loadingCircleTimeline(), "McMoreGamesLoadingCircle", true), 1, 1,
             Placement{ICO_X + ICO_W / 2, ICO_Y + ICO_H / 2});
    // The title runs from 290 to 810. It has to stay between the badge, which ends at 260, and the
    // install button, which begins at 830.
    t->place("txtTitle", label(520, 56, 38, color::cocoa, "", rt::TextAlign::Left), 1, 1,
             Placement{290, 26, 1, UPRIGHT});
    t->place("featured", clipFactory(featuredTimeline(), "McMoreGamesFeatured", true), 1, 1, Placement{150, 0});
    // No height scale here, because the face and the text inside carry UPRIGHT already; a second
    // one would stretch them to 1.56.
    t->place("btnInstall", clipFactory(installTimeline(), "McMoreGamesInstall", true, true), 1, 1, Placement{830, 14});
    return t;
}

// ---- The screen ----

std::shared_ptr<Timeline> closeTimeline() {
    // Drawn round, about the origin and without UPRIGHT. The Placement in headTimeline adds the
    // stretch, and the arrows below work the same way.
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([](Graphics& g) {
                 raisedDisc(g, 0, 0, 38, {color::coral, 0xC2412B, 4, 4, 0xA8321F, 1});
                 closeCross(g, 14, 9, color::white);
                 g.lineStyle();
             }),
             1, 1);
    return t;
}

std::shared_ptr<Timeline> arrowTimeline(bool up) {
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([up](Graphics& g) {
                 raisedDisc(g, 0, 0, 44, {color::sky, 0x2E78A8, 4, 5, 0x2E78A8, 1});
                 // The sign flips the triangle: down has its tip at y 16 and its base at -8, up
                 // has the tip at -16 and the base at 8.
                 const double s = up ? -1 : 1;
                 g.beginFill(color::white);
                 g.moveTo(-20, -8 * s);
                 g.lineTo(20, -8 * s);
                 g.lineTo(0, 16 * s);
                 g.lineTo(-20, -8 * s);
                 g.endFill();
             }),
             1, 1);
    return t;
}

std::shared_ptr<Timeline> headTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("bar", shape([](Graphics& g) {
                 // Screen units: a warm band 86 high with a soft scalloped edge.
                 g.beginFill(0xE07A3A);
                 g.drawRect(0, 0, 1280, 86);
                 for (int i = 0; i < 17; ++i) g.drawCircle(40 + i * 80, 84, 14);
                 g.endFill();
                 // The matrix turns the gradient upright. It is defined on a square 1638.4 wide
                 // about the origin, so b = 80 / 1638.4 maps its ends, -819.2 and 819.2, to 40 -
                 // 40 = 0 and 40 + 40 = 80. The band is lit from top to bottom, and 6 units of the
                 // darker bar show below it.
                 g.beginGradientFill(rt::GradientType::Linear, {color::sun, color::orange}, {1, 1}, {0, 255},
                                     rt::Matrix{0, 80 / 1638.4, -1280 / 1638.4, 0, 640, 40});
                 g.drawRect(0, 0, 1280, 80);
                 for (int i = 0; i < 17; ++i) g.drawCircle(40 + i * 80, 78, 14);
                 g.endFill();
                 g.beginFill(color::white, 0.3);
                 g.drawRoundRect(160, 8, 960, 16, 16);
                 g.endFill();
                 kittenFace(g, 72, 46, 30, color::cream, color::pink);
                 paw(g, 190, 50, 9, color::white, 0.6);
                 paw(g, 1090, 50, 9, color::white, 0.6);
                 star(g, 240, 30, 10, 4, color::white);
                 star(g, 1040, 30, 10, 4, color::white);
             }),
             1, 1, Placement{0, 0, 1, UPRIGHT});
    t->place("txt", label(760, 64, 50, color::white), 1, 1, Placement{260, 10 * UPRIGHT, 1, UPRIGHT});
    t->place("btnClose", clipFactory(closeTimeline(), "McMoreGamesClose", true, true), 1, 1,
             Placement{1210, 42 * UPRIGHT, 1, UPRIGHT});
    return t;
}

void backdrop(Graphics& g) {
    // Screen units, 1280 x 768.
    g.beginGradientFill(rt::GradientType::Linear, {0xBFE6F8, color::cream}, {1, 1}, {0, 255},
                        rt::Matrix{0, 768 / 1638.4, -1280 / 1638.4, 0, 640, 384});
    g.drawRect(0, 0, 1280, 768);
    g.endFill();
    g.beginFill(color::mint, 0.7);
    g.drawEllipse(-240, 690, 1760, 220);
    g.endFill();
    // On the right the hearts and stars alternate from y 300 to 600. That keeps them between the
    // arrow buttons, whose discs end at 160 + 44 = 204 and begin again at 704 - 44 = 660 on
    // screen.
    for (int i = 0; i < 6; ++i) {
        paw(g, 66, 170 + i * 100, 12, i % 2 ? color::pink : color::peach, 0.8);
        if (i % 2 == 0)
            heart(g, 1206, 300 + i * 60, 26, color::pink);
        else
            star(g, 1206, 300 + i * 60, 16, 7, color::sun);
    }
}

std::shared_ptr<Timeline> skinTimeline() {
    auto t = std::make_shared<Timeline>(1);
    // 768 x 1.25 = 960, so the picture covers the full design height.
    t->place("bg", shape(backdrop), 1, 1, Placement{0, 0, 1, UPRIGHT});
    t->place("mcHead", clipFactory(headTimeline(), "McMoreGamesHead", true), 1, 1);
    t->place("btnUp", clipFactory(arrowTimeline(true), "McMoreGamesArrowUp", true, true), 1, 1,
             Placement{1206, 200, 1, UPRIGHT});
    t->place("btnDown", clipFactory(arrowTimeline(false), "McMoreGamesArrowDown", true, true), 1, 1,
             Placement{1206, 880, 1, UPRIGHT});
    return t;
}

}  // namespace

void registerMoreGamesArt(rt::ArtLibrary& lib) {
    useTimeline(lib, "McMoreGamesAppSkin", skinTimeline());
    useTimeline(lib, "McMoreGamesAppBtn", rowTimeline());
}

}  // namespace art

// The grown-ups' question: a soft shade over the whole stage, a card with a grown-up and a
// padlock, the sum, the typed answer and ten big number keys. Laid out in stage coordinates.
#include <memory>
#include <string>

#include "art/Draw.h"
#include "art/promo/PromoArt.h"

namespace art {
namespace {

using rt::Graphics;
using rt::Placement;
using rt::Timeline;

constexpr std::uint32_t ink = 0x4A3428;
constexpr std::uint32_t shadeColour = 0x3B2B4F;
constexpr double cardX = 250, cardY = 130, cardW = 780, cardH = 500;
constexpr double keyW = 124, keyH = 112;

// A number key, origin at its centre; its label is `txt`.
std::shared_ptr<Timeline> keyTimeline(std::uint32_t fill, std::uint32_t rim, const std::string& digit) {
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([=](Graphics& g) {
                 panel(g, -keyW / 2, -keyH / 2, keyW, keyH, 30, fill, rim);
                 g.beginFill(color::white, 0.35);
                 g.drawEllipse(-keyW / 2 + 16, -keyH / 2 + 10, keyW - 32, 22);
                 g.endFill();
             }),
             1, 1);
    t->place("txt", label(keyW, 80, 60, ink, digit), 1, 1, Placement{-keyW / 2, -44});
    return t;
}

std::shared_ptr<Timeline> closeTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([](Graphics& g) {
                 g.lineStyle(5, color::rose);
                 g.beginFill(color::pink);
                 g.drawCircle(0, 0, 40);
                 g.endFill();
                 closeCross(g, 15, 10, color::white);
             }),
             1, 1);
    return t;
}

// A person standing: a round body under a round face with two eyes, (x, y) the face's centre.
// At scale 1 a grown-up; the outline keeps its width at every size.
void person(Graphics& g, double x, double y, double scale, std::uint32_t colour) {
    const double half = 38 * scale, top = y + 30 * scale, bottom = y + 96 * scale;
    g.lineStyle(4, color::cocoa);
    g.beginFill(colour);
    g.moveTo(x - half, bottom);
    g.curveTo(x - half, top, x, top);
    g.curveTo(x + half, top, x + half, bottom);
    g.lineTo(x - half, bottom);
    g.endFill();
    g.beginFill(color::peach);
    g.drawCircle(x, y, 27 * scale);
    g.endFill();
    g.lineStyle();
    g.beginFill(color::cocoa);
    g.drawCircle(x - 9 * scale, y + 3 * scale, 3.5 * scale);
    g.drawCircle(x + 9 * scale, y + 3 * scale, 3.5 * scale);
    g.endFill();
}

// A grown-up with hair and a smile, and a little one beside, under a padlock: "ask a grown-up".
void grownUp(Graphics& g, double x, double y) {
    person(g, x, y, 1, color::ocean);
    g.beginFill(color::cocoa);
    g.moveTo(x - 27, y - 4);
    g.curveTo(x - 26, y - 32, x, y - 30);
    g.curveTo(x + 26, y - 32, x + 27, y - 4);
    g.curveTo(x + 8, y - 20, x - 27, y - 4);
    g.endFill();
    g.lineStyle(3, color::cocoa);
    g.moveTo(x - 8, y + 13);
    g.curveTo(x, y + 19, x + 8, y + 13);
    // The little one, holding the grown-up's hand.
    const double cx = x + 62, cy = y + 96 - 96 * 0.6;  // both stand on one line
    person(g, cx, cy, 0.6, color::sun);
    g.lineStyle(4, color::peach);
    g.moveTo(x + 36, y + 62);
    g.lineTo(cx - 20, cy + 34);
}

void padlock(Graphics& g, double x, double y) {
    g.lineStyle(9, color::orange);
    g.moveTo(x - 20, y);
    g.lineTo(x - 20, y - 14);
    g.curveTo(x - 20, y - 38, x, y - 38);
    g.curveTo(x + 20, y - 38, x + 20, y - 14);
    g.lineTo(x + 20, y);
    g.lineStyle(4, color::orange);
    g.beginFill(color::sun);
    g.drawRoundRect(x - 32, y - 4, 64, 50, 16);
    g.endFill();
    g.lineStyle();
    g.beginFill(color::cocoa);
    g.drawCircle(x, y + 16, 7);
    g.drawRect(x - 3, y + 18, 6, 14);
    g.endFill();
}

std::shared_ptr<Timeline> gateTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("shade", shape([](Graphics& g) {
                 g.beginFill(shadeColour, 0.66);
                 g.drawRect(0, 0, 1280, 768);
                 g.endFill();
                 const double spots[][2] = {{90, 90}, {1190, 110}, {120, 690}, {1170, 680}, {640, 60}};
                 for (const auto& s : spots) paw(g, s[0], s[1], 18, color::white, 0.14);
             }),
             1, 1);
    t->place("card", shape([](Graphics& g) {
                 panel(g, cardX, cardY, cardW, cardH, 44, color::cream, color::orange);
                 star(g, cardX + 36, cardY + cardH - 24, 14, 6, color::sun);
                 star(g, cardX + cardW - 36, cardY + cardH - 24, 14, 6, color::sun);
                 grownUp(g, cardX + 80, cardY + 58);
                 padlock(g, cardX + 200, cardY + 86);
                 // The answer's window.
                 g.lineStyle(4, color::ocean);
                 g.beginFill(color::white);
                 g.drawRoundRect(cardX + 570, cardY + 42, 170, 104, 36);
                 g.endFill();
             }),
             1, 1);
    t->place("question", label(320, 100, 64, ink), 1, 1, Placement{cardX + 250, cardY + 44});
    t->place("entry", label(170, 100, 64, color::ocean), 1, 1, Placement{cardX + 570, cardY + 44});
    // 1 2 3 4 5 over 6 7 8 9 0, as on a phone's number row.
    for (int i = 0; i < 10; ++i) {
        const int digit = (i + 1) % 10;
        const double x = cardX + 80 + (i % 5) * (keyW + 30), y = cardY + 250 + (i / 5) * (keyH + 28);
        const bool warm = (i % 2) == 0;
        t->place("key" + std::to_string(digit),
                 clipFactory(keyTimeline(warm ? color::sun : color::mint, warm ? color::orange : color::leaf,
                                         std::to_string(digit)),
                             "McGateKey", true),
                 1, 1, Placement{x, y});
    }
    t->place("btnClose", clipFactory(closeTimeline(), "McGateClose", true), 1, 1, Placement{cardX + cardW - 12, cardY + 12});
    return t;
}

}  // namespace

void registerGateArt(rt::ArtLibrary& lib) {
    auto t = gateTimeline();
    lib.registerClass("McParentalGate", [t](rt::MovieClip& clip) {
        clip.setTimeline(t);
        clip.stop();
    });
}

}  // namespace art

// Art of the banner strip: the carousel card with its buzzing bee, and the banner slot that a
// screen reserves for the strip.
#include <cmath>
#include <numbers>

#include "art/Draw.h"
#include "art/promo/PromoArt.h"

namespace art {
namespace {

using rt::Graphics;
using rt::Placement;
using rt::Timeline;

// The carousel's box: horizontal centre at x = 0, top edge at y = 0. Everything stays inside it,
// so the clip measures the same on every frame.
constexpr double BOX_W = 290, BOX_H = 240, LEFT = -BOX_W / 2;
// The icon tile and the icon holder (icons are 140 x 140).
constexpr double ICON = 140, ICON_X = -70, ICON_Y = 44;
constexpr double TILE_CX = 0, TILE_CY = ICON_Y + ICON / 2;

constexpr std::uint32_t honey = 0xF5B93A, honeyRim = 0xD98F1E, beeBlack = 0x4A3A34;

// One honeycomb cell (a hexagon) centred at (x, y).
void hexagon(Graphics& g, double x, double y, double r, std::uint32_t fill, double alpha) {
    g.beginFill(fill, alpha);
    for (int i = 0; i <= 6; ++i) {
        const double a = std::numbers::pi / 3 * i + std::numbers::pi / 6;
        const double px = x + r * std::cos(a), py = y + r * std::sin(a);
        if (i == 0)
            g.moveTo(px, py);
        else
            g.lineTo(px, py);
    }
    g.endFill();
}

void carouselCard(Graphics& g) {
    // The measuring box, exactly 290 x 240.
    g.beginFill(color::white, 0);
    g.drawRect(LEFT, 0, BOX_W, BOX_H);
    g.endFill();
    panel(g, LEFT + 4, 2, BOX_W - 8, BOX_H - 12, 30, color::cream, color::orange);
    // Honeycomb in the lower corners.
    for (auto [x, y] :
         {std::pair{-118.0, 206.0}, {-104.0, 214.0}, {-118.0, 222.0}, {118.0, 206.0}, {104.0, 214.0}, {118.0, 222.0}})
        hexagon(g, x, y, 7, honey, 0.55);
    // The ribbon that carries the caption.
    g.lineStyle(3, 0xD0605A);
    g.beginFill(color::coral);
    g.drawRoundRect(-92, 5, 184, 29, 29);
    g.endFill();
    g.lineStyle();
    heart(g, -80, 20, 10, color::pink);
    heart(g, 80, 20, 10, color::pink);
    // The icon frame: a soft white tile with a honey rim.
    raisedBox(g, TILE_CX - 78, TILE_CY - 78, 156, 156, 40, {color::white, honey, 4, 4, honeyRim, 1});
    // The title's band.
    g.beginFill(color::peach, 0.7);
    g.drawRoundRect(-100, 196, 200, 28, 28);
    g.endFill();
}

// A round arrow button centred on its origin; dir -1 points left, 1 right.
std::shared_ptr<Timeline> arrowButtonTimeline(int dir) {
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([dir](Graphics& g) {
                 raisedDisc(g, 0, 0, 24, {color::sky, 0x2E78A8, 3, 3, 0x2E78A8, 1});
                 g.beginFill(color::white, 0.4);
                 g.drawEllipse(-13, -18, 26, 12);
                 g.endFill();
                 // A fat, friendly arrow.
                 g.lineStyle(3, 0x2E78A8);
                 g.beginFill(color::white);
                 const double d = dir;
                 g.moveTo(-10 * d, -6);
                 g.lineTo(0, -6);
                 g.lineTo(0, -14);
                 g.lineTo(14 * d, 0);
                 g.lineTo(0, 14);
                 g.lineTo(0, 6);
                 g.lineTo(-10 * d, 6);
                 g.lineTo(-10 * d, -6);
                 g.endFill();
                 g.lineStyle();
             }),
             1, 1);
    return t;
}

rt::Timeline::Factory buttonClip(const std::shared_ptr<Timeline>& t) {
    return [t] {
        auto clip = std::make_shared<rt::MovieClip>(t);
        clip->stop();
        clip->setButtonMode(true);
        clip->setMouseChildren(false);
        return std::static_pointer_cast<rt::DisplayObject>(clip);
    };
}

// A clip that never takes the pointer, so the arrows and the icon stay tappable under it.
rt::Timeline::Factory passive(const std::shared_ptr<Timeline>& t, bool playing = true) {
    return [t, playing] {
        auto clip = std::make_shared<rt::MovieClip>(t);
        if (!playing) clip->stop();
        clip->setMouseEnabled(false);
        clip->setMouseChildren(false);
        return std::static_pointer_cast<rt::DisplayObject>(clip);
    };
}

// The bee itself, wings beating over four frames; origin at its middle, facing right.
std::shared_ptr<Timeline> beeBodyTimeline() {
    auto t = std::make_shared<Timeline>(4);
    auto wings = [](double lift) {
        return shape([lift](Graphics& g) {
            g.lineStyle(1.5, 0x9CC7E0);
            g.beginFill(color::white, 0.85);
            g.drawEllipse(-9, -15 - lift, 10, 12 + lift);
            g.drawEllipse(-2, -16 - lift, 10, 13 + lift);
            g.endFill();
            g.lineStyle();
        });
    };
    t->place("wingsUp", wings(4), 1, 2);
    t->place("wingsDown", wings(0), 3, 4);
    t->place("body", shape([](Graphics& g) {
                 g.lineStyle(2, beeBlack);
                 g.beginFill(color::sun);
                 g.drawEllipse(-13, -8, 24, 17);
                 g.endFill();
                 g.lineStyle();
                 g.beginFill(beeBlack);
                 g.drawRect(-6, -7, 3.5, 15);
                 g.drawRect(0, -8, 3.5, 16);
                 g.endFill();
                 // Stinger, a round head with a smile and antennae.
                 g.beginFill(beeBlack);
                 g.moveTo(-13, 0);
                 g.lineTo(-18, 2);
                 g.lineTo(-13, 3);
                 g.endFill();
                 g.lineStyle(2, beeBlack);
                 g.beginFill(color::sun);
                 g.drawCircle(13, -1, 6.5);
                 g.endFill();
                 g.moveTo(14, -7);
                 g.lineTo(17, -13);
                 g.moveTo(11, -7);
                 g.lineTo(10, -13);
                 g.lineStyle();
                 g.beginFill(beeBlack);
                 g.drawCircle(15, -2.5, 1.5);
                 g.drawCircle(17.2, -13.5, 1.6);
                 g.drawCircle(10, -13.8, 1.6);
                 g.endFill();
                 g.beginFill(color::pink);
                 g.drawCircle(16.5, 1.5, 1.6);
                 g.endFill();
             }),
             1, 4);
    return t;
}

// The bee buzzes round the icon frame on a wobbly loop, turning to face where it flies.
std::shared_ptr<Timeline> beeTimeline() {
    constexpr int frames = 90;
    auto t = std::make_shared<Timeline>(frames);
    auto body = beeBodyTimeline();
    const int bee = t->place("buzz", passive(body), 1, frames);
    for (int f = 1; f <= frames; ++f) {
        const double a = 2 * std::numbers::pi * (f - 1) / frames;
        const double x = TILE_CX + 100 * std::cos(a);
        const double y = TILE_CY - 6 + 78 * std::sin(a) + 6 * std::sin(3 * a);
        // Clockwise on screen: it flies right along the top and left along the bottom.
        t->key(bee, f, Placement{x, y, std::sin(a) > 0 ? -1.0 : 1.0, 1});
    }
    return t;
}

// Twinkling stars round the frame.
std::shared_ptr<Timeline> fxTimeline() {
    constexpr int frames = 30;
    auto t = std::make_shared<Timeline>(frames);
    const std::pair<double, double> spots[] = {{-96, 60}, {96, 52}, {-90, 176}, {92, 172}};
    for (int i = 0; i < 4; ++i) {
        const int s =
            t->place("star" + std::to_string(i),
                     shape([i](Graphics& g) { star(g, 0, 0, 7, 3, i % 2 ? color::sun : color::pink); }), 1, frames);
        for (int f = 1; f <= frames; ++f) {
            const double phase = 2 * std::numbers::pi * ((f - 1) / static_cast<double>(frames) + i * 0.25);
            Placement p{spots[i].first, spots[i].second};
            p.alpha = 0.35 + 0.65 * (0.5 + 0.5 * std::sin(phase));
            t->key(s, f, p);
        }
    }
    return t;
}

// A sparkle burst over a newly shown icon; it rests on its empty last frame.
constexpr int OSV_FRAMES = 13;
std::shared_ptr<Timeline> osvTimeline() {
    auto t = std::make_shared<Timeline>(OSV_FRAMES);
    const int glow = t->place("glow", shape([](Graphics& g) {
                                  g.lineStyle(6, color::white, 0.9);
                                  g.drawRoundRect(-70, -70, 140, 140, 36);
                                  g.lineStyle();
                                  for (int k = 0; k < 4; ++k) {
                                      const double a = std::numbers::pi / 2 * k + std::numbers::pi / 4;
                                      star(g, 62 * std::cos(a), 62 * std::sin(a), 10, 4, color::sun);
                                  }
                              }),
                              1, OSV_FRAMES - 1);
    for (int f = 1; f < OSV_FRAMES; ++f) {
        const double k = (f - 1) / static_cast<double>(OSV_FRAMES - 2);
        Placement p{ICON / 2, ICON / 2, 0.9 + 0.1 * k, 0.9 + 0.1 * k};
        p.alpha = 1 - k;
        t->key(glow, f, p);
    }
    return t;
}

std::shared_ptr<Timeline> icoContTimeline() {
    auto t = std::make_shared<Timeline>(1);
    auto osv = osvTimeline();
    t->place(
        "osv",
        [osv] {
            auto clip = std::make_shared<rt::MovieClip>(osv);
            clip->setMouseEnabled(false);
            clip->setMouseChildren(false);
            std::weak_ptr<rt::MovieClip> weak = clip;
            clip->addFrameScript(OSV_FRAMES, [weak] {
                if (auto c = weak.lock()) c->stop();
            });
            clip->gotoAndStop(OSV_FRAMES);
            return std::static_pointer_cast<rt::DisplayObject>(clip);
        },
        1, 1);
    return t;
}

std::shared_ptr<Timeline> carouselTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("card", shape(carouselCard), 1, 1);
    t->place("txtMG", label(170, 27, 17, color::white), 1, 1, Placement{-85, 6});
    auto ico = icoContTimeline();
    t->place(
        "icoCont",
        [ico] {
            auto clip = std::make_shared<rt::MovieClip>(ico);
            clip->stop();
            return std::static_pointer_cast<rt::DisplayObject>(clip);
        },
        1, 1, Placement{ICON_X, ICON_Y});
    t->place("txt", label(196, 26, 15, color::cocoa), 1, 1, Placement{-98, 197});
    t->place("btnLeft", buttonClip(arrowButtonTimeline(-1)), 1, 1, Placement{-114, TILE_CY});
    t->place("btnRight", buttonClip(arrowButtonTimeline(1)), 1, 1, Placement{114, TILE_CY});
    t->place("fx", passive(fxTimeline()), 1, 1);
    t->place("bee", passive(beeTimeline()), 1, 1);
    return t;
}

// The banner slot: a soft placeholder of the horizontal design size, hidden once the strip
// takes its place.
std::shared_ptr<Timeline> bannerHostTimeline() {
    auto t = std::make_shared<Timeline>(1);
    auto btn = std::make_shared<Timeline>(1);
    btn->place("slot", shape([](Graphics& g) {
                   // Exactly 780 x 300 with its rim.
                   panel(g, 2, 2, 776, 292, 40, color::peach, color::orange);
                   for (int i = 0; i < 5; ++i) paw(g, 150 + i * 120, 150, 16, color::cream, 0.8);
               }),
               1, 1);
    t->place("tavimo_btn", buttonClip(btn), 1, 1);
    return t;
}

}  // namespace

void registerBannerArt(rt::ArtLibrary& lib) {
    useTimeline(lib, "McTavimoBanner", carouselTimeline());
    useTimeline(lib, "TavimoBannerHost", bannerHostTimeline());
}

}  // namespace art

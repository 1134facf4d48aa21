// Art of the ad break: the loading cover over the app while an ad is awaited, and the cards and
// banner of the simulated ad network (a stand-in for the network's own ads, never a link).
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

// The full stage of the ad art, the same 1280 x 768 that the root clip's backdrop covers.
constexpr double W = 1280;
constexpr double H = 768;

// The cover's warm backdrop: it stays alone on screen while the ad is open.
void coverBackdrop(Graphics& g) {
    // The matrix turns the gradient a quarter, so it runs from top to bottom. A gradient's own
    // square is 1638.4 units wide, so its half, 819.2, times H / 1638.4 gives 384, exactly half
    // the height. Lilac starts at the top edge, pink lies near the middle and peach ends at the
    // bottom.
    g.beginGradientFill(rt::GradientType::Linear, {color::lilac, color::pink, color::peach}, {1, 1, 1}, {0, 130, 255},
                        rt::Matrix{0, H / 1638.4, -W / 1638.4, 0, W / 2, H / 2});
    g.drawRect(0, 0, W, H);
    g.endFill();
    // Each row holds x and y as fractions of the stage and a size factor. The first paw lands at
    // about (90, 92) with size 16 * 1.2 = 19.2.
    const double spots[][3] = {{0.07, 0.12, 1.2}, {0.2, 0.85, 1},   {0.86, 0.16, 1.1},
                               {0.93, 0.8, 1.3},  {0.5, 0.93, 0.8}, {0.35, 0.1, 0.8}};
    for (auto& s : spots) paw(g, s[0] * W, s[1] * H, 16 * s[2], color::white, 0.45);
}

// The bar of the cover: `bar` has its origin at its left end so scaleX fills it.
std::shared_ptr<Timeline> coverBarTimeline() {
    return fillingBarTimeline({560, 40, 8, color::orange, color::sun, 14, 6, 11, 0.45});
}

std::shared_ptr<Timeline> coverFriendsTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("friends", shape([](Graphics& g) {
                 // The panel is centred on the origin and its faces stay above y = 0. That leaves
                 // the lower half free for the text and the bar, which loadingTimeline lays over
                 // it.
                 panel(g, -330, -190, 660, 380, 48, color::cream, color::orange);
                 kittenFace(g, -70, -60, 58, color::orange, color::pink);
                 kittenFace(g, 60, -44, 40, 0xF4E1C6, color::pink);
                 heart(g, 150, -120, 30, color::rose);
                 heart(g, -170, -110, 22, color::pink);
                 star(g, 190, -40, 18, 8, color::sun);
                 star(g, -190, -20, 14, 6, color::sun);
             }),
             1, 1);
    return t;
}

std::shared_ptr<Timeline> loadingTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("bg", shape([](Graphics& g) { coverBackdrop(g); }), 1, 1);
    t->place("friends", clipFactory(coverFriendsTimeline(), "LoadingFriendsMc", true), 1, 1, Placement{W / 2, H / 2});
    t->place("loading", label(560, 56, 40, color::rose, "LOADING"), 1, 1, Placement{W / 2 - 280, H / 2 + 6});
    // The bar grows from its left end, so it is placed half of its 560 units left of the centre,
    // in line with the two labels of the same width.
    t->place("progress_bar", clipFactory(coverBarTimeline(), "LoadingBarMc", true), 1, 1, Placement{W / 2 - 280, H / 2 + 70});
    t->place("wait", label(560, 44, 30, color::plum, "Please wait"), 1, 1, Placement{W / 2 - 280, H / 2 + 124});
    return t;
}

// The network's test creative, drawn in our own style; frame 1 an interstitial, 2 a rewarded
// video, 3 the page a banner opens.
void adPicture(Graphics& g, double x, double y, double w, double h, bool video) {
    // All positions come from the given box, so one function serves the 940 x 380 card and the 180
    // x 60 banner. The gradient is turned as on the cover, here fitted to the box.
    g.beginGradientFill(rt::GradientType::Linear, {color::sky, 0xE4F6FF}, {1, 1}, {0, 255},
                        rt::Matrix{0, h / 1638.4, -w / 1638.4, 0, x + w / 2, y + h / 2});
    g.drawRoundRect(x, y, w, h, 36);
    g.endFill();
    g.beginFill(color::mint);
    g.moveTo(x, y + h * 0.7);
    g.curveTo(x + w * 0.25, y + h * 0.5, x + w * 0.5, y + h * 0.68);
    g.curveTo(x + w * 0.75, y + h * 0.86, x + w, y + h * 0.62);
    // The hill follows the rounded bottom corners of the sky. The 18 is half of the 36 given to
    // drawRoundRect, so change the two together or green will stick out past the corners.
    g.lineTo(x + w, y + h - 18);
    g.curveTo(x + w, y + h, x + w - 18, y + h);
    g.lineTo(x + 18, y + h);
    g.curveTo(x, y + h, x, y + h - 18);
    g.lineTo(x, y + h * 0.7);
    g.endFill();
    g.beginFill(color::sun);
    g.drawCircle(x + w * 0.82, y + h * 0.24, h * 0.12);
    g.endFill();
    balloon(g, x + w * 0.18, y + h * 0.3, h * 0.09, color::coral);
    balloon(g, x + w * 0.3, y + h * 0.22, h * 0.08, color::ocean);
    balloon(g, x + w * 0.62, y + h * 0.28, h * 0.085, color::lilac);
    // Cards and banners without video end here; the fills above are all closed by then. Only the
    // video gets the dark, half-clear disc with the play arrow.
    if (!video) return;
    g.beginFill(color::cocoa, 0.55);
    g.drawCircle(x + w / 2, y + h / 2, h * 0.16);
    g.endFill();
    g.beginFill(color::white);
    g.moveTo(x + w / 2 - h * 0.05, y + h / 2 - h * 0.08);
    g.lineTo(x + w / 2 + h * 0.08, y + h / 2);
    g.lineTo(x + w / 2 - h * 0.05, y + h / 2 + h * 0.08);
    g.lineTo(x + w / 2 - h * 0.05, y + h / 2 - h * 0.08);
    g.endFill();
}

// The parents' corner has a function of the same name; both sit in unnamed namespaces, so they do
// not clash.
std::shared_ptr<Timeline> closeButtonTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([](Graphics& g) {
                 raisedDisc(g, 0, 0, 32, {color::white, color::cocoa, 4, 4, color::cocoa, 0.3, 2});
                 closeCross(g, 12, 7, color::cocoa);
                 g.lineStyle();
             }),
             1, 1);
    return t;
}

std::shared_ptr<Timeline> testAdCardTimeline() {
    auto t = std::make_shared<Timeline>(3);
    // The card takes every press: nothing under it is reachable while it is open.
    t->place("bg", shape([](Graphics& g) {
                 g.beginFill(0x2E2340);
                 g.drawRect(0, 0, W, H);
                 g.endFill();
                 panel(g, 120, 70, 1040, 628, 40, color::white, color::lilac);
             }),
             1, 3);
    // Each picture exists on its own frame alone. Only frame 2 gets the play arrow; frames 1 and 3
    // draw the same scene and differ in their headline.
    for (int f = 1; f <= 3; ++f) {
        const bool video = f == 2;
        t->place("picture" + std::to_string(f),
                 shape([video](Graphics& g) { adPicture(g, 170, 150, 940, 380, video); }), f, f);
    }
    t->place("badge", shape([](Graphics& g) {
                 g.lineStyle(3, color::cocoa);
                 g.beginFill(color::sun);
                 // A corner size equal to the height rounds the ends fully into a pill. The label
                 // placed next has the same size and position, so its text sits on the badge; move
                 // both together.
                 g.drawRoundRect(0, 0, 150, 44, 44);
                 g.endFill();
                 g.lineStyle();
             }),
             1, 3, Placement{170, 92});
    t->place("badgeTxt", label(150, 44, 24, color::cocoa, "Test ad"), 1, 3, Placement{170, 92});
    // The three headlines share one place but not one frame, so going to a frame swaps the text
    // without setting it.
    t->place("headline", label(940, 60, 40, color::plum, "Test ad"), 1, 1, Placement{170, 548});
    t->place("headlineVideo", label(940, 60, 40, color::plum, "Test video ad"), 2, 2, Placement{170, 548});
    t->place("headlinePage", label(940, 60, 40, color::plum, "Test ad page"), 3, 3, Placement{170, 548});
    t->place("note", label(940, 40, 24, color::cocoa, "A simulated ad. Press the round button to go back."), 1, 3,
             Placement{170, 616});
    // The centre lies 36 units right of the panel's edge at 1160, so the button of radius 32
    // stands just outside it, and its right side at 1228 is still on the stage.
    t->place("closeBtn", clipFactory(closeButtonTimeline(), "TestAdCloseBtnMc", true, true), 1, 3, Placement{1196, 64});
    return t;
}

// A full-width banner, 80 units high; the presenter scales it to the network's banner size.
std::shared_ptr<Timeline> testAdBannerTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("bg", shape([](Graphics& g) {
                 g.beginFill(color::white);
                 g.drawRect(0, 0, W, 80);
                 g.endFill();
                 g.beginFill(color::lilac);
                 g.drawRect(0, 0, W, 4);
                 g.drawRect(0, 76, W, 4);
                 g.endFill();
                 // The strip is laid out left to right without overlap: the badge from 160 to 272,
                 // the picture from 300 to 480 and the text from 510. The picture keeps 10 units
                 // of space above and below.
                 adPicture(g, 300, 10, 180, 60, false);
                 g.lineStyle(2, color::cocoa);
                 g.beginFill(color::sun);
                 g.drawRoundRect(160, 22, 112, 36, 36);
                 g.endFill();
                 g.lineStyle();
             }),
             1, 1);
    t->place("badgeTxt", label(112, 36, 20, color::cocoa, "Test ad"), 1, 1, Placement{160, 22});
    t->place("txt", label(640, 50, 28, color::plum, "Test banner", rt::TextAlign::Left), 1, 1, Placement{510, 15});
    return t;
}

}  // namespace

// Registers only the three outer clips. The cover's friends and bar and the card's close button
// are made by the factories within those timelines.
void registerAdsArt(rt::ArtLibrary& lib) {
    useTimeline(lib, "Loading", loadingTimeline());
    useTimeline(lib, "TestAdCardMc", testAdCardTimeline());
    useTimeline(lib, "TestAdBannerMc", testAdBannerTimeline());
}

}  // namespace art

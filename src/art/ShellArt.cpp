// Art of the shell and menu: the root clip's backdrop, the preloader panel and the main menu.
#include <cmath>
#include <memory>

#include "art/Art.h"
#include "art/Draw.h"
#include "art/nursery/NurseryArt.h"

namespace art {
namespace {

using rt::Graphics;
using rt::Placement;
using rt::Timeline;

// The bar's track holds the fill `bar`, whose origin is its left end so scaleX fills it.
std::shared_ptr<Timeline> loadbarTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("track", shape([](Graphics& g) {
                 g.beginFill(color::cocoa, 0.25);
                 g.drawRoundRect(-6, -6, 412, 44, 44);
                 g.endFill();
                 g.beginFill(color::white);
                 g.drawRoundRect(0, 0, 400, 32, 32);
                 g.endFill();
             }),
             1, 1);
    t->place("bar", shape([](Graphics& g) {
                 g.beginGradientFill(rt::GradientType::Linear, {color::leaf, color::mint}, {1, 1}, {0, 255},
                                     rt::Matrix{0, 32 / 1638.4, -400 / 1638.4, 0, 200, 16});
                 g.drawRoundRect(0, 0, 400, 32, 32);
                 g.endFill();
                 g.beginFill(color::white, 0.4);
                 g.drawRoundRect(10, 5, 380, 9, 9);
                 g.endFill();
             }),
             1, 1);
    return t;
}

std::shared_ptr<Timeline> preloaderTimeline() {
    // Frame 1: the filling bar. Frame 2: waiting for consent.
    auto t = std::make_shared<Timeline>(2);
    t->place("panel", shape([](Graphics& g) { panel(g, -300, -150, 600, 300, 40, color::cream, color::orange); }), 1,
             2);
    t->place("kitten", shape([](Graphics& g) { kittenFace(g, 0, 0, 62, color::orange, color::pink); }), 1, 2,
             Placement{0, -72});
    auto bar = loadbarTimeline();
    int loadbar = t->place(
        "loadbar",
        [bar] {
            auto clip = std::make_shared<rt::MovieClip>(bar);
            clip->setArtClass("LoadbarMc");
            return std::static_pointer_cast<rt::DisplayObject>(clip);
        },
        1, 2, Placement{-200, 40});
    t->key(loadbar, 2, Placement{-200, 40, 1, 1, 0, 1, false});
    int percent = t->place("Loader_txt", label(120, 40, 26, color::cocoa, ""), 1, 2, Placement{-60, 80});
    t->key(percent, 2, Placement{-60, 80, 1, 1, 0, 1, false});
    int loading = t->place("loading", label(400, 44, 30, color::rose, "LOADING"), 1, 2, Placement{-200, -4});
    t->key(loading, 2, Placement{-200, -4, 1, 1, 0, 1, false});
    int wait =
        t->place("wait", label(440, 50, 32, color::plum, "Please wait"), 1, 2, Placement{-220, 20, 1, 1, 0, 1, false});
    t->key(wait, 2, Placement{-220, 20});
    int dots = t->place("dots", shape([](Graphics& g) {
                            paw(g, -60, 0, 11, color::orange);
                            paw(g, 0, -6, 11, color::coral);
                            paw(g, 60, 0, 11, color::orange);
                        }),
                        2, 2, Placement{0, 100});
    (void)dots;
    return t;
}

std::shared_ptr<Timeline> appRootTimeline() {
    auto t = std::make_shared<Timeline>(2);
    t->place("backdrop", shape([](Graphics& g) {
                 nurseryWall(g, 1280, 768);
                 scatteredPaws(g, 1280, 768);
             }),
             1, 2);
    auto pre = preloaderTimeline();
    t->place(
        "bar_content",
        [pre] {
            auto clip = std::make_shared<rt::MovieClip>(pre);
            clip->setArtClass("PreloaderPanelMc");
            clip->stop();
            return std::static_pointer_cast<rt::DisplayObject>(clip);
        },
        1, 1, Placement{640, 400});
    return t;
}

// A four-frame round switch: 1 on, 2 on hovered, 3 off, 4 off hovered.
std::shared_ptr<Timeline> switchTimeline(bool music) {
    auto t = std::make_shared<Timeline>(4);
    for (int f = 1; f <= 4; ++f) {
        bool on = f <= 2, hover = f % 2 == 0;
        t->place("face" + std::to_string(f), shape([on, hover, music](Graphics& g) {
                     std::uint32_t fill =
                         on ? (hover ? color::mint : color::leaf) : (hover ? color::pink : color::coral);
                     g.lineStyle(3, color::cocoa);
                     g.beginFill(fill);
                     g.drawCircle(0, 0, 26);
                     g.endFill();
                     g.lineStyle();
                     g.beginFill(color::white);
                     if (music) {
                         g.drawEllipse(-12, 4, 12, 9);
                         g.drawEllipse(4, 0, 12, 9);
                         g.drawRect(-2, -14, 3, 22);
                         g.drawRect(14, -18, 3, 22);
                         g.drawRect(-2, -16, 19, 5);
                     } else {
                         g.moveTo(-14, -6);
                         g.lineTo(-4, -6);
                         g.lineTo(6, -15);
                         g.lineTo(6, 15);
                         g.lineTo(-4, 6);
                         g.lineTo(-14, 6);
                         g.lineTo(-14, -6);
                     }
                     g.endFill();
                     if (!on) {
                         g.lineStyle(5, color::rose);
                         g.moveTo(-17, -17);
                         g.lineTo(17, 17);
                         g.lineStyle();
                     }
                 }),
                 f, f);
    }
    return t;
}

std::shared_ptr<Timeline> playButtonTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([](Graphics& g) {
                 panel(g, -110, -36, 220, 72, 36, color::leaf, 0x3C9A58);
                 g.beginFill(color::white);
                 g.moveTo(-82, -16);
                 g.lineTo(-56, 0);
                 g.lineTo(-82, 16);
                 g.lineTo(-82, -16);
                 g.endFill();
             }),
             1, 1);
    t->place("txt", label(150, 50, 30, color::white, "PLAY"), 1, 1, Placement{-50, -25});
    return t;
}

std::shared_ptr<Timeline> mainMenuTimeline() {
    // Design space 800 x 480.
    auto t = std::make_shared<Timeline>(1);
    t->place("bg", shape([](Graphics& g) {
                 nurseryWall(g, 800, 480);
                 scatteredPaws(g, 800, 480);
                 // Mother cat with her kittens on the rug.
                 kittenFace(g, 400, 330, 70, color::orange, color::pink);
                 kittenFace(g, 300, 385, 34, 0xF4E1C6, color::pink);
                 kittenFace(g, 500, 385, 34, 0x8C8C9A, color::pink);
             }),
             1, 1);
    t->place("txtTitle", label(600, 90, 64, color::rose, "Purrwick"), 1, 1, Placement{100, 40});
    auto play = playButtonTimeline();
    t->place(
        "plyBtn",
        [play] {
            auto clip = std::make_shared<rt::MovieClip>(play);
            clip->setArtClass("PlayBtnMc");
            clip->setButtonMode(true);
            clip->setMouseChildren(false);
            return std::static_pointer_cast<rt::DisplayObject>(clip);
        },
        1, 1, Placement{400, 190});
    for (bool music : {true, false}) {
        auto sw = switchTimeline(music);
        t->place(
            music ? "btnMus" : "btnSfx",
            [sw, music] {
                auto clip = std::make_shared<rt::MovieClip>(sw);
                clip->setArtClass(music ? "BtnMusMc" : "BtnSfxMc");
                clip->stop();
                clip->setButtonMode(true);
                clip->setMouseChildren(false);
                return std::static_pointer_cast<rt::DisplayObject>(clip);
            },
            1, 1, Placement{music ? 700.0 : 760.0, 40});
    }
    return t;
}

}  // namespace

void registerShellArt(rt::ArtLibrary& lib) {
    useTimeline(lib, "AppRootMc", appRootTimeline(), false);
    useTimeline(lib, "PreloaderPanelMc", preloaderTimeline());
    useTimeline(lib, "MainMenuMc", mainMenuTimeline());
    useTimeline(lib, "PlayBtnMc", playButtonTimeline());
    useTimeline(lib, "BtnMusMc", switchTimeline(true));
    useTimeline(lib, "BtnSfxMc", switchTimeline(false));
}

}  // namespace art

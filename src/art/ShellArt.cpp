// Art of the application shell: the root clip's backdrop and the preloader panel.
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

}  // namespace

void registerShellArt(rt::ArtLibrary& lib) {
    useTimeline(lib, "AppRootMc", appRootTimeline(), false);
    useTimeline(lib, "PreloaderPanelMc", preloaderTimeline());
}

}  // namespace art

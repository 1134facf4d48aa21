// Art of the shell and menu: the root clip's backdrop, the preloader panel and the main menu.
#include <cmath>
#include <memory>

#include "art/Art.h"
#include "art/Draw.h"
#include "art/Family.h"
#include "art/nursery/NurseryArt.h"

namespace art {
namespace {

using rt::Graphics;
using rt::Placement;
using rt::Timeline;

// The menu's ambient loops hold each pose for a few ticks: a waiting menu then composes a few
// frames a second instead of thirty. Slow glows and hops hold four ticks (7.5 poses a second);
// the rolling yarn ball travels farther per tick and holds two, so it still rolls smoothly.
constexpr int AMBIENT_HOLD = 4;
constexpr int ROLL_HOLD = 4;
// Maps a frame to the first frame of its group, so every tick in a group gets the same pose.
// Frames count from 1, hence the shift down and back up. With a hold of 4, frames 1 to 4 give 1, 5
// to 8 give 5, and 36 gives 33. The division must stay a whole-number one, and hold must not be 0.
int ambientPose(int f, int hold = AMBIENT_HOLD) { return (f - 1) / hold * hold + 1; }

// The bar's track holds the fill `bar`, whose origin is its left end so scaleX fills it.
std::shared_ptr<Timeline> loadbarTimeline() {
    return fillingBarTimeline({400, 32, 6, color::leaf, color::mint, 10, 5, 9, 0.4});
}

std::shared_ptr<Timeline> preloaderTimeline() {
    // Frame 1: the filling bar. Frame 2: waiting for consent.
    auto t = std::make_shared<Timeline>(2);
    t->place("panel", shape([](Graphics& g) { panel(g, -300, -150, 600, 300, 40, color::cream, color::orange); }), 1,
             2);
    t->place("kitten", shape([](Graphics& g) { kittenFace(g, 0, 0, 62, color::orange, color::pink); }), 1, 2,
             Placement{0, -72});
    // Built once and captured by the factory below: each call makes a new MovieClip, but they all
    // share this one timeline.
    auto bar = loadbarTimeline();
    int loadbar = t->place(
        "loadbar",
        [bar] {
            auto clip = std::make_shared<rt::MovieClip>(bar);
            clip->setArtClass("LoadbarMc");
            return std::static_pointer_cast<rt::DisplayObject>(clip);
        },
        1, 2, Placement{-200, 40});
    // On frame 2 the bar is hidden rather than removed, as its span still covers both frames. A
    // key carries a whole placement, so the position has to be repeated; leaving it out would move
    // the bar to the origin. The percentage and the loading text follow the same pattern.
    t->key(loadbar, 2, Placement{-200, 40, 1, 1, 0, 1, false});
    int percent = t->place("Loader_txt", label(120, 40, 26, color::cocoa, ""), 1, 2, Placement{-60, 80});
    t->key(percent, 2, Placement{-60, 80, 1, 1, 0, 1, false});
    int loading = t->place("loading", label(400, 44, 30, color::rose, "LOADING"), 1, 2, Placement{-200, -4});
    t->key(loading, 2, Placement{-200, -4, 1, 1, 0, 1, false});
    // The reverse of the loading text: placed hidden for frame 1, then shown by the key on frame
    // 2.
    int wait =
        t->place("wait", label(440, 50, 32, color::plum, "Please wait"), 1, 2, Placement{-220, 20, 1, 1, 0, 1, false});
    t->key(wait, 2, Placement{-220, 20});
    // These paws are placed on frame 2 alone, so they need no hiding key.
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
    // The backdrop spans both frames while the preloader exists only on frame 1, so moving to
    // frame 2 takes the panel away and leaves the wall.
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
            // The panel's two frames are states, not an animation. Without this stop the clip
            // would run on from the loading frame into the waiting one by itself.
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
        // The frame number holds two flags: the first pair is on, and even frames are hovered.
        // Frame 3 thus gives off and not hovered, frame 4 off and hovered.
        bool on = f <= 2, hover = f % 2 == 0;
        t->place("face" + std::to_string(f), shape([on, hover, music](Graphics& g) {
                     std::uint32_t fill =
                         on ? (hover ? color::mint : color::leaf) : (hover ? color::pink : color::coral);
                     // Hovering enlarges the drawn disc from 26 to 29, while the picture on it
                     // keeps its size.
                     double r = hover ? 29 : 26;
                     raisedDisc(g, 0, 0, r, {fill, color::cocoa, 3, 4});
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
                     // The off faces also get a slash, so the state does not rest on colour alone.
                     // It is drawn last to lie over the picture.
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

// A soft ring that keeps glowing around the Play button, inviting a tap. Only its transparency
// changes, so the menu never draws the ring again while it waits.
std::shared_ptr<Timeline> playPulseTimeline() {
    constexpr int frames = 36;
    auto t = std::make_shared<Timeline>(frames);
    int ring = t->place("ring", shape([](Graphics& g) {
                            g.beginFill(color::sun, 0.55);
                            // At the scale of 1.1 set below, the ring reaches 138.6 to each side
                            // and 50.6 up and down. The button's face reaches 120 and 42, so a rim
                            // of about 19 and 9 units shows around it.
                            g.drawRoundRect(-126, -46, 252, 92, 92);
                            g.endFill();
                        }),
                        1, frames);
    animate(*t, ring, 1, frames, [](int f) {
        // One cosine wave takes the transparency from 0 up to nearly 1 and back. Pose 1 gives p =
        // 0 and alpha 0, pose 17 gives about 0.98, and the last pose, 33, about 0.07, so the step
        // back to frame 1 is hardly seen.
        double p = progress(ambientPose(f), 1, frames);
        return Placement{0, 0, 1.1, 1.1, 0, 0.5 - 0.5 * std::cos(p * 2 * M_PI)};
    });
    return t;
}

std::shared_ptr<Timeline> playButtonTimeline() {
    auto t = std::make_shared<Timeline>(1);
    // Placed before the face so that the glow lies behind it and only its rim shows.
    t->place("pulse", clipFactory(playPulseTimeline(), "PlayPulseMc", false), 1, 1);
    t->place("face", shape([](Graphics& g) {
                 panel(g, -120, -42, 240, 84, 42, color::leaf, 0x3C9A58);
                 g.lineStyle(3, 0x3C9A58);
                 g.beginFill(color::white);
                 g.drawCircle(-78, 0, 26);
                 g.endFill();
                 g.lineStyle();
                 g.beginFill(color::leaf);
                 // The triangle's corners average to x = -78, the centre of the white circle,
                 // which makes the arrow look centred although its box is not.
                 g.moveTo(-86, -14);
                 g.lineTo(-62, 0);
                 g.lineTo(-86, 14);
                 g.lineTo(-86, -14);
                 g.endFill();
                 paw(g, 96, -30, 7, color::white, 0.8);
             }),
             1, 1);
    t->place("txt", label(150, 56, 34, color::white), 1, 1, Placement{-42, -28});
    return t;
}

// The title picture: a mother cat on her cushion, kittens bobbing around her, hearts rising.
// Everything moves by whole steps of position and transparency, never by scale or rotation, so
// the cached pictures serve every frame of the loop and the waiting menu stays cheap; each pose
// is held for a few ticks.
std::shared_ptr<Timeline> familyTimeline() {
    // The loop length must stay a whole multiple of the motions' periods: the hop repeats within
    // 30 ticks, and the yarn and the hearts take all 60. Otherwise the pictures would jump when
    // the clip starts over.
    constexpr int frames = 60;
    auto t = std::make_shared<Timeline>(frames);
    t->place("cushion", shape([](Graphics& g) { cushion(g, 480, 400, 360, 90, color::lilac); }), 1, frames);
    t->place("mom", shape([](Graphics& g) { motherPet(g, 0, 0, 118, Kind::Cat, color::orange); }), 1, frames,
             Placement{500, 372});
    struct Baby {
        double x, y, r;
        std::uint32_t fur;
        int phase;
    };
    // (x, y) is the resting place and phase shifts the hop in ticks. Taking the absolute value of
    // the sine folds its 30 ticks into hops of 15, so kittens whose phases differ by a multiple of
    // 15 move in step.
    const Baby babies[] = {{345, 380, 30, 0xF4E1C6, 0},
                           {565, 395, 25, 0x8C8C9A, 20},
                           {655, 378, 30, color::orange, 40},
                           {730, 404, 22, 0xFFFFFF, 10}};
    int n = 0;
    for (const auto& b : babies) {
        int i = t->place("kitten" + std::to_string(++n),
                         shape([b](Graphics& g) { babyPet(g, 0, 0, b.r, Kind::Cat, b.fur); }), 1, frames,
                         Placement{b.x, b.y});
        animate(*t, i, 1, frames, [b](int f) {
            // For the first kitten on frame 8 the pose is 5, the sine of 60 degrees is 0.87, and
            // 12 * 0.87 rounds to 10, so y goes from 380 to 370. The absolute value keeps a kitten
            // from sinking below its resting place.
            double hop = std::abs(std::sin((ambientPose(f) + b.phase) * 2 * M_PI / 30));
            return Placement{b.x, b.y - std::round(12 * hop)};
        });
    }
    // A ball of yarn rolling to and fro at the kittens' side.
    int yarn = t->place("yarn", shape([](Graphics& g) {
                            g.lineStyle(3, color::cocoa);
                            g.beginFill(color::sky);
                            g.drawCircle(0, 0, 30);
                            g.endFill();
                            g.lineStyle(2.5, color::ocean);
                            for (int k = -2; k <= 2; ++k) {
                                g.moveTo(-26, k * 9.0);
                                g.curveTo(0, k * 9.0 - 14, 26, k * 9.0);
                            }
                            g.moveTo(24, 18);
                            g.curveTo(52, 34, 70, 28);
                            g.lineStyle();
                        }),
                        1, frames, Placement{200, 392});
    animate(*t, yarn, 1, frames, [](int f) {
        // One full sine over the 60 frames carries the ball to both sides of x = 200. On frame 45
        // the sine is -1 and x is 160. Rounding keeps it on whole units.
        double swing = std::sin(ambientPose(f, ROLL_HOLD) * 2 * M_PI / frames);
        return Placement{200 + std::round(40 * swing), 392};
    });
    for (int h = 0; h < 3; ++h) {
        int i = t->place("heart" + std::to_string(h + 1),
                         shape([h](Graphics& g) { heart(g, 0, 0, 22 - h * 4, h == 1 ? color::rose : color::pink); }), 1,
                         frames);
        animate(*t, i, 1, frames, [h](int f) {
            // Each heart runs the same rise a third of the loop apart, and fmod wraps it back to
            // the start. For h = 2 at pose 41 the sum is 40 / 60 + 2 / 3 = 1.33, which wraps to
            // 0.33.
            double p = std::fmod((ambientPose(f) - 1) / double(frames) + h / 3.0, 1.0);
            double x = 430 + h * 40 + 10 * std::sin(p * 2 * M_PI * 2);
            // Rises from y = 300 towards 210. The heart is fully visible until p = 0.8, then
            // fades: at 0.9 the alpha is 0.5. The factor 5 makes the fade start at exactly 1.
            return Placement{x, 300 - 90 * p, 1, 1, 0, p < 0.8 ? 1.0 : (1 - p) * 5};
        });
    }
    return t;
}

std::shared_ptr<Timeline> titleRibbonTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("ribbon", shape([](Graphics& g) {
                 g.beginFill(0xE5577F);
                 // The tails mirror each other: matching x values add up to 800. Each outline is
                 // left open at its inner end, where the fill closes it, and the panel drawn
                 // afterwards covers that edge.
                 g.moveTo(70, 40);
                 g.lineTo(20, 40);
                 g.lineTo(45, 70);
                 g.lineTo(20, 100);
                 g.lineTo(90, 100);
                 g.moveTo(730, 40);
                 g.lineTo(780, 40);
                 g.lineTo(755, 70);
                 g.lineTo(780, 100);
                 g.lineTo(710, 100);
                 g.endFill();
                 panel(g, 70, 18, 660, 96, 44, color::cream, color::rose);
                 for (int i = 0; i < 5; ++i) star(g, 120 + i * 140, 30, 7, 3, color::sun);
             }),
             1, 1);
    return t;
}

std::shared_ptr<Timeline> mainMenuTimeline() {
    // Design space 800 x 480.
    auto t = std::make_shared<Timeline>(1);
    t->place("bg", shape([](Graphics& g) {
                 nurseryWall(g, 800, 480);
                 scatteredPaws(g, 800, 480);
             }),
             1, 1);
    // Turns off the mouse for a clip and its children, so the ribbon and the family are mere
    // pictures and cannot take presses meant for the buttons.
    auto still = [](std::shared_ptr<rt::MovieClip> c) {
        c->setMouseEnabled(false);
        c->setMouseChildren(false);
        return std::static_pointer_cast<rt::DisplayObject>(c);
    };
    auto ribbon = titleRibbonTimeline();
    t->place(
        "titleRibbon", [ribbon, still] { return still(clipOf(ribbon, "TitleRibbonMc", true)); }, 1, 1);
    auto family = familyTimeline();
    t->place(
        "family", [family, still] { return still(clipOf(family, "MenuFamilyMc", false)); }, 1, 1);
    // The 600-wide field starts at 100 and is therefore centred in the 800-wide design; its
    // height, 24 to 110, stays inside the ribbon's panel, 18 to 114.
    t->place("txtTitle", label(600, 86, 58, color::rose), 1, 1, Placement{100, 24});
    t->place("plyBtn", clipFactory(playButtonTimeline(), "PlayBtnMc", true, true), 1, 1, Placement{400, 190});
    // The switches' centres are 65 apart. Even with both hovered, at a radius of 29, the discs
    // stay 7 units clear of each other.
    for (bool music : {true, false})
        t->place(music ? "btnMus" : "btnSfx",
                 clipFactory(switchTimeline(music), music ? "BtnMusMc" : "BtnSfxMc", true, true), 1, 1,
                 Placement{music ? 690.0 : 755.0, 160});
    // The consent settings button lives in this holder.
    t->place("privacyTxtMc", clipFactory(std::make_shared<Timeline>(1), "PrivacyTxtMc", true), 1, 1,
             Placement{40, 150});
    return t;
}

}  // namespace

// Declared by hand, so it must match the definition in ParentsCornerArt.cpp; a differing signature
// would only show up when linking.
void registerParentsCornerArt(rt::ArtLibrary& lib);

// Several timelines built here are also built inside a parent: the preloader within the root, the
// play button, switches, family and ribbon within the menu. These are separate objects under the
// same class name, so change the shared builder function, not one of its uses.
void registerShellArt(rt::ArtLibrary& lib) {
    registerParentsCornerArt(lib);
    useTimeline(lib, "AppRootMc", appRootTimeline(), false);
    useTimeline(lib, "PreloaderPanelMc", preloaderTimeline());
    useTimeline(lib, "MainMenuMc", mainMenuTimeline());
    useTimeline(lib, "PlayBtnMc", playButtonTimeline());
    useTimeline(lib, "PlayPulseMc", playPulseTimeline(), false);
    useTimeline(lib, "MenuFamilyMc", familyTimeline(), false);
    useTimeline(lib, "TitleRibbonMc", titleRibbonTimeline());
    useTimeline(lib, "BtnMusMc", switchTimeline(true));
    useTimeline(lib, "BtnSfxMc", switchTimeline(false));
}

}  // namespace art

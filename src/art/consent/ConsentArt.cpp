// Art of the consent popups: the cover, the age pads, the year wheel, the parents' task, the
// privacy view, the settings button and the cookie bar. Calm, warm and easy for parents to read.
#include <cmath>
#include <memory>
#include <string>

#include "art/Art.h"
#include "art/Draw.h"

namespace art {
namespace {

using rt::Graphics;
using rt::Placement;
using rt::Timeline;

// "b" and a number: the buttons of the pads and the task are named so.
std::string buttonName(int n) {
    // The count-and-character constructor gives the one-letter string, and the number follows in
    // plain decimal without padding, so 1 becomes b1 and 18 becomes b18. The back key of the age
    // pads is placed as "bb", which no number can produce, so the two kinds of name never clash.
    std::string name(1, 'b');
    name += std::to_string(n);
    return name;
}

constexpr std::uint32_t ink = 0x4A3428;    // readable dark brown for texts
constexpr std::uint32_t honey = 0xFFD27A;  // key faces
constexpr std::uint32_t honeyRim = 0xE39A3B;
constexpr std::uint32_t display = 0x4B3A63;  // the age window; light digits show on it

// A round-cornered key with a centred label `txt`; origin at its centre.
rt::Timeline::Factory key(double w, double h, double size, std::uint32_t fill, std::uint32_t rim,
                          std::uint32_t text = ink, std::string caption = "") {
    // One frame with two children: the face first and the label over it. The label must keep the
    // name `txt`, and it starts empty unless a caption is passed in.
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([=](Graphics& g) { panel(g, -w / 2, -h / 2, w, h, std::min(w, h) * 0.3, fill, rim); }), 1,
             1);
    // The label box is 8 narrower than the key and 14 taller than the letters, then lifted by 2
    // from the exact middle. For a 96 by 72 key with size 38 that gives an 88 by 52 box at (-44,
    // -28).
    t->place("txt", label(w - 8, size + 14, size, text, std::move(caption)), 1, 1,
             Placement{-(w - 8) / 2, -(size + 14) / 2 - 2});
    return clipFactory(t, "PopupKeyMc", true);
}

// A text field with a box, for fields the code writes.
rt::Timeline::Factory field(double w, double h, double size, std::uint32_t colour,
                            rt::TextAlign align = rt::TextAlign::Center) {
    // Same as a label with an empty caption; the box is fixed by w and h, and the alignment is
    // centred unless the caller asks otherwise.
    return label(w, h, size, colour, "", align);
}

std::shared_ptr<Timeline> coverTimeline() {
    auto t = std::make_shared<Timeline>(1);
    // The shade reaches 2560 to each side and 1536 up and down from the origin, four times a 1280
    // by 768 stage in both directions, so it still covers the view when the stage is shown with
    // wide margins.
    t->place("shade", shape([](Graphics& g) {
                 g.beginFill(0x3B2B4F, 0.62);
                 g.drawRect(-2560, -1536, 5120, 3072);
                 g.endFill();
             }),
             1, 1);
    t->place("paws", shape([](Graphics& g) {
                 const double spots[][2] = {{-560, -300}, {520, -320}, {-590, 290}, {560, 300}, {-20, -350}};
                 for (auto& s : spots) paw(g, s[0], s[1], 16, color::white, 0.16);
             }),
             1, 1);
    return t;
}

// Popup art has its origin at the top left, as descriptions place it.
std::shared_ptr<Timeline> agePadTimeline(bool grid) {
    auto t = std::make_shared<Timeline>(1);
    // The two pads share the panel, window and age field but not their size. Whatever hangs on the
    // middle goes through `cx`, so a new width moves the window, its text and the back key
    // together, while the grid's columns start from a fixed 95.
    const double w = grid ? 840 : 600, h = grid ? 380 : 420;
    const double cx = w / 2;
    t->place("panel", shape([=](Graphics& g) {
                 panel(g, 0, 0, w, h, 36, color::cream, color::orange);
                 paw(g, 40, 40, 10, color::peach);
                 paw(g, w - 40, 40, 10, color::peach);
             }),
             1, 1);
    t->place("window", shape([=](Graphics& g) {
                 g.lineStyle(4, 0x2E2440);
                 g.beginFill(display);
                 g.drawRoundRect(cx - 110, 18, 220, 70, 30);
                 g.endFill();
             }),
             1, 1);
    // Placed after the window so the digits lie on it. The box is centred on `cx` like the window
    // and runs from y 22 to 84, inside the window's 18 to 88.
    t->place("txt_age", field(200, 62, 46, 0xCBCBCB), 1, 1, Placement{cx - 100, 22});
    if (!grid) {
        // 1 2 3 / 4 5 6 / 7 8 9 / 0 and back, beside the window's column.
        for (int d = 1; d <= 9; ++d) {
            // Counting from zero lets remainder and quotient by 3 give column and row. Digit 5 has
            // i = 4, so it lands in the middle column at x = 300, y = 222; digit 9 has i = 8 and
            // lands at 410, 304.
            const int i = d - 1;
            const double x = cx - 110 + (i % 3) * 110, y = 140 + (i / 3) * 82;
            t->place(buttonName(d), key(96, 72, 38, honey, honeyRim), 1, 1, Placement{x, y});
        }
        // Zero and back stand at y = 304, level with 7 8 9, one column further out on either side.
        // With keys 96 wide and 110 apart, a gap of 14 stays between neighbours.
        t->place("b0", key(96, 72, 38, honey, honeyRim), 1, 1, Placement{cx - 220, 304});
        t->place("bb", key(96, 72, 38, color::pink, color::rose), 1, 1, Placement{cx + 220, 304});
    } else {
        // Ages 1 to 17 and 18+: b18 (1) to b1 (18+), six a row.
        for (int n = 18; n >= 1; --n) {
            // The names run down while the ages run up: the key at position i stands for age i +
            // 1. b18 is at (95, 140), b12 opens the second row at (95, 220), and b1 closes the
            // third at (745, 300). Code that reads a press has to turn the number round as 19 - n,
            // with b1 meaning 18 or more.
            const int i = 18 - n;
            const double x = 95 + (i % 6) * 130, y = 140 + (i / 6) * 80;
            const bool adult = n == 1;
            t->place(buttonName(n), key(112, 68, 34, adult ? color::mint : honey, adult ? color::leaf : honeyRim), 1, 1,
                     Placement{x, y});
        }
        // Here the back key sits beside the age window, at y = 53, which is the window's own
        // middle (18 plus half of 70), because the three rows of six leave no free cell.
        t->place("bb", key(96, 64, 34, color::pink, color::rose), 1, 1, Placement{cx + 190, 53});
    }
    return t;
}

std::shared_ptr<Timeline> arrowTimeline(bool up) {
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([up](Graphics& g) {
                 panel(g, -70, -30, 140, 60, 26, color::sky, color::ocean);
                 g.beginFill(color::white);
                 // The sign mirrors the triangle about the middle line: up has its base at y = 10
                 // and its tip at -16, down has the base at -10 and the tip at 16. The key face
                 // behind it is the same for both.
                 const double d = up ? 1 : -1;
                 g.moveTo(-26, 10 * d);
                 g.lineTo(26, 10 * d);
                 g.lineTo(0, -16 * d);
                 g.lineTo(-26, 10 * d);
                 g.endFill();
             }),
             1, 1);
    return t;
}

std::shared_ptr<Timeline> scrollTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("panel", shape([](Graphics& g) {
                 panel(g, 0, 0, 300, 400, 36, color::cream, color::orange);
                 g.beginFill(display);
                 g.drawRoundRect(32, 90, 236, 220, 30);
                 g.endFill();
                 // The chosen year sits in a highlighted band.
                 g.beginFill(color::sun, 0.35);
                 // The band covers y 170 to 230, so its middle is 200, the middle of both the
                 // window (90 to 310) and the panel. Moving the window or the text without the
                 // band would mark the wrong row.
                 g.drawRoundRect(38, 170, 224, 60, 20);
                 g.endFill();
             }),
             1, 1);
    t->place("txt", field(220, 210, 40, 0xF3EAFF), 1, 1, Placement{40, 106});
    // Both arrows are 60 high about their own centres: this one fills y 18 to 78 and the lower one
    // 322 to 382, which keeps them clear of the window between them.
    t->place("btnUp", clipFactory(arrowTimeline(true), "McScrollArrowMc", true), 1, 1, Placement{150, 48});
    t->place("btnDown", clipFactory(arrowTimeline(false), "McScrollArrowMc", true), 1, 1, Placement{150, 352});
    return t;
}

std::shared_ptr<Timeline> parentsTaskTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("panel", shape([](Graphics& g) {
                 panel(g, 0, 0, 660, 400, 40, color::cream, color::ocean);
                 star(g, 40, 40, 16, 7, color::sun);
                 star(g, 620, 40, 16, 7, color::sun);
             }),
             1, 1);
    t->place("txt_X", field(600, 56, 40, ink), 1, 1, Placement{30, 112});
    t->place("txt_task", field(600, 70, 54, ink), 1, 1, Placement{30, 77});
    // This line stands on the clip's single frame with the rest of the task, so nothing in the art
    // itself hides it; showing it only after a wrong answer is up to whoever uses the clip.
    t->place("txt_wrong", label(600, 44, 30, 0xD2453A, "Not quite - please try again"), 1, 1, Placement{30, 348});
    for (int n = 0; n < 6; ++n) {
        // Three answers a row, named from b0 to b5, so counting starts at zero here. n = 0 is
        // centred at (130, 210) and n = 5 at (530, 294); the lower row ends at y = 329, just above
        // the line at 348.
        const double x = 130 + (n % 3) * 200, y = 210 + (n / 3) * 84;
        t->place(buttonName(n), key(170, 70, 38, honey, honeyRim), 1, 1, Placement{x, y});
    }
    return t;
}

std::shared_ptr<Timeline> privacyViewTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("bg", shape([](Graphics& g) {
                 g.beginFill(color::cream);
                 g.drawRect(-640, -384, 1280, 768);
                 g.endFill();
                 g.beginFill(color::white);
                 g.drawRoundRect(-590, -360, 1160, 740, 40);
                 g.endFill();
             }),
             1, 1);
    t->place("txt", field(1080, 100, 28, ink, rt::TextAlign::Left), 1, 1, Placement{-560, -340});
    // The header comes after the text, so a text moved upwards slips beneath this strip instead of
    // running over it. The strip ends at y = -350 and the text starts at -340.
    t->place("header", shape([](Graphics& g) {
                 g.beginFill(color::peach);
                 g.drawRect(-640, -384, 1280, 34);
                 g.endFill();
                 for (int i = 0; i < 9; ++i) paw(g, -560 + i * 140, -368, 6, color::white, 0.8);
             }),
             1, 1);
    t->place("track", shape([](Graphics& g) {
                 g.beginFill(color::peach, 0.6);
                 g.drawRoundRect(596, -290, 16, 620, 16);
                 g.endFill();
             }),
             1, 1);
    // The handle is drawn around its own y = 0 and already at the track's x, so moving it means
    // changing y alone. At -260 its top meets the top of the track at -290; its bottom would meet
    // the track's end, 330, at y = 300.
    t->place("scroll", shape([](Graphics& g) {
                 g.lineStyle(3, color::orange);
                 g.beginFill(color::sun);
                 g.drawRoundRect(590, -30, 28, 60, 28);
                 g.endFill();
             }),
             1, 1, Placement{0, -260});
    auto close = std::make_shared<Timeline>(1);
    close->place("face", shape([](Graphics& g) {
                     g.lineStyle(4, color::rose);
                     g.beginFill(color::pink);
                     g.drawCircle(0, 0, 34);
                     g.endFill();
                     closeCross(g, 13, 8, color::white);
                 }),
                 1, 1);
    t->place("btnClose", clipFactory(close, "BtnCloseMc", true), 1, 1, Placement{590, -330});
    return t;
}

// The privacy button: a shield with a heart. The consent button: a toggle with a check.
std::shared_ptr<Timeline> mainButtonTimeline(bool consent) {
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([consent](Graphics& g) {
                 g.lineStyle(5, consent ? color::leaf : color::ocean);
                 g.beginFill(consent ? color::mint : color::sky);
                 g.drawCircle(0, 0, 44);
                 g.endFill();
                 // Ends the outline of the round face; without it the white shield or toggle below
                 // would get the same thick rim.
                 g.lineStyle();
                 if (!consent) {
                     g.beginFill(color::white);
                     g.moveTo(-22, -22);
                     g.lineTo(22, -22);
                     g.lineTo(22, 2);
                     g.curveTo(20, 20, 0, 28);
                     g.curveTo(-20, 20, -22, 2);
                     g.lineTo(-22, -22);
                     g.endFill();
                     heart(g, 0, -2, 22, color::rose);
                 } else {
                     g.beginFill(color::white);
                     g.drawRoundRect(-26, -14, 52, 28, 28);
                     g.endFill();
                     g.beginFill(color::leaf);
                     g.drawCircle(12, 0, 11);
                     g.endFill();
                     // The fill is closed by now, so the check is a bare stroke in the left part
                     // of the toggle, with the knob on the right.
                     g.lineStyle(5, color::leaf);
                     g.moveTo(-20, 0);
                     g.lineTo(-13, 7);
                     g.lineTo(-3, -7);
                 }
             }),
             1, 1);
    return t;
}

std::shared_ptr<Timeline> configTimeline() {
    // Menu frames: per quadrant, without and with the consent button beside the privacy one.
    auto menu = std::make_shared<Timeline>(8);
    // A slot is a clip that draws nothing: its one child is an empty shape. A new clip is built on
    // each call, so the two slots never share an instance.
    auto slot = [] {
        auto clip = std::make_shared<rt::MovieClip>();
        clip->setArtClass("BtnSlotMc");
        clip->addChild(std::make_shared<rt::Shape>());
        return std::static_pointer_cast<rt::DisplayObject>(clip);
    };
    int prv = menu->place("btnPrv", slot, 1, 8);
    int cns = menu->place("btnCns", slot, 1, 8, Placement{110, 0});
    const double toward[] = {1, -1, -1, 1};
    for (int q = 0; q < 4; ++q) {
        // Quadrant q owns two frames: 1 + 2q hides the consent slot and 2 + 2q shows it. For q = 2
        // these are frames 5 and 6, with the consent slot at x = -110. The privacy slot stays at
        // the origin throughout.
        menu->key(prv, 1 + 2 * q, Placement{0, 0});
        menu->key(cns, 1 + 2 * q, Placement{110 * toward[q], 0, 1, 1, 0, 1, false});
        menu->key(cns, 2 + 2 * q, Placement{110 * toward[q], 0});
    }
    // The picture spans both frames unchanged, so either frame shows the same gear.
    auto gear = std::make_shared<Timeline>(2);
    gear->place("cog", shape([](Graphics& g) {
                    g.lineStyle(4, color::cocoa);
                    g.beginFill(color::sun);
                    for (int i = 0; i < 8; ++i) {
                        double a = i * M_PI / 4;
                        g.drawCircle(std::cos(a) * 36, std::sin(a) * 36, 12);
                    }
                    g.drawCircle(0, 0, 38);
                    g.endFill();
                    g.beginFill(color::cream);
                    g.drawCircle(0, 0, 14);
                    g.endFill();
                }),
                1, 2);
    auto t = std::make_shared<Timeline>(1);
    // The menu goes in before the gear, so the gear lies over it; both share the origin.
    t->place("menu", clipFactory(menu, "BtnConfigMenuMc", true), 1, 1);
    t->place("btnConfig", clipFactory(gear, "BtnConfigGearMc", true), 1, 1);
    return t;
}

std::shared_ptr<Timeline> bottomBarTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("bg", shape([](Graphics& g) {
                 g.beginFill(0x3B2B4F, 0.94);
                 g.drawRect(-640, 0, 1280, 100);
                 g.endFill();
                 g.beginFill(color::orange);
                 g.drawRect(-640, 0, 1280, 3);
                 g.endFill();
             }),
             1, 1);
    t->place("txt", field(880, 150, 48, color::white, rt::TextAlign::Left), 1, 1, Placement{-620, 0});
    auto inner = std::make_shared<Timeline>(1);
    // The label sits in a clip of its own, centred on that clip's origin, so scaling the clip
    // keeps the words in the middle of the button. The way to the field is therefore btnOk, txt,
    // txt.
    inner->place("txt", field(150, 44, 28, ink), 1, 1, Placement{-75, -22});
    auto ok = std::make_shared<Timeline>(1);
    ok->place("face", shape([](Graphics& g) { panel(g, -85, -30, 170, 60, 24, color::sun, color::orange); }), 1, 1);
    ok->place("txt", clipFactory(inner, "BtnOkLabelMc", true), 1, 1);
    t->place("btnOk", clipFactory(ok, "BtnOkMc", true), 1, 1, Placement{460, 75});
    // An area of 200 by 50 with a fill too faint to see. It is placed last, over the text, and
    // starts at the bar's own origin until it is moved to where it belongs.
    t->place("link", shape([](Graphics& g) {
                 g.beginFill(color::white, 0.001);
                 g.drawRect(0, 0, 200, 50);
                 g.endFill();
             }),
             1, 1);
    return t;
}

std::shared_ptr<Timeline> vecBgTimeline(bool blue) {
    auto t = std::make_shared<Timeline>(1);
    t->place("panel", shape([blue](Graphics& g) {
                 // The blue one is deep enough for white titles.
                 panel(g, 0, 0, 600, 400, 44, blue ? 0x5FAEE3 : 0xFFF1C9, blue ? 0x2F7DB8 : color::orange);
                 paw(g, 50, 350, 14, blue ? color::white : color::peach, blue ? 0.5 : 1);
                 paw(g, 550, 350, 14, blue ? color::white : color::peach, blue ? 0.5 : 1);
             }),
             1, 1);
    return t;
}

void use(rt::ArtLibrary& lib, const char* name, std::shared_ptr<Timeline> t) {
    // The lambda shares ownership of the timeline, which is built once at registration and then
    // given to each clip of the class. A change made to it later would reach them all. Stopping
    // keeps the clip on its first frame.
    lib.registerClass(name, [t](rt::MovieClip& clip) {
        clip.setTimeline(t);
        clip.stop();
    });
}

}  // namespace

// Building and registering happen together, and the names are the keys by which a clip finds its
// art. Mind the flags: true selects the grid of ages, the consent look of the main button and the
// blue background.
void registerConsentArt(rt::ArtLibrary& lib) {
    use(lib, "McBgCover", coverTimeline());
    use(lib, "McAge9", agePadTimeline(false));
    use(lib, "McAge20", agePadTimeline(true));
    use(lib, "McScroll", scrollTimeline());
    use(lib, "McParentsTask", parentsTaskTimeline());
    use(lib, "PrivacyPolicyMc", privacyViewTimeline());
    use(lib, "BtnMainPrivacy", mainButtonTimeline(false));
    use(lib, "BtnMainConsent", mainButtonTimeline(true));
    use(lib, "BtnConfigMc", configTimeline());
    use(lib, "McPrivacyBottomBar", bottomBarTimeline());
    use(lib, "VecBgHoney", vecBgTimeline(false));
    use(lib, "VecBgBlue", vecBgTimeline(true));
}

}  // namespace art

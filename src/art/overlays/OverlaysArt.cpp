// Art of what lies over any screen: the leave overlay with its resume view and quit question, and
// the language picker with its flags.
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "art/Art.h"
#include "art/Draw.h"
#include "runtime/Sprite.h"

namespace art {
namespace {

using rt::Graphics;
using rt::Placement;
using rt::Timeline;

// ---- Flags: 30 x 20, origin top left ----

constexpr double FW = 30, FH = 20;

// Flags are built from these borderless blocks, painted back to front so a later one covers an
// earlier one. It sets no line style, so a stroke left on by the caller would outline the block.
void band(Graphics& g, double x, double y, double w, double h, std::uint32_t c) {
    g.beginFill(c);
    g.drawRect(x, y, w, h);
    g.endFill();
}

// The thirds are 10 wide each, so the stripes meet at x 10 and 20 without a gap.
void vertical3(Graphics& g, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    band(g, 0, 0, FW / 3, FH, a);
    band(g, FW / 3, 0, FW / 3, FH, b);
    band(g, 2 * FW / 3, 0, FW / 3, FH, c);
}

// Divides the flag's height equally by the number of colours: two give stripes of 10, three give
// about 6.67. An empty list draws nothing, as the loop does not run.
void horizontal(Graphics& g, std::initializer_list<std::uint32_t> colours) {
    double h = FH / static_cast<double>(colours.size()), y = 0;
    for (auto c : colours) {
        band(g, 0, y, FW, h, c);
        y += h;
    }
}

// A Nordic cross, optionally with an inner cross of another colour.
void nordic(Graphics& g, std::uint32_t field, std::uint32_t cross, std::uint32_t inner = 0, bool hasInner = false) {
    band(g, 0, 0, FW, FH, field);
    // The upright is centred on x 11, left of the flag's middle at 15, while the crossbar below is
    // centred on the height: 7 + 6 / 2 = 10.
    band(g, 8, 0, 6, FH, cross);
    band(g, 0, 7, FW, 6, cross);
    if (hasInner) {
        // The inner bars are 3 wide inside bars of 6, starting 1.5 further in, so a border of 1.5
        // of the outer cross shows on both sides.
        band(g, 9.5, 0, 3, FH, inner);
        band(g, 0, 8.5, FW, 3, inner);
    }
}

void crescent(Graphics& g, double x, double y, double r, std::uint32_t fill, std::uint32_t field) {
    g.beginFill(fill);
    g.drawCircle(x, y, r);
    g.endFill();
    g.beginFill(field);
    g.drawCircle(x + r * 0.3, y, r * 0.8);
    g.endFill();
}

// The flags' common palette, softer than pure colours. Where a flag needs another shade, its
// branch in drawFlag writes the value in place.
constexpr std::uint32_t RED = 0xE5484D, BLUE = 0x2F5FB3, WHITE = 0xFFFFFF, GREEN = 0x2E9E5B, GOLD = 0xFFCE3A,
                        BLACK = 0x3A3030, SKY = 0x7CC4EE, SAFFRON = 0xFF9A33;

// Paints one flag over the full 30 x 20, background first. The ids are the strings of FLAG_LABELS;
// a label without a branch here falls through to the globe instead of failing. Branches that set a
// line style clear it again before they end.
void drawFlag(Graphics& g, const std::string& id) {
    if (id == "en_us") {
        // Seven stripes of 20 / 7, about 2.86 each; even indices are red, so both the top and the
        // bottom stripe are red.
        for (int i = 0; i < 7; ++i) band(g, 0, i * FH / 7, FW, FH / 7, i % 2 ? WHITE : RED);
        band(g, 0, 0, 13, 10.5, BLUE);
        g.beginFill(WHITE);
        // Dots are centred at x 2.5, 6.5, 10.5 and y 2, 5.2, 8.4. With radius 0.9 the last one
        // ends at 11.4 and 9.3, inside the 13 x 10.5 corner.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) g.drawCircle(2.5 + c * 4, 2 + r * 3.2, 0.9);
        g.endFill();
    } else if (id == "en_uk") {
        band(g, 0, 0, FW, FH, BLUE);
        // The diagonals are stroked twice along the same path, wide white and then narrow red,
        // which leaves (4 - 1.5) / 2 = 1.25 of white on either side of the red.
        g.lineStyle(4, WHITE);
        g.moveTo(0, 0);
        g.lineTo(FW, FH);
        g.moveTo(FW, 0);
        g.lineTo(0, FH);
        g.lineStyle(1.5, RED);
        g.moveTo(0, 0);
        g.lineTo(FW, FH);
        g.moveTo(FW, 0);
        g.lineTo(0, FH);
        // The stroke must end here, or the bands of the upright cross would get red outlines.
        g.lineStyle();
        band(g, 12, 0, 6, FH, WHITE);
        band(g, 0, 7, FW, 6, WHITE);
        // Red bars of 3.4 lie centred on white bars of 6, so 1.3 of white stays visible along both
        // edges.
        band(g, 13.3, 0, 3.4, FH, RED);
        band(g, 0, 8.3, FW, 3.4, RED);
    } else if (id == "ru") {
        horizontal(g, {WHITE, BLUE, RED});
    } else if (id == "fr") {
        vertical3(g, BLUE, WHITE, RED);
    } else if (id == "es_ar") {
        horizontal(g, {SKY, WHITE, SKY});
        g.beginFill(GOLD);
        g.drawCircle(15, 10, 2.6);
        g.endFill();
    } else if (id == "es_mx") {
        vertical3(g, GREEN, WHITE, RED);
        g.beginFill(0xA0703C);
        // drawEllipse takes the box's corner and size, not the centre: 12.6 + 4.8 / 2 = 15 and 7.6
        // + 4.8 / 2 = 10, the middle of the flag.
        g.drawEllipse(12.6, 7.6, 4.8, 4.8);
        g.endFill();
    } else if (id == "br") {
        band(g, 0, 0, FW, FH, GREEN);
        g.beginFill(GOLD);
        g.moveTo(15, 2.5);
        g.lineTo(27, 10);
        g.lineTo(15, 17.5);
        g.lineTo(3, 10);
        g.lineTo(15, 2.5);
        g.endFill();
        g.beginFill(BLUE);
        g.drawCircle(15, 10, 4.6);
        g.endFill();
    } else if (id == "pt") {
        band(g, 0, 0, 12, FH, GREEN);
        band(g, 12, 0, 18, FH, RED);
        // The disc is centred on the seam between green and red at x 12, so it has to follow both
        // bands. The white shield shares that centre: 10.2 + 3.6 / 2 = 12.
        g.beginFill(GOLD);
        g.drawCircle(12, 10, 4);
        g.endFill();
        g.beginFill(WHITE);
        g.drawRoundRect(10.2, 7.8, 3.6, 4.4, 2);
        g.endFill();
    } else if (id == "nl") {
        horizontal(g, {RED, WHITE, BLUE});
    } else if (id == "zh") {
        band(g, 0, 0, FW, FH, RED);
        star(g, 6, 6, 3.6, 1.5, GOLD);
        star(g, 11.5, 2.5, 1.1, 0.45, GOLD);
        star(g, 13.5, 5, 1.1, 0.45, GOLD);
        star(g, 13.5, 8.3, 1.1, 0.45, GOLD);
        star(g, 11.5, 10.8, 1.1, 0.45, GOLD);
    } else if (id == "de") {
        horizontal(g, {BLACK, RED, GOLD});
    } else if (id == "es") {
        // The stripes are 5, 10 and 5 high, which the equal split of horizontal() cannot give.
        band(g, 0, 0, FW, 5, RED);
        band(g, 0, 5, FW, 10, GOLD);
        band(g, 0, 15, FW, 5, RED);
        g.beginFill(0xC0392B);
        g.drawRoundRect(7, 7.5, 3.5, 5, 1.5);
        g.endFill();
    } else if (id == "it") {
        vertical3(g, GREEN, WHITE, RED);
    } else if (id == "ja") {
        band(g, 0, 0, FW, FH, WHITE);
        g.beginFill(0xD7263D);
        g.drawCircle(15, 10, 5.6);
        g.endFill();
    } else if (id == "pl") {
        horizontal(g, {WHITE, RED});
    } else if (id == "sv") {
        nordic(g, 0x2B6CC4, GOLD);
    } else if (id == "tr") {
        band(g, 0, 0, FW, FH, RED);
        // The crescent comes before the star because its red bite reaches x 17.05 and would
        // otherwise paint over the star's left side.
        crescent(g, 11, 10, 5.5, WHITE, RED);
        star(g, 18.2, 10, 2.4, 1, WHITE);
    } else if (id == "ko") {
        band(g, 0, 0, FW, FH, WHITE);
        g.beginFill(RED);
        // The red disc is painted whole and the blue half laid over it, so the order cannot be
        // swapped.
        g.drawCircle(15, 10, 4.8);
        g.endFill();
        g.beginFill(BLUE);
        g.moveTo(10.2, 10);
        // The lower edge follows the disc closely: with both controls at 16.5 the curve's lowest
        // point is 0.25 * 10 + 0.75 * 16.5 = 14.875, against the disc's 14.8. The next two curves
        // return through the centre, dipping below the middle on the right and rising above it on
        // the left, which makes the wavy border.
        g.cubicCurveTo(10.2, 16.5, 19.8, 16.5, 19.8, 10);
        g.cubicCurveTo(19.8, 12.5, 15, 12.5, 15, 10);
        g.cubicCurveTo(15, 7.5, 10.2, 7.5, 10.2, 10);
        g.endFill();
        g.lineStyle(1.2, BLACK);
        // Two passes give every corner mark a pair of parallel strokes. The second pair moves 1.6
        // inwards: the left marks add dx and the right ones subtract it, keeping the two sides
        // mirrored about x 15.
        for (double dx : {0.0, 1.6}) {
            g.moveTo(4 + dx, 3);
            g.lineTo(6.5 + dx, 6);
            g.moveTo(23.5 - dx, 14);
            g.lineTo(26 - dx, 17);
            g.moveTo(26 - dx, 3);
            g.lineTo(23.5 - dx, 6);
            g.moveTo(6.5 + dx, 14);
            g.lineTo(4 + dx, 17);
        }
        g.lineStyle();
    } else if (id == "ar") {
        band(g, 0, 0, FW, FH, 0x1E8449);
        g.lineStyle(1.4, WHITE);
        g.moveTo(7, 8);
        g.curveTo(10, 5, 13, 8);
        g.curveTo(16, 11, 19, 8);
        g.curveTo(21, 6, 23, 8);
        g.moveTo(8, 14);
        g.lineTo(22, 14);
        g.lineStyle();
    } else if (id == "ms") {
        for (int i = 0; i < 8; ++i) band(g, 0, i * 2.5, FW, 2.5, i % 2 ? WHITE : RED);
        // Eight stripes of 2.5 make up the height, so a corner 10 high covers exactly the upper
        // four. The crescent's background colour below has to repeat this corner's colour.
        band(g, 0, 0, 14, 10, 0x1F3F8F);
        crescent(g, 5.5, 5, 3.4, GOLD, 0x1F3F8F);
        star(g, 10, 5, 2.2, 0.9, GOLD);
    } else if (id == "th") {
        band(g, 0, 0, FW, FH, RED);
        // Nested bands leave stripes in the proportion 1:1:2:1:1. White runs from 3.33 to 16.66
        // and blue from 6.67 to 13.34, so red and white keep about 3.33 above and below.
        band(g, 0, 3.33, FW, 13.33, WHITE);
        band(g, 0, 6.67, FW, 6.67, 0x24327A);
    } else if (id == "da") {
        nordic(g, 0xD72638, WHITE);
    } else if (id == "fi") {
        nordic(g, WHITE, 0x1F5FB8);
    } else if (id == "hu") {
        horizontal(g, {0xD7263D, WHITE, 0x3A8E4F});
    } else if (id == "nb") {
        nordic(g, 0xD72638, WHITE, 0x1F3F8F, true);
    } else if (id == "hi") {
        horizontal(g, {SAFFRON, WHITE, 0x229954});
        g.lineStyle(0.9, 0x1F3F8F);
        g.drawCircle(15, 10, 2.6);
        // The two spokes run the full width of the ring, from 15 - 2.6 to 15 + 2.6 and likewise in
        // height.
        g.moveTo(12.4, 10);
        g.lineTo(17.6, 10);
        g.moveTo(15, 7.4);
        g.lineTo(15, 12.6);
        g.lineStyle();
    } else if (id == "cs") {
        horizontal(g, {WHITE, 0xD7263D});
        g.beginFill(0x1F4FA0);
        // The wedge lies over both stripes, with its tip at y 10, on the seam between them.
        g.moveTo(0, 0);
        g.lineTo(14, 10);
        g.lineTo(0, FH);
        g.lineTo(0, 0);
        g.endFill();
    } else {
        // "gg": no flag of its own; a smiling globe.
        band(g, 0, 0, FW, FH, color::cream);
        // Besides "gg", an id that matches no branch above ends up here.
        g.beginFill(color::sky);
        g.drawCircle(15, 10, 8);
        g.endFill();
        g.beginFill(color::leaf);
        g.drawEllipse(9, 5, 7, 5);
        g.drawEllipse(15, 11, 6, 5);
        g.endFill();
        g.lineStyle(1.2, color::cocoa);
        // The rim is stroked after the land so that it stays unbroken where the green comes near
        // the edge.
        g.drawCircle(15, 10, 8);
        g.lineStyle();
    }
}

// Every flag the picker knows, in the string sets' registration order, then the fallback.
constexpr std::array<const char*, 28> FLAG_LABELS{
    "en_us", "en_uk", "ru", "fr", "es_ar", "es_mx", "br", "pt", "nl", "zh", "de", "es", "it", "ja",
    "pl",    "sv",    "tr", "ko", "ar",    "ms",    "th", "da", "fi", "hu", "nb", "hi", "cs", "gg"};

// One frame per flag, with the id as its label, so a language can be reached by name. Frame
// numbers are the array index plus one: "en_us" is 1, "ru" is 3 and "gg" is 28. Adding a label
// lengthens the timeline by itself, but the flag also needs a branch in drawFlag.
std::shared_ptr<Timeline> flagTimeline() {
    auto t = std::make_shared<Timeline>(static_cast<int>(FLAG_LABELS.size()));
    for (int f = 1; f <= static_cast<int>(FLAG_LABELS.size()); ++f) {
        std::string id = FLAG_LABELS[f - 1];
        // The same instance name serves every frame, each placement lasting a single frame. The id
        // is captured by value because the loop's string is gone after this turn.
        t->place("pic", shape([id](Graphics& g) { drawFlag(g, id); }), f, f);
        t->label(id, f);
    }
    // A soft rounded rim over every flag.
    t->place("rim", shape([](Graphics& g) {
                 // The rim has a stroke and no fill, so the flag beneath stays visible.
                 g.lineStyle(1.6, color::cocoa, 0.8);
                 g.drawRoundRect(0, 0, FW, FH, 5);
                 g.lineStyle();
             }),
             1, t->totalFrames());
    return t;
}

// Returns a factory that makes a new clip at each call, all of them sharing one timeline. The clip
// is stopped, or it would run through the flags, and ignores the mouse so that presses are left to
// the button around it. artClass is kept as a bare pointer, so pass a literal or a string that
// outlives the factory.
rt::Timeline::Factory clipOf(const std::shared_ptr<Timeline>& t, const char* artClass) {
    return [t, artClass] {
        auto clip = std::make_shared<rt::MovieClip>(t);
        clip->setArtClass(artClass);
        clip->stop();
        clip->setMouseEnabled(false);
        clip->setMouseChildren(false);
        return std::static_pointer_cast<rt::DisplayObject>(clip);
    };
}

// One language of the picker's grid: 104 x 22, frame 1 normal, frame 2 under the pointer; wide
// enough that the longest name stays readable in every language.
std::shared_ptr<Timeline> langButtonTimeline(const std::shared_ptr<Timeline>& flags) {
    auto t = std::make_shared<Timeline>(2);
    for (int f = 1; f <= 2; ++f) {
        bool over = f == 2;
        // The two backgrounds have different names and one frame each, while the flag, text and
        // hit area span both frames and so stay put when the pointer enters.
        t->place("bg" + std::to_string(f), shape([over](Graphics& g) {
                     g.lineStyle(1.4, over ? color::orange : color::peach);
                     g.beginFill(over ? color::sun : color::cream);
                     g.drawRoundRect(1, 1, 102, 20, 14);
                     g.endFill();
                     g.lineStyle();
                 }),
                 f, f);
    }
    // At scale 0.8 the flag is 24 x 16: it spans y 3 to 19 of 22, centred, and ends at x 28, two
    // short of the text.
    t->place("flag", clipOf(flags, "LocFlagMc"), 1, 2, Placement{4, 3, 0.8, 0.8});
    t->place("txt", label(72, 20, 12, color::cocoa, "", rt::TextAlign::Left), 1, 2, Placement{30, 1});
    // The hit area is a sprite so that presses target it rather than the button.
    t->place(
        "msk",
        [] {
            auto msk = std::make_shared<rt::Sprite>();
            // The fill is nearly transparent yet still painted, and covers the whole 104 x 22,
            // including the rounded background's corners.
            msk->graphics().beginFill(color::white, 0.01);
            msk->graphics().drawRect(0, 0, 104, 22);
            msk->graphics().endFill();
            msk->setButtonMode(true);
            return std::static_pointer_cast<rt::DisplayObject>(msk);
        },
        1, 2);
    return t;
}

// The picker itself: 150 x 28, frame 1 closed, frame 2 open.
std::shared_ptr<Timeline> comboBoxTimeline(const std::shared_ptr<Timeline>& flags) {
    auto t = std::make_shared<Timeline>(2);
    for (int f = 1; f <= 2; ++f) {
        bool open = f == 2;
        t->place("bg" + std::to_string(f), shape([open](Graphics& g) {
                     raisedBox(g, 0, 0, 150, 28, 28, {open ? color::sun : color::cream, open ? color::orange : color::coral, 2, 3, color::cocoa, 0.25});
                     // A small arrow: up while the grid is open.
                     g.beginFill(color::coral);
                     // Both arrows span x 132 to 142 and are 7 high, so the arrow seems to turn
                     // over in place. The last lineTo returns to the first corner.
                     if (open) {
                         g.moveTo(132, 17);
                         g.lineTo(142, 17);
                         g.lineTo(137, 10);
                         g.lineTo(132, 17);
                     } else {
                         g.moveTo(132, 11);
                         g.lineTo(142, 11);
                         g.lineTo(137, 18);
                         g.lineTo(132, 11);
                     }
                     g.endFill();
                 }),
                 f, f);
    }
    // The flag is at full size here: 4 + 20 + 4 fills the height of 28. It ends at x 36, and the
    // text runs from 40 to 40 + 92 = 132, where the arrow begins.
    t->place("flag", clipOf(flags, "LocFlagMc"), 1, 2, Placement{6, 4});
    t->place("txt", label(92, 28, 20, color::cocoa, "", rt::TextAlign::Left), 1, 2, Placement{40, 0});
    return t;
}

// ---- The leave overlay: design size 800 x 480 ----

std::shared_ptr<Timeline> roundButtonTimeline(const char* field, std::uint32_t fill, std::uint32_t rim,
                                              std::function<void(Graphics&)> icon) {
    // The origin is the button's centre, so placements give centre points. The icon is painted
    // after the panel and should stay left of x -42, where the text starts. field becomes the
    // text's instance name.
    auto t = std::make_shared<Timeline>(1);
    t->place("face", shape([fill, rim, icon](Graphics& g) {
                 panel(g, -95, -38, 190, 76, 38, fill, rim);
                 icon(g);
             }),
             1, 1);
    t->place(field, label(126, 56, 34, color::white), 1, 1, Placement{-42, -28});
    return t;
}

// Unlike clipOf, the clip itself takes the mouse. Its children do not, so a press on the face or
// the text targets the button as a whole.
rt::Timeline::Factory buttonOf(const std::shared_ptr<Timeline>& t, const char* artClass) {
    return [t, artClass] {
        auto clip = std::make_shared<rt::MovieClip>(t);
        clip->setArtClass(artClass);
        clip->stop();
        clip->setButtonMode(true);
        clip->setMouseChildren(false);
        return std::static_pointer_cast<rt::DisplayObject>(clip);
    };
}

// Soft paw prints in the card's corners.
void scatteredPawsOnCard(Graphics& g) {
    // The pairs mirror about the card's middle at x 400: 70 + 730, 90 + 710 and 140 + 660 all make
    // 800.
    paw(g, 70, 80, 12, color::pink, 0.6);
    paw(g, 730, 80, 12, color::pink, 0.6);
    paw(g, 90, 400, 14, color::peach, 0.8);
    paw(g, 710, 400, 14, color::peach, 0.8);
    heart(g, 140, 300, 20, color::pink);
    heart(g, 660, 300, 20, color::pink);
}

// The card both views share; the band at the bottom frames the promotion strip.
void card(Graphics& g, std::uint32_t rim) {
    // A translucent slab fills the whole 800 x 480 and shows as a margin around the panel, which
    // is inset by 14 at the sides.
    g.beginFill(color::cocoa, 0.35);
    g.drawRoundRect(0, 0, 800, 480, 70);
    g.endFill();
    panel(g, 14, 10, 772, 454, 40, color::cream, rim);
    scatteredPawsOnCard(g);
    // The strip runs from y 292 to 456, below the buttons, whose lower edge is at 230 + 38 = 268,
    // and above the panel's end at 464.
    g.beginFill(color::peach, 0.45);
    g.drawRoundRect(196, 292, 406, 164, 36);
    g.endFill();
}

// The quit question on a single frame. The instance names "exit", "leaveui_yes" and "leaveui_no"
// are the handles to its parts, so renaming one breaks lookups by name.
std::shared_ptr<Timeline> exitContainerTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("card", shape([](Graphics& g) {
                 card(g, color::orange);
                 // A kitten peeking over the question.
                 kittenFace(g, 400, 62, 40, color::orange, color::pink);
             }),
             1, 1);
    t->place("exit", label(640, 70, 42, color::cocoa), 1, 1, Placement{80, 110});
    auto yes = roundButtonTimeline("yes", color::leaf, 0x3C9A58, [](Graphics& g) {
        g.lineStyle(7, color::white);
        g.moveTo(-72, 0);
        g.lineTo(-62, 11);
        g.lineTo(-46, -10);
        g.lineStyle();
    });
    auto no = roundButtonTimeline("no", color::coral, 0xD0605A, [](Graphics& g) {
        g.lineStyle(7, color::white);
        g.moveTo(-72, -10);
        g.lineTo(-52, 10);
        g.moveTo(-52, -10);
        g.lineTo(-72, 10);
        g.lineStyle();
    });
    // The buttons sit 130 to either side of the middle. Being 190 wide, they span 175 to 365 and
    // 435 to 625, with 70 between them.
    t->place("leaveui_yes", buttonOf(yes, "exit_yes"), 1, 1, Placement{270, 230});
    t->place("leaveui_no", buttonOf(no, "exit_no"), 1, 1, Placement{530, 230});
    return t;
}

std::shared_ptr<Timeline> resumeGuiTimeline() {
    auto t = std::make_shared<Timeline>(1);
    t->place("card", shape([](Graphics& g) {
                 card(g, color::ocean);
                 // A sleepy kitten waiting for the player.
                 kittenFace(g, 400, 62, 40, 0xF4E1C6, color::pink);
                 // One unbroken stroke draws a small Z beside the kitten's head.
                 g.lineStyle(3, color::plum);
                 g.moveTo(452, 40);
                 g.lineTo(464, 40);
                 g.lineTo(452, 52);
                 g.lineTo(464, 52);
                 g.lineStyle();
             }),
             1, 1);
    t->place("resume", label(640, 70, 42, color::cocoa), 1, 1, Placement{80, 110});
    auto ok = roundButtonTimeline("ok", color::ocean, 0x2E78A8, [](Graphics& g) {
        g.beginFill(color::white);
        g.moveTo(-74, -14);
        g.lineTo(-50, 0);
        g.lineTo(-74, 14);
        g.lineTo(-74, -14);
        g.endFill();
    });
    // The single button is centred and reuses the instance name of the quit question's yes button;
    // its art class and text field differ.
    t->place("leaveui_yes", buttonOf(ok, "ok_button"), 1, 1, Placement{400, 230});
    return t;
}

// Both views stand on the same frame, with the quit question placed second. The timeline hides
// neither of them, so choosing the one to show is left to whoever owns the clip.
std::shared_ptr<Timeline> leaveUiTimeline() {
    auto t = std::make_shared<Timeline>(1);
    auto resume = resumeGuiTimeline();
    auto leave = exitContainerTimeline();
    t->place(
        "resume_ui",
        [resume] {
            auto clip = std::make_shared<rt::MovieClip>(resume);
            clip->setArtClass("resume_gui");
            clip->stop();
            // The whole resume view acts as a button, not just its ok button. The quit view below
            // gets no button mode, since its two buttons mean different things.
            clip->setButtonMode(true);
            return std::static_pointer_cast<rt::DisplayObject>(clip);
        },
        1, 1);
    t->place(
        "leave_ui",
        [leave] {
            auto clip = std::make_shared<rt::MovieClip>(leave);
            clip->setArtClass("exit_container");
            clip->stop();
            return std::static_pointer_cast<rt::DisplayObject>(clip);
        },
        1, 1);
    return t;
}

}  // namespace

// The flags are built first because the language button and the combo box nest that same timeline.
// The two leave views are registered on their own as well as inside LeaveUi; these are separate
// timelines from the same builders, so a change to a builder reaches both.
void registerOverlaysArt(rt::ArtLibrary& lib) {
    auto flags = flagTimeline();
    useTimeline(lib, "LocFlagMc", flags);
    useTimeline(lib, "LocBtnMc", langButtonTimeline(flags));
    useTimeline(lib, "LocComboBoxMc", comboBoxTimeline(flags));
    useTimeline(lib, "LeaveUi", leaveUiTimeline());
    useTimeline(lib, "exit_container", exitContainerTimeline());
    useTimeline(lib, "resume_gui", resumeGuiTimeline());
}

}  // namespace art

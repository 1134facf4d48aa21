#pragma once
// Small drawing vocabulary shared by the art classes: one palette, soft outlines, cute shapes.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/ArtLibrary.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"

namespace art {

namespace color {
constexpr std::uint32_t cream = 0xFFF6E3;
constexpr std::uint32_t peach = 0xFFD3B0;
constexpr std::uint32_t coral = 0xFF8A7A;
constexpr std::uint32_t pink = 0xFFB7D0;
constexpr std::uint32_t rose = 0xF0679A;
constexpr std::uint32_t sky = 0x9FD9F6;
constexpr std::uint32_t ocean = 0x3E9BD6;
constexpr std::uint32_t mint = 0xA8E6C1;
constexpr std::uint32_t leaf = 0x5CC27A;
constexpr std::uint32_t sun = 0xFFD75A;
constexpr std::uint32_t orange = 0xFFA845;
constexpr std::uint32_t lilac = 0xC9B5F2;
constexpr std::uint32_t plum = 0x7C5AC2;
constexpr std::uint32_t cocoa = 0x6B4A3A;  // outlines and text
constexpr std::uint32_t cocoaDeep = 0x4A2E22;  // the rim of white letters
constexpr std::uint32_t roseDeep = 0xC23F6A;   // the rim of rose letters
constexpr std::uint32_t white = 0xFFFFFF;
}  // namespace color

using ShapePtr = std::shared_ptr<rt::Shape>;
using TextPtr = std::shared_ptr<rt::TextField>;

// A shape drawn by fn, as a timeline factory.
template <class Fn>
rt::Timeline::Factory shape(Fn fn) {
    return [fn] {
        auto s = std::make_shared<rt::Shape>();
        fn(s->graphics());
        return std::static_pointer_cast<rt::DisplayObject>(s);
    };
}

// A clip of the given frames, named as an art class, stopped or playing; a button takes the
// pointer as one object.
std::shared_ptr<rt::MovieClip> clipOf(const std::shared_ptr<rt::Timeline>& t, const std::string& artClass, bool stopped,
                                      bool button = false);
rt::Timeline::Factory clipFactory(std::shared_ptr<rt::Timeline> t, std::string artClass, bool stopped,
                                  bool button = false);

// What setShapeCues last said (art/Art.h).
[[nodiscard]] bool shapeCues();
[[nodiscard]] bool calmCues();

// Registers an art class whose clips show timeline t, stopped on frame 1 unless told otherwise.
void useTimeline(rt::ArtLibrary& lib, const char* name, std::shared_ptr<rt::Timeline> t, bool stopped = true);

// A centred, bold, rounded-looking label box of the given size (local origin top left). White
// letters carry a thin deep cocoa rim and rose ones a deep rose rim, so that they stand out from
// any pastel face.
rt::Timeline::Factory label(double w, double h, double size, std::uint32_t colour, std::string text = "",
                            rt::TextAlign align = rt::TextAlign::Center);

// Rounded panel with a soft darker rim and a light top sheen.
void panel(rt::Graphics& g, double x, double y, double w, double h, double radius, std::uint32_t fill,
           std::uint32_t rim);
// A raised face: the same shape `drop` lower in `shadow` (a soft tint, or a solid darker rim)
// under the face with its rim. Leaves no line style set.
struct Raised {
    std::uint32_t fill, rim;
    double rimWidth, drop;
    std::uint32_t shadow = color::cocoa;
    double shadowAlpha = 0.2;
    double spread = 0;  // the shadow reaches this much further out
};
// A round button's face centred at (x, y).
void raisedDisc(rt::Graphics& g, double x, double y, double r, const Raised& look);
// A w x h box with corners of `corner` (the width of their ellipse, as drawRoundRect takes it).
void raisedBox(rt::Graphics& g, double x, double y, double w, double h, double corner, const Raised& look);
// A paw print centred at (x, y), r the pad radius.
void paw(rt::Graphics& g, double x, double y, double r, std::uint32_t fill, double alpha = 1.0);
// Eyes with a sparkle and rosy cheeks of a face centred at (x, y), r its radius.
void eyesAndCheeks(rt::Graphics& g, double x, double y, double r);
// A round kitten face centred at (x, y).
void kittenFace(rt::Graphics& g, double x, double y, double r, std::uint32_t fur, std::uint32_t inner);
// Five-point star.
void star(rt::Graphics& g, double x, double y, double outer, double inner, std::uint32_t fill);
// Heart centred at (x, y).
void heart(rt::Graphics& g, double x, double y, double size, std::uint32_t fill);
// The X of a close button, centred at the origin, each arm reaching `arm` along both axes.
void closeCross(rt::Graphics& g, double arm, double width, std::uint32_t colour);

// A progress bar's look: its w x h body with a soft rim of `rim` around it, a gradient from
// `from` to `to` along it, and a light sheen inset by sheenX, sheenY and sheenH tall.
struct BarLook {
    double w, h, rim;
    std::uint32_t from, to;
    double sheenX, sheenY, sheenH, sheenAlpha;
};
// The empty track of a bar, (0, 0) its body's top left.
void barTrack(rt::Graphics& g, double w, double h, double rim);
// A one-frame bar: "track" under "bar", whose origin is its left end so scaleX fills it.
std::shared_ptr<rt::Timeline> fillingBarTimeline(const BarLook& look);

}  // namespace art

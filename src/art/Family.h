#pragma once
// The pet families of the menu and the screens: mothers and babies of the three kinds, party
// props.
#include <cstdint>
#include <memory>
#include <string>

#include "art/Draw.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Graphics.h"
#include "runtime/MovieClip.h"

namespace art {

enum class Kind { Cat = 1, Dog = 2, Fox = 3 };

// Fur colours of the mothers; babies take lighter or darker shades.
std::uint32_t furOf(Kind kind);

// A friendly face of the kind centred at (x, y), r the head radius.
void petFace(rt::Graphics& g, double x, double y, double r, Kind kind, std::uint32_t fur);
void puppyFace(rt::Graphics& g, double x, double y, double r, std::uint32_t fur);
void foxFace(rt::Graphics& g, double x, double y, double r, std::uint32_t fur);
// A mother lying on her belly, head to the left; s is about her height.
void motherPet(rt::Graphics& g, double x, double y, double s, Kind kind, std::uint32_t fur);
// A baby sitting up: body, paws and face; r is the head radius, (x, y) the head centre.
void babyPet(rt::Graphics& g, double x, double y, double r, Kind kind, std::uint32_t fur);
// A round, soft cushion the family lies on.
void cushion(rt::Graphics& g, double x, double y, double w, double h, std::uint32_t fill);
// A balloon on a string, centred at (x, y).
void balloon(rt::Graphics& g, double x, double y, double r, std::uint32_t fill);
// Small bits of confetti scattered over w x h, the same for the same seed.
void confetti(rt::Graphics& g, double w, double h, int count, unsigned seed);

// The game's badge, a one-frame clip timeline.
std::shared_ptr<rt::Timeline> logoTimeline();

// Keys an instance on frames first..last from a function of the frame.
template <class Fn>
void animate(rt::Timeline& t, int instance, int first, int last, Fn at) {
    for (int f = first; f <= last; ++f) t.key(instance, f, at(f));
}

// Eases 0..1: a soft start and end, and one with a small overshoot for pops.
double easeInOut(double t);
double easeOutBack(double t);
// Where frame f lies between a and b, clamped to 0..1.
double progress(int f, int a, int b);

}  // namespace art

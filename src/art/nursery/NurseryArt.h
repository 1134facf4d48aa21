#pragma once
// Art of the nursery room: its wall and floor, props, pads, bowls and the room's layers.
#include "runtime/Graphics.h"

namespace art {

// The nursery's wall with a soft floor and rug, filling w x h from the origin.
void nurseryWall(rt::Graphics& g, double w, double h);
// Paw prints, hearts and stars scattered over a w x h wall.
void scatteredPaws(rt::Graphics& g, double w, double h);

}  // namespace art

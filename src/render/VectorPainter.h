#pragma once
// Replays recorded vector commands into a Cairo context whose matrix is the object's.
#include <cairo.h>

#include "runtime/Graphics.h"

namespace render {

// Fills use the non-zero rule (as hit tests do); each fill is drawn before the lines drawn
// while it was open, and an open path is closed when its fill ends.
void paintGraphics(cairo_t* cr, const rt::Graphics& graphics);

}  // namespace render

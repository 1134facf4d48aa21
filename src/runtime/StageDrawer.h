#pragma once
// Draws the whole display list into a picture, for code that freezes the screen under a still
// of itself. Whoever builds a context gives it the drawer (the session its backend's); without
// one nothing is drawn.
#include <functional>

#include "runtime/Bitmap.h"

namespace rt {

class Stage;

// Draws stage into into (stretched to its size as to a window); false when it drew nothing.
using StageDrawer = std::function<bool(Stage& stage, BitmapData& into)>;

// The drawer of the current context.
void setStageDrawer(StageDrawer drawer);
// False, leaving into as it was, when no drawer is installed.
bool drawStage(Stage& stage, BitmapData& into);

}  // namespace rt

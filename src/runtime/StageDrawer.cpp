/*
 * Holds the one installed drawer; the emptiness test matters because calling an empty
 * std::function throws.
 */
#include "runtime/StageDrawer.h"

namespace rt {

namespace {
StageDrawer& drawer() {
    static StageDrawer d;
    return d;
}
}  // namespace

void setStageDrawer(StageDrawer d) { drawer() = std::move(d); }

bool drawStage(Stage& stage, BitmapData& into) {
    if (!drawer()) return false;
    return drawer()(stage, into);
}

}  // namespace rt

/*
 * Keeps the drawing callback as state of the current context; no entry and an empty function both
 * mean nothing is drawn.
 */
#include "runtime/StageDrawer.h"

#include "runtime/Context.h"

namespace rt {

namespace {
struct Drawer {
    StageDrawer draw;
};
}  // namespace

void setStageDrawer(StageDrawer d) { contextual<Drawer>().draw = std::move(d); }

bool drawStage(Stage& stage, BitmapData& into) {
    const Drawer* d = Context::current().find<Drawer>();
    if (!d || !d->draw) return false;
    return d->draw(stage, into);
}

}  // namespace rt

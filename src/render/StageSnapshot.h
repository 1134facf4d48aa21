#pragma once
// The drawer behind rt::drawStage: a renderer of its own draws the stage afresh into a picture.

namespace render {

// Installs the drawer; every backend does at start, tests that want real stills too.
void installStageDrawer();

}  // namespace render

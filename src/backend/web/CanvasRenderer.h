#pragma once
// Draws a stage with the browser's Canvas 2D: each shape, text field and bitmap becomes a
// picture of its own (a canvas at its scale and rotation, kept per content version), and a
// frame is those pictures drawn at whole-pixel places, again only where they changed.
#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class Stage;
class BitmapData;
}  // namespace rt

namespace backend {

class CanvasRenderer {
public:
    // Draws to the page's stage canvas (sized by the page) or, offscreen, into pictures of
    // width x height for snapshots.
    CanvasRenderer();
    CanvasRenderer(int width, int height);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Brings the stage canvas up to date; false when nothing needed drawing.
    bool render(rt::Stage& stage);
    // Composes the stage into `into` at its size (the stage stretched to it).
    bool snapshot(rt::Stage& stage, rt::BitmapData& into);
    // Composes the stage at this renderer's size into a PNG file of the page named `name`.
    bool screenshot(rt::Stage& stage, const std::string& name);

    // Pictures made by the last frame, and drawn.
    [[nodiscard]] int lastRasterised() const;
    [[nodiscard]] int lastComposited() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Installs the stage drawer that snapshots use (rt::drawStage).
void installCanvasStageDrawer();

}  // namespace backend

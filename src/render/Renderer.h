#pragma once
// Draws a stage into one ARGB32 frame buffer: cached rasters, whole-pixel compositing, dirty
// regions only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Geometry.h"

namespace rt {
class Stage;
}

namespace render {

struct FrameStats {
    int rasterised = 0;    // images (re)drawn by the vector or text engine this frame
    int composited = 0;    // images blended into the frame buffer
    double dirtyArea = 0;  // output pixels recomposed
};

class Renderer {
public:
    // The 1280 x 768 stage is stretched to the output on both axes. Large dirty areas are
    // composed by `threads` threads, the caller's included (0: as many as suit the machine).
    Renderer(int outputWidth, int outputHeight, int threads = 0);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void resize(int outputWidth, int outputHeight);
    // Draws into memory the caller owns from the next frame on (width() x height() pixels, 32
    // bits each in this renderer's layout, `stride` bytes a row), e.g. a window's surface, so
    // no frame is copied on its way to the screen. That frame is drawn whole. Null goes back to
    // the renderer's own buffer; resize() does too. The memory must stay valid until then. False
    // (and the own buffer kept) when the layout does not suit.
    bool drawInto(void* pixels, int stride);
    // Brings the frame buffer up to date; returns the output regions that changed (empty when
    // nothing did).
    const std::vector<rt::Rect>& render(rt::Stage& stage);

    [[nodiscard]] const std::uint32_t* pixels() const;
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    [[nodiscard]] int stride() const;  // bytes per row
    [[nodiscard]] const FrameStats& lastStats() const;
    [[nodiscard]] int threads() const;
    bool writePng(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace render

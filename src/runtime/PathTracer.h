#pragma once
// Vector commands as the paths a renderer fills and strokes: shapes as moves, lines and cubic
// curves (quadratics raised to cubics), each fill handed over when it ends, and the strokes
// drawn while it was open after it, in the order they were drawn.
#include <cstdint>
#include <vector>

#include "runtime/Graphics.h"

namespace rt {

struct PathOp {
    enum Kind { Move, Line, Cubic, Close } kind;
    double p[6];
};
using PathOps = std::vector<PathOp>;

struct FillStyle {
    bool gradient = false;
    std::uint32_t color = 0;
    double alpha = 1;  // 0..1
    GradientFill grad;
};

class PathSink {
public:
    virtual ~PathSink() = default;
    // Filled by the non-zero rule.
    virtual void fill(const PathOps& path, const FillStyle& style) = 0;
    // Round caps and joins; a thickness of 0 is a hairline.
    virtual void stroke(const PathOps& path, const gfx::LineStyle& style) = 0;
};

void tracePaths(const Graphics& graphics, PathSink& sink);

}  // namespace rt

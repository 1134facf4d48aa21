#pragma once
// Vector drawing commands recorded by a Shape or Sprite; the renderer replays them.
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "runtime/Geometry.h"

namespace rt {

namespace detail {
struct FlatGraphics;  // commands flattened into polygons for bounds and hit tests
}

enum class GradientType { Linear, Radial };

struct GradientFill {
    GradientType type = GradientType::Linear;
    std::vector<std::uint32_t> colors;  // 0xRRGGBB
    std::vector<double> alphas;         // 0..1
    std::vector<double> ratios;         // 0..255
    // Maps the unit gradient box (-819.2..819.2 on x, as the authoring tools do) to local space.
    Matrix matrix;
    bool operator==(const GradientFill&) const = default;
};

namespace gfx {
struct BeginFill {
    std::uint32_t color;
    double alpha;
};
struct BeginGradientFill {
    GradientFill fill;
};
struct EndFill {};
struct LineStyle {
    double thickness;
    std::uint32_t color;
    double alpha;
};  // thickness < 0: no line
struct MoveTo {
    double x, y;
};
struct LineTo {
    double x, y;
};
struct CurveTo {
    double cx, cy, x, y;
};  // quadratic
struct CubicCurveTo {
    double c1x, c1y, c2x, c2y, x, y;
};
struct DrawRect {
    double x, y, w, h;
};
struct DrawRoundRect {
    double x, y, w, h, ellipseW, ellipseH;
};
struct DrawCircle {
    double x, y, r;
};
struct DrawEllipse {
    double x, y, w, h;
};
}  // namespace gfx

using GraphicsCommand =
    std::variant<gfx::BeginFill, gfx::BeginGradientFill, gfx::EndFill, gfx::LineStyle, gfx::MoveTo, gfx::LineTo,
                 gfx::CurveTo, gfx::CubicCurveTo, gfx::DrawRect, gfx::DrawRoundRect, gfx::DrawCircle, gfx::DrawEllipse>;

class Graphics {
public:
    void clear();
    void beginFill(std::uint32_t color, double alpha = 1.0);
    void beginGradientFill(GradientType type, std::vector<std::uint32_t> colors, std::vector<double> alphas,
                           std::vector<double> ratios, Matrix matrix = {});
    void endFill();
    void lineStyle(double thickness = -1, std::uint32_t color = 0, double alpha = 1.0);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH = -1);
    void drawCircle(double x, double y, double r);
    void drawEllipse(double x, double y, double w, double h);

    [[nodiscard]] const std::vector<GraphicsCommand>& commands() const { return commands_; }
    [[nodiscard]] bool empty() const { return commands_.empty(); }
    // Local bounds of everything drawn, strokes included.
    [[nodiscard]] Rect bounds() const;
    // Whether the local point lies inside a filled area (non-zero rule) or on a stroke.
    [[nodiscard]] bool hitTest(Point p) const;
    // hitTest by drawn shape, or only whether the point lies within the bounds.
    [[nodiscard]] bool hitTest(Point p, bool byShape) const {
        return byShape ? hitTest(p) : bounds().contains(p.x, p.y);
    }
    [[nodiscard]] std::uint64_t version() const { return version_; }

    // Called on every change; the owner uses it to raise its content version.
    std::function<void()> onChange;

private:
    void push(GraphicsCommand c);
    const detail::FlatGraphics& flattened() const;
    std::vector<GraphicsCommand> commands_;
    std::uint64_t version_ = 0;
    mutable Rect bounds_;
    mutable bool boundsDirty_ = true;
    mutable std::shared_ptr<const detail::FlatGraphics> flat_;
};

}  // namespace rt

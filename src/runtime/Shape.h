#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/Graphics.h"

namespace rt {

// A leaf that draws vector graphics and never takes the pointer itself.
class Shape : public DisplayObject {
public:
    Shape();
    [[nodiscard]] Graphics& graphics() { return graphics_; }
    [[nodiscard]] const Graphics& graphics() const { return graphics_; }
    [[nodiscard]] std::string typeName() const override { return "Shape"; }
    [[nodiscard]] Rect contentBounds() const override { return graphics_.bounds(); }
    [[nodiscard]] bool hitTestContent(Point local, bool shape) const override;

private:
    Graphics graphics_;
};

}  // namespace rt

/*
 * Adds one Graphics object to a container and reports its bounds as the sprite's own content; the
 * button and hand-cursor flags are merely stored here.
 */
#pragma once
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Graphics.h"

namespace rt {

// A container with its own vector graphics, drawn behind its children.
class Sprite : public DisplayObjectContainer {
public:
    Sprite();
    [[nodiscard]] Graphics& graphics() { return graphics_; }
    [[nodiscard]] const Graphics& graphics() const { return graphics_; }
    [[nodiscard]] bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    [[nodiscard]] bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }
    [[nodiscard]] std::string typeName() const override { return "Sprite"; }
    // Covers the sprite's own drawing alone; children take no part in this result.
    [[nodiscard]] Rect contentBounds() const override { return graphics_.bounds(); }
    [[nodiscard]] bool hitTestContent(Point local, bool shape) const override;

private:
    Graphics graphics_;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
};

}  // namespace rt

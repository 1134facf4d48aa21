#pragma once
// Fits the 800 x 480 design to the 1280 x 768 stage and maps points between the two.
#include <cstdint>
#include <memory>

#include "runtime/Context.h"
#include "runtime/DisplayObject.h"
#include "runtime/Geometry.h"
#include "runtime/Sprite.h"

class ScreenSizer {
public:
    static constexpr int DESIGN_WIDTH = 800;
    static constexpr int DESIGN_HEIGHT = 480;

    explicit ScreenSizer(rt::Sprite& rootView);
    ~ScreenSizer();
    static inline rt::ContextPointer<ScreenSizer> INS;  // the current context's

    // Stage point (x, y) against the object: its drawn shape with shapeFlag, else its box.
    [[nodiscard]] bool hitTest(const rt::DisplayObject& obj, std::int32_t x, std::int32_t y,
                               bool shapeFlag = false) const;
    // Design point to stage point and back.
    [[nodiscard]] rt::Point toStage(rt::Point design) const { return {design.x * _sclY + _xOffset, design.y * _sclY}; }
    [[nodiscard]] rt::Point toDesign(rt::Point stage) const { return {(stage.x - _xOffset) / _sclY, stage.y / _sclY}; }

    [[nodiscard]] std::int32_t widthStage() const { return _widthStage; }
    [[nodiscard]] std::int32_t heightStage() const { return _heightStage; }
    [[nodiscard]] double sclX() const { return _sclX; }
    [[nodiscard]] double sclY() const { return _sclY; }
    [[nodiscard]] double xOffset() const { return _xOffset; }
    [[nodiscard]] rt::Sprite& rootView() const { return _rootView; }
    [[nodiscard]] std::int32_t width() const { return static_cast<std::int32_t>((_widthStage - _xOffset) / _sclY); }
    [[nodiscard]] std::int32_t height() const { return static_cast<std::int32_t>(_heightStage / _sclY); }
    [[nodiscard]] double xOffsetWin() const { return -_xOffset / _sclY; }

private:
    std::int32_t _widthStage = 1280;
    std::int32_t _heightStage = 768;
    double _sclX = 1;
    double _sclY = 1;
    double _xOffset = 0;
    rt::Sprite& _rootView;
};

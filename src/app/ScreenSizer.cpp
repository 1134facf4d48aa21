/*
 * Scales the root view by the height ratio on both axes and centres it across: 1280 x 768 gives
 * 1.6 for both ratios, so the offset is 0.
 */
#include "app/ScreenSizer.h"

ScreenSizer::ScreenSizer(rt::Sprite& rootView) : _rootView(rootView) {
    INS = this;
    _sclX = static_cast<double>(_widthStage) / DESIGN_WIDTH;
    _sclY = static_cast<double>(_heightStage) / DESIGN_HEIGHT;
    _xOffset = -(DESIGN_WIDTH / 2.0) * (_sclY - _sclX);
    _rootView.setScaleX(_sclY);
    _rootView.setScaleY(_sclY);
    _rootView.setX(_xOffset);
}

ScreenSizer::~ScreenSizer() {
    // A later sizer may have taken INS over, so only an own registration is cleared.
    if (INS == this) INS = nullptr;
}

bool ScreenSizer::hitTest(const rt::DisplayObject& obj, std::int32_t x, std::int32_t y, bool shapeFlag) const {
    return obj.hitTestPoint(x, y, shapeFlag);
}

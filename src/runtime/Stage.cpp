/*
 * Makes the stage its own root and keeps the frame rate finite and positive.
 */
#include "runtime/Stage.h"

#include <cmath>

namespace rt {

Stage::Stage(Runtime& runtime) : runtime_(runtime) { stage_ = this; }

Stage::~Stage() = default;

void Stage::setFrameRate(double fps) {
    if (!std::isfinite(fps) || fps <= 0) return;
    frameRate_ = std::clamp(fps, 0.01, 1000.0);
}

}  // namespace rt

#pragma once
// Grooming scenes: the scene clip, its pieces and the hint pictures of the seven games.
#include "runtime/ArtLibrary.h"

namespace art {

// The hint picture `anm` of hint frame 6 to 12 (one per grooming game), with its `pet` clip;
// null for other frames.
rt::Timeline::Factory groomingHintAnm(int hintFrame);

}  // namespace art

// Art of what lies over any screen: the leave overlay, its resume view and quit question.
#include "art/Art.h"
#include "art/Draw.h"

namespace art {

void registerOverlaysArt(rt::ArtLibrary& /*lib*/) {}

}  // namespace art

// Art of the level select, loading and result screens and the win room.
#include "art/Art.h"
#include "art/Draw.h"

namespace art {

void registerScreensArt(rt::ArtLibrary& /*lib*/) {}

}  // namespace art

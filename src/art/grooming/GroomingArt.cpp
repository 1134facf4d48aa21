// Art of the grooming scenes: the mother close up, the toolbar and every mini-game.
#include "art/Art.h"
#include "art/Draw.h"

namespace art {

void registerGroomingArt(rt::ArtLibrary& /*lib*/) {}

}  // namespace art

// Art of the mothers and their babies: kittens, puppies and fox cubs, with their moods and frames.
#include "art/Art.h"
#include "art/Draw.h"

namespace art {

void registerPetsArt(rt::ArtLibrary& /*lib*/) {}

}  // namespace art

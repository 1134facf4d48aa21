// Art of the level select, loading and result screens and the win room.
#include "art/screens/ScreensArt.h"

#include "art/Art.h"

namespace art {

void registerScreensArt(rt::ArtLibrary& lib) {
    registerLevelSelectArt(lib);
    registerResultArt(lib);
}

}  // namespace art

#pragma once
// The game's art library: every art class the game names, drawn as vector art. Each area of art
// registers its classes through its own function; app::registerAll calls them all.
#include "runtime/ArtLibrary.h"

namespace art {

void registerShellArt(rt::ArtLibrary& library);
void registerConsentArt(rt::ArtLibrary& library);

}  // namespace art

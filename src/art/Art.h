#pragma once
// The game's art library: every art class the game names, drawn as vector art.
#include "runtime/ArtLibrary.h"

namespace art {

// Registers every art class once; later calls do nothing.
void registerAll(rt::ArtLibrary& library = rt::ArtLibrary::instance());

// Per-area registration, called by registerAll.
void registerShellArt(rt::ArtLibrary& library);
void registerConsentArt(rt::ArtLibrary& library);

}  // namespace art

#pragma once
// The parts of the screens area; registerScreensArt calls both.
#include "runtime/ArtLibrary.h"

namespace art {

// LevelSelectArt.cpp: level selection, its curtain and the loading view.
void registerLevelSelectArt(rt::ArtLibrary& lib);
// ResultArt.cpp: the win and fail screens and the party room.
void registerResultArt(rt::ArtLibrary& lib);

// Whether the result screens built from now on set More games apart from Next and Replay
// (further off and smaller), or side by side as first drawn.
void setMoreGamesApart(bool apart);
// The result screens made next are calm: nothing on them spins, hops or swings.
void setCalmScreens(bool calm);

}  // namespace art

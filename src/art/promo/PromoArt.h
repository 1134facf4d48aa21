#pragma once
// The promotion views' art, one file per view; registerPromoArt calls each.
#include "runtime/ArtLibrary.h"

namespace art {

// BannerArt.cpp: the carousel and the banner slot.
void registerBannerArt(rt::ArtLibrary& lib);
// MoreGamesArt.cpp: the more-games screen and its rows.
void registerMoreGamesArt(rt::ArtLibrary& lib);
// InterstitialArt.cpp: the house interstitial's built-in frames and close buttons.
void registerInterstitialArt(rt::ArtLibrary& lib);
// GateArt.cpp: the grown-ups' question asked before anything leaves the game.
void registerGateArt(rt::ArtLibrary& lib);

}  // namespace art

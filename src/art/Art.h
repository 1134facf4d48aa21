#pragma once
// The game's art library: every art class the game names, drawn as vector art, kept by area.
// Each area registers its classes through its own function below; app::registerAll
// (src/app/Registration.cpp) calls every one of them at start-up.
#include "runtime/ArtLibrary.h"

namespace art {

// ShellArt.cpp: the root clip's backdrop, the preloader panel and the main menu.
void registerShellArt(rt::ArtLibrary& lib);
// nursery/: the nursery room, its props, pads and bowls.
void registerNurseryArt(rt::ArtLibrary& lib);
// pets/: the mothers and their babies.
void registerPetsArt(rt::ArtLibrary& lib);
// grooming/: the grooming scenes and their mini-games.
void registerGroomingArt(rt::ArtLibrary& lib);
// screens/: level select, loading and result screens, the win room.
void registerScreensArt(rt::ArtLibrary& lib);
// consent/: the consent popups and the privacy bar.
void registerConsentArt(rt::ArtLibrary& lib);
// promo/: the promotion views.
void registerPromoArt(rt::ArtLibrary& lib);
// overlays/: the leave overlay and whatever lies over every screen.
void registerOverlaysArt(rt::ArtLibrary& lib);
// ads/: the loading cover of the ad break, and the simulated ad network's test cards and banner.
void registerAdsArt(rt::ArtLibrary& lib);

// Cues told by colour (hunger, soiled pads, mistakes) also differ by shape on the clips made next;
// a mistake's mark also shakes its head unless screens are calm.
void setShapeCues(bool on, bool calm = false);

}  // namespace art

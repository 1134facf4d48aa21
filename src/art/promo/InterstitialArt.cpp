#include "art/Draw.h"
#include "art/promo/PromoArt.h"

namespace art {

void registerInterstitialArt(rt::ArtLibrary& /*lib*/) {}

}  // namespace art

#include "art/Draw.h"
#include "art/promo/PromoArt.h"

namespace art {

void registerBannerArt(rt::ArtLibrary& /*lib*/) {}

}  // namespace art

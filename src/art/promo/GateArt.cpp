#include "art/Draw.h"
#include "art/promo/PromoArt.h"

namespace art {

void registerGateArt(rt::ArtLibrary& /*lib*/) {}

}  // namespace art

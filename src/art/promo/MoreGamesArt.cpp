#include "art/Draw.h"
#include "art/promo/PromoArt.h"

namespace art {

void registerMoreGamesArt(rt::ArtLibrary& /*lib*/) {}

}  // namespace art

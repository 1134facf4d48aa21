// Art of the promotion views: more games, banners and interstitials.
#include "art/Art.h"
#include "art/Draw.h"

namespace art {

void registerPromoArt(rt::ArtLibrary& /*lib*/) {}

}  // namespace art

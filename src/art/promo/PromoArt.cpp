// Art of the promotion views: more games, banners and interstitials.
#include "art/promo/PromoArt.h"

#include "art/Art.h"

namespace art {

void registerPromoArt(rt::ArtLibrary& lib) {
    registerBannerArt(lib);
    registerMoreGamesArt(lib);
    registerInterstitialArt(lib);
    registerGateArt(lib);
}

}  // namespace art

// Arbitrary bytes as the interstitial impression reply: never a crash; the set changes only for
// an "ok" result, and the next impression and click read whatever set it left.
// fuzz-max-len: 1048640
#include "PromoReplyFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    promofuzz::startOnce();
    Tavimo::state().client.interstitialAds->DATA.reset();
    Tavimo::interstitialImpressionReply(promofuzz::reply(data, size));
    Tavimo::interstitialSendImpressions();
    Tavimo::state().client.interstitialAds->pictureClicked();
    return 0;
}

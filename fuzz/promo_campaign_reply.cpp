// Arbitrary bytes as the banner campaign reply: never a crash; a taken set always has "games".
// fuzz-max-len: 1048640
#include "PromoReplyFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    promofuzz::startOnce();
    Tavimo::dataNextLoaded.reset();
    Tavimo::campaignReply(promofuzz::reply(data, size));
    if (Tavimo::dataNextLoaded && !Tavimo::dataNextLoaded->contains("games")) std::abort();
    // The strip's impressions read the same shapes.
    if (Tavimo::dataNextLoaded) {
        Tavimo::impressionBannerV1(*Tavimo::dataNextLoaded);
        Tavimo::bannerAlreadySendedImpressions.clear();
        Tavimo::impressionBannerV2(*Tavimo::dataNextLoaded, 0);
    }
    return 0;
}

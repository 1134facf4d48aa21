// Arbitrary bytes as the banner campaign reply: never a crash; a taken set always has "games".
// fuzz-max-len: 1048640
#include "PromoReplyFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    promofuzz::startOnce();
    Tavimo::state().client.dataNextLoaded.reset();
    Tavimo::campaignReply(promofuzz::reply(data, size));
    if (Tavimo::state().client.dataNextLoaded && !Tavimo::state().client.dataNextLoaded->contains("games")) std::abort();
    // The strip's impressions read the same shapes.
    if (Tavimo::state().client.dataNextLoaded) {
        Tavimo::impressionBannerV1(*Tavimo::state().client.dataNextLoaded);
        Tavimo::state().client.bannerAlreadySendedImpressions.clear();
        Tavimo::impressionBannerV2(*Tavimo::state().client.dataNextLoaded, 0);
    }
    return 0;
}

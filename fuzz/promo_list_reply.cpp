// Arbitrary bytes as the more-games list reply: never a crash, the list gate closes for good, and
// the list never switches the view on.
// fuzz-max-len: 1048640
#include "PromoReplyFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    promofuzz::startOnce();
    Tavimo::state().client.moreGameListloaded = -1;
    const bool enabled = Tavimo::state().client.moreGamesEnable;
    Tavimo::moreAppsReply(promofuzz::reply(data, size));
    if (Tavimo::state().client.moreGameListloaded != 1 || Tavimo::state().client.moreGamesEnable != enabled) std::abort();
    return 0;
}

// Arbitrary bytes as the authorisation reply: never a crash, the gate always ends taken, and the
// values taken from it stay in their ranges.
// fuzz-max-len: 1048640
#include "PromoReplyFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    promofuzz::startOnce();
    Tavimo::state().client.getAuthLoaded = -1;
    Tavimo::getAuthReply(promofuzz::reply(data, size));
    if (Tavimo::state().client.getAuthLoaded != 1) std::abort();
    // A second reply in the same window is dropped.
    const auto master = Tavimo::state().client.master_id;
    Tavimo::getAuthReply(promofuzz::reply(data, size));
    if (Tavimo::state().client.master_id != master) std::abort();
    if (Tavimo::state().client.moreGamesEnable && Tavimo::state().client.moreGamesApp->isOpen() && Tavimo::state().client.moreGamesAppList.size() > size)
        std::abort();
    return 0;
}

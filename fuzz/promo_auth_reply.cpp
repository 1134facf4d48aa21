// Arbitrary bytes as the authorisation reply: never a crash, the gate always ends taken, and the
// values taken from it stay in their ranges.
// fuzz-max-len: 1048640
#include "PromoReplyFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    promofuzz::startOnce();
    Tavimo::getAuthLoaded = -1;
    Tavimo::getAuthReply(promofuzz::reply(data, size));
    if (Tavimo::getAuthLoaded != 1) std::abort();
    // A second reply in the same window is dropped.
    const auto master = Tavimo::master_id;
    Tavimo::getAuthReply(promofuzz::reply(data, size));
    if (Tavimo::master_id != master) std::abort();
    if (Tavimo::moreGamesEnable && Tavimo::moreGamesApp->isOpen() && Tavimo::moreGamesAppList.size() > size)
        std::abort();
    return 0;
}

/*
 * Shared lookups for the screens that give null for whatever is absent, and the one range check on
 * level indexes.
 */
#include "screens/ScreenLinks.h"

#include <stdexcept>

#include "app/AppRoot.h"
#include "app/Main.h"
#include "runtime/Log.h"
#include "runtime/MovieClip.h"
#include "runtime/TextField.h"

namespace screens {

AppRoot* appRoot() { return Main::INS ? dynamic_cast<AppRoot*>(Main::INS->parent()) : nullptr; }

bool checkLevelIndex(std::int32_t index, const char* where) {
    if (index >= 0 && index <= 21) return true;
    std::string what = std::string(where) + ": no level with index " + std::to_string(index);
#ifdef PURRWICK_CHECKS
    throw std::out_of_range(what);
#else
    // One flag for all callers: after the first bad index, later ones are refused without a log
    // line.
    static bool logged = false;
    if (!logged) rt::log("[OsvLoading] " + what + ", ignored");
    logged = true;
    return false;
#endif
}

std::shared_ptr<rt::TextField> textOf(const rt::MovieClip& parent, const std::string& child) {
    // A child that is missing or cannot hold children ends in null.
    auto holder = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(parent.getChildByName(child));
    return holder ? holder->getChild<rt::TextField>("txt") : nullptr;
}

}  // namespace screens

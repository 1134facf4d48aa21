/*
 * Small lookups the screens share: the root clip, a level index check, a text field inside a named
 * child, and the frame that matches the current family. Each lookup answers a missing clip or host
 * with null, a skip or frame 1, so callers can run with only part of the game built.
 */
#include "screens/ScreenLinks.h"

#include <stdexcept>

#include "app/AppRoot.h"
#include "app/Main.h"
#include "childfirst/ChildFirst.h"
#include "screens/LevelHost.h"
#include "runtime/Context.h"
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
    struct Logged {
        bool once = false;
    };
    // The flag lives in the run's context, so a new run logs its first bad index again.
    bool& logged = rt::contextual<Logged>().once;  // once a run
    if (!logged) rt::log("[OsvLoading] " + what + ", ignored");
    logged = true;
    return false;
#endif
}

std::shared_ptr<rt::TextField> textOf(const rt::MovieClip& parent, const std::string& child) {
    auto holder = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(parent.getChildByName(child));
    return holder ? holder->getChild<rt::TextField>("txt") : nullptr;
}

// Walks each path one name at a time. For "family/mom" the first round finds "family" and cuts the
// path to "mom"; the second finds no slash and takes that child as the clip. A missing step makes
// `at` null and ends the walk.
void showFrameOf(const rt::MovieClip& screen, std::initializer_list<std::string_view> paths, int frame) {
    for (std::string_view path : paths) {
        const rt::DisplayObjectContainer* at = &screen;
        std::shared_ptr<rt::MovieClip> clip;
        while (at) {
            const auto slash = path.find('/');
            auto next = at->getChildByName(path.substr(0, slash));
            if (slash == std::string_view::npos) {
                clip = std::dynamic_pointer_cast<rt::MovieClip>(next);
                break;
            }
            path.remove_prefix(slash + 1);
            at = dynamic_cast<const rt::DisplayObjectContainer*>(next.get());
        }
        if (clip) clip->gotoAndStop(frame);
    }
}

// Families 1, 2 and 3 give frames 2, 3 and 4; any other number falls back to 1.
int familyFrame() {
    auto* host = LevelHost::current();
    if (childfirst::classic() || !host) return 1;
    const int type = host->family();
    return type >= 1 && type <= 3 ? 1 + type : 1;
}

}  // namespace screens

#include "screens/OsvFaild.h"

#include <string>

#include "art/Draw.h"
#include "game/Game.h"
#include "runtime/Log.h"

namespace {
constexpr int LAST_FRAME = 40;

std::shared_ptr<rt::Timeline> failTimeline() {
    auto t = std::make_shared<rt::Timeline>(LAST_FRAME);
    t->place("panel", art::shape([](rt::Graphics& g) {
                 art::panel(g, 200, 120, 400, 200, 40, art::color::cream, art::color::coral);
             }),
             2, LAST_FRAME);
    t->place("txtGameOver", art::label(400, 50, 36, art::color::coral, "GAME OVER"), 2, LAST_FRAME,
             rt::Placement{200, 195});
    return t;
}
}  // namespace

OsvFaild::OsvFaild() {
    setTimeline(failTimeline());
    setArtClass("OsvFaildMc");
    addFrameScript(LAST_FRAME, [this] {
        gotoAndStop(1);
        if (Game::INS) Game::INS->replayLevel();
        ++loseNumber;
        rt::log("lose number is : " + std::to_string(loseNumber));
    });
    gotoAndStop(1);
}

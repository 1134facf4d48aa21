#include "screens/WinRoom.h"

#include "art/Draw.h"
#include "game/Game.h"

namespace {
constexpr int LAST_FRAME = 60;

std::shared_ptr<rt::Timeline> winRoomTimeline() {
    auto t = std::make_shared<rt::Timeline>(LAST_FRAME);
    t->place("bg", art::shape([](rt::Graphics& g) {
                 art::panel(g, 0, 0, 800, 480, 0, art::color::cream, art::color::sun);
                 art::heart(g, 400, 200, 90, art::color::rose);
             }),
             1, LAST_FRAME);
    t->place("txt", art::label(600, 60, 44, art::color::rose, "CONGRATULATIONS"), 1, LAST_FRAME,
             rt::Placement{100, 60});
    return t;
}
}  // namespace

WinRoom::WinRoom() {
    setTimeline(winRoomTimeline());
    setArtClass("WinRoomMc");
    addFrameScript(LAST_FRAME, [this] {
        stop();
        if (auto* p = parent()) p->removeChild(this);
        if (Game::INS) {
            Game::INS->setPause(false);
            Game::INS->chooseLevel();
        }
    });
    gotoAndStop(1);
}

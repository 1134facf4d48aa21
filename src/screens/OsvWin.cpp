#include "screens/OsvWin.h"

#include "app/SoundManager.h"
#include "art/Draw.h"
#include "game/Game.h"

namespace {
constexpr int LAST_FRAME = 30;

std::shared_ptr<rt::Timeline> winTimeline() {
    auto t = std::make_shared<rt::Timeline>(LAST_FRAME);
    t->place("panel", art::shape([](rt::Graphics& g) {
                 art::panel(g, 200, 90, 400, 260, 40, art::color::cream, art::color::leaf);
                 art::star(g, 400, 170, 50, 22, art::color::sun);
             }),
             2, LAST_FRAME);
    t->place("txtWellDone", art::label(400, 50, 36, art::color::leaf, "WELL DONE"), 2, LAST_FRAME,
             rt::Placement{200, 220});
    t->place(
        "nxBtn",
        [] {
            auto b = std::make_shared<rt::MovieClip>();
            art::panel(b->graphics(), -70, -28, 140, 56, 28, art::color::leaf, 0x3C9A58);
            b->setButtonMode(true);
            return std::static_pointer_cast<rt::DisplayObject>(b);
        },
        16, 16, rt::Placement{400, 300});
    return t;
}
}  // namespace

OsvWin::OsvWin() {
    setTimeline(winTimeline());
    setArtClass("OsvWinMc");
    addFrameScript(16, [this] { stop(); });
    addFrameScript(LAST_FRAME, [this] {
        gotoAndStop(1);
        if (Game::INS) Game::INS->levelPlus();
    });
    gotoAndStop(1);
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &OsvWin::onNext);
}

OsvWin::~OsvWin() { removeListenersOf(this); }

void OsvWin::onNext(rt::Event& e) {
    auto nx = getChildByName("nxBtn");
    if (!nx || e.target() != nx.get()) return;
    if (SoundManager::INS) SoundManager::INS->sfx(0);
    play();
}

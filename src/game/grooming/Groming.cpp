#include "game/grooming/Groming.h"

#include "app/SoundManager.h"
#include "art/Draw.h"
#include "game/Game.h"
#include "game/grooming/GuiGroom.h"
#include "screens/OsvLoading.h"
#include "screens/OsvWin.h"

namespace {
constexpr int STEP_TICKS = 60;

std::shared_ptr<rt::Timeline> gromingTimeline() {
    auto t = std::make_shared<rt::Timeline>(8);
    t->place("scene", art::shape([](rt::Graphics& g) {
                 art::panel(g, 0, 0, 800, 480, 0, art::color::mint, art::color::leaf);
                 art::kittenFace(g, 400, 220, 110, art::color::orange, art::color::pink);
             }),
             1, 7);
    return t;
}
}  // namespace

Groming::Groming(std::shared_ptr<OsvWin> osvWin) : _osvWin(std::move(osvWin)) {
    setTimeline(gromingTimeline());
    setArtClass("GromingMc");
    gotoAndStop(totalFrames());
    addEventListener(rt::Event::ENTER_FRAME, this, &Groming::onTick);
}

Groming::~Groming() { removeListenersOf(this); }

GuiGroom& Groming::gui() {
    if (!_gui) _gui = std::make_shared<GuiGroom>();
    return *_gui;
}

void Groming::startNew(std::int32_t character) {
    _char = character;
    gotoAndStop(_numActNow < 4 ? _numActNow + 1 : 4 + character);
    _running = 0;
}

void Groming::backToMenu() {
    _numActNow = 0;
    _running = -1;
    gotoAndStop(totalFrames());
}

void Groming::onTick(rt::Event&) {
    if (_running < 0 || !parent() || (Game::INS && Game::INS->pause())) return;
    if (++_running < STEP_TICKS) return;
    _running = -1;
    ++OsvLoading::_admobCounter;
    ++_numActNow;
    if (SoundManager::INS) SoundManager::INS->sfx(2);
    if (_osvWin) _osvWin->gotoAndPlay(2);
}

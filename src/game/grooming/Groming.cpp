/*
 * Runs the grooming mini games one after another. startNew creates the act for the step in
 * _numActNow and starts it, and onTick updates it on each frame unless the game is paused or held.
 * proPlus adds up progress until 100 ends the act and moves the step on, so the next startNew
 * picks the following one.
 */
#include "game/grooming/Groming.h"

#include <algorithm>
#include <cmath>

#include "game/Props.h"
#include "game/grooming/GuiGroom.h"
#include "game/grooming/MgAvoid.h"
#include "game/grooming/MgClaw.h"
#include "game/grooming/MgFoam.h"
#include "game/grooming/MgMice.h"
#include "game/grooming/MgRub.h"
#include "game/grooming/MgWashOff.h"
#include "game/grooming/MgWipe.h"
#include "runtime/ArtLibrary.h"
#include "screens/OsvLoading.h"
#include "screens/OsvWin.h"

namespace {
template <class T>
std::unique_ptr<MiniGame> make() {
    return std::make_unique<T>();
}
// With the fast-win test switch every step counts fifty times.
constexpr double FAST_WIN_FACTOR = 50;
}  // namespace

// The order is the index that kindOf yields: 0 is MgFoam, 6 is MgAvoid.
const std::array<Groming::MakeAct, 7> Groming::_arrAllAct{make<MgFoam>, make<MgRub>,  make<MgWashOff>, make<MgWipe>,
                                                          make<MgMice>, make<MgClaw>, make<MgAvoid>};

Groming::Groming(std::shared_ptr<OsvWin> osvWin, GroomHost* game) : _osvWin(std::move(osvWin)), _game(game) {
    rt::ArtLibrary::instance().apply(*this, "GromingMc");
    stop();
    addEventListener(rt::Event::ENTER_FRAME, this, &Groming::onTick);
    gui().setY(396);
    gotoAndStop(totalFrames());
}

Groming::~Groming() {
    removeListenersOf(this);
    if (_actNow) _actNow->dispose();
}

GuiGroom& Groming::gui() {
    if (!_gui) {
        _gui = std::make_shared<GuiGroom>(_game);
        _gui->setY(395);
    }
    return *_gui;
}

void Groming::onTick(rt::Event&) {
    // Ended acts are freed here and not in endAct, so an act that finishes during its own upd is
    // not destroyed while that call runs.
    _retired.reset();
    if (_game && (_game->pause() || _game->playHeld())) return;
    if (_actNow) _actNow->upd();
}

void Groming::startNew(std::int32_t ch) {
    _char = ch;
    _pro = 0;
    redraw();
    if (_actNow) endAct();
    _actNow = _arrAllAct[static_cast<std::size_t>(std::clamp(kindOf(_numActNow, ch), 0, 6))]();
    _actNow->start(*this, ch);
    if (auto osv = groom::clip(*this, "osv")) osv->gotoAndPlay(2);
    showHint(hintFrameOf(_numActNow, ch));
}

void Groming::backToMenu() {
    _numActNow = 0;
    if (_actNow) endAct();
    gotoAndStop(totalFrames());
}

void Groming::endAct() {
    _actNow->dispose();
    _retired = std::move(_actNow);
}

bool Groming::proPlus(double add) {
    _pro += _game && _game->fastWin() ? add * FAST_WIN_FACTOR : add;
    redraw();
    // The _actNow test keeps progress added after the end from counting a second win; true tells
    // the caller that the act has been disposed.
    if (_actNow && _pro >= 100) {
        ++OsvLoading::_admobCounter;
        ++_numActNow;
        endAct();
        groom::sfx(Sfx::Win);
        if (_osvWin) _osvWin->gotoAndPlay(2);
        return true;
    }
    return false;
}

void Groming::redraw() {
    auto bar = gui().vis1();
    if (!bar) return;
    // Progress 50 gives 1 + floor(49.5) = 50; the clamp below catches progress past 100.
    int frame = 1 + static_cast<int>(std::floor(99 * _pro / 100));
    bar->gotoAndStop(std::clamp(frame, 1, bar->totalFrames()));
}

void Groming::showHint(int frame) {
    if (!_game) return;
    Hint& hint = _game->hint();
    hint.show(frame);
    auto& mc = hint.mc();
    if (auto btn = mc->getChildByName("btn")) btn->setVisible(false);
    // show has just hidden the clip for pictures 6 to 12 and moved it to (320, -5), so visibility
    // and place must be set after that call.
    mc->setVisible(true);
    hint.setVisible(true);
    mc->setPosition(HINT_X, HINT_Y);
    auto vid = mc->getChild<rt::MovieClip>("vid");
    auto anm = vid ? vid->getChild<rt::MovieClip>("anm") : nullptr;
    if (auto pet = anm ? anm->getChild<rt::MovieClip>("pet") : nullptr) pet->gotoAndStop(_char);
}

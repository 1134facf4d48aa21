#include "game/grooming/Groming.h"

#include <algorithm>
#include <cmath>

#include "game/grooming/MgAvoid.h"
#include "game/grooming/MgClaw.h"
#include "game/grooming/MgFoam.h"
#include "game/grooming/MgMice.h"
#include "game/grooming/MgRub.h"
#include "game/grooming/MgWashOff.h"
#include "game/grooming/MgWipe.h"
#include "runtime/ArtLibrary.h"

namespace {
template <class T>
std::unique_ptr<MiniGame> make() {
    return std::make_unique<T>();
}
}  // namespace

const std::array<Groming::MakeAct, 7> Groming::_arrAllAct{make<MgFoam>, make<MgRub>,  make<MgWashOff>, make<MgWipe>,
                                                          make<MgMice>, make<MgClaw>, make<MgAvoid>};

Groming::Groming(std::shared_ptr<rt::MovieClip> osvWin) : _osvWin(std::move(osvWin)) {
    rt::ArtLibrary::instance().apply(*this, "GromingMc");
    stop();
    addEventListener(rt::Event::ENTER_FRAME, this, &Groming::onTick);
    gotoAndStop(totalFrames());
}

Groming::~Groming() {
    if (_actNow) _actNow->dispose();
}

void Groming::onTick(rt::Event&) {
    _retired.reset();
    if (!_actNow) return;
    _actNow->upd();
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
    _pro += add;
    redraw();
    if (_actNow && _pro >= 100) {
        _numActNow += 1;
        endAct();
        groom::sfx(2);
        if (_osvWin) _osvWin->gotoAndPlay(2);
        return true;
    }
    return false;
}

void Groming::redraw() {}

void Groming::showHint(int) {}

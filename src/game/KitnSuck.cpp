/*
 * Fills the pet at a nursing place tick by tick while it is shown. A granted press hides it, sets
 * it back on its place and hands it to the room; actBk shows it where it was dropped, and ef flies
 * it home before its milk rises again.
 */
#include "game/KitnSuck.h"

#include <algorithm>

#include "app/Main.h"
#include "game/GM.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Stage.h"

KitnSuck::KitnSuck(RoomHost& host) : _room(host) {
    rt::ArtLibrary::instance().apply(*this, "KitnSuckMc");
    gotoAndStop(1);
    setVisible(false);
    if (Main::STAGE) Main::STAGE->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &KitnSuck::onStageDown);
}

void KitnSuck::setPlace(std::int32_t px, std::int32_t py) {
    _xs = px;
    _ys = py;
    setPosition(px, py);
}

bool KitnSuck::canTake(double stageX, double stageY) const {
    if (!stage() || !visible() || _room.kitnAlreadyTaken() || _room.pause() || _fly) return false;
    return hitTestPoint(stageX, stageY, true);
}

void KitnSuck::onStageDown(rt::Event&) {
    if (!_room.pressPicks(this)) return;
    setVisible(false);
    setPosition(_xs, _ys);
    // Each family has two frames: for type 2, frame 4 once taken and frame 3 after landing at the
    // place.
    gotoAndStop(_room.type() * 2);
    _room.takeKitnFromMom(*this);
}

void KitnSuck::updBar() {
    if (auto bar = getChild<rt::MovieClip>("milkBarSpr")) bar->gotoAndStop(1 + 99 * _milk / 10000);
}

void KitnSuck::endFlight() {
    if (!_fly) return;
    _fly = false;
    setPosition(_xs, _ys);
    setScale(1);
}

void KitnSuck::ef() {
    if (!visible()) return;
    if (_fly) {
        if (flyHome(*this, _xs, _ys, 0.6)) {
            _fly = false;
            gotoAndStop(_room.type() * 2 - 1);
            setScale(1);
            updBar();
        }
        return;
    }
    const double speed = _room.milkRecoverSpeed();
    // At speed 1 an empty pet gains 40 a tick and is full after 250; the cast drops fractions, so
    // speed 0.51 adds 20, not 20.4.
    _milk = std::min(10000, static_cast<std::int32_t>(_milk + 40 * speed));
    updBar();
}

void KitnSuck::actBk(std::int32_t px, std::int32_t py, bool) {
    updBar();
    _fly = true;
    setVisible(true);
    setPosition(px, py);
}

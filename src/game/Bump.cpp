/*
 * Lets a soiled pad be lifted from its floor spot and glides it home when the drop fails. Lifting
 * empties the spot and records its home, which actBk and the later ef ticks rely on.
 */
#include "game/Bump.h"

#include "app/Main.h"
#include "game/GM.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Stage.h"

Bump::Bump(RoomHost& host) : _room(host) {
    rt::ArtLibrary::instance().apply(*this, "bumpMc");
    gotoAndStop(3);
    if (Main::STAGE) Main::STAGE->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &Bump::onStageDown);
}

// Frame 2, the soiled pad, is the one state that can be lifted; a spot in flight refuses a second
// press.
bool Bump::canTake(double stageX, double stageY) const {
    if (!stage() || !visible() || _room.pause() || _fly || currentFrame() != 2) return false;
    return hitTestPoint(stageX, stageY, true);
}

void Bump::onStageDown(rt::Event&) {
    if (!_room.pressPicks(this)) return;
    gotoAndStop(3);
    _xs = static_cast<std::int32_t>(x());
    _ys = static_cast<std::int32_t>(y());
    _landFrame = 2;
    _room.takeBump(*this);
}

void Bump::actBk(std::int32_t px, std::int32_t py) {
    _fly = true;
    gotoAndStop(4);
    setPosition(px, py);
}

void Bump::endFlight() {
    if (!_fly) return;
    _fly = false;
    setPosition(_xs, _ys);
    setScale(1);
    gotoAndStop(3);
}

void Bump::ef() {
    if (!visible() || !_fly) return;
    if (flyHome(*this, _xs, _ys, 0.6)) {
        gotoAndStop(_landFrame);
        setScale(1);
        _fly = false;
    }
}

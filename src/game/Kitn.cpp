/*
 * Moves a pet about the floor and runs down its needs, one ef call per tick. A walking pet heads
 * for a spot the room supplied, loses milk and fills towards a puddle; a granted press hides it
 * and hands it to the room. actBk shows it where it was dropped, and ef then flies it home before
 * walking goes on.
 */
#include "game/Kitn.h"

#include <cmath>

#include "app/Main.h"
#include "game/GM.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Stage.h"

namespace {
const char* animFor(std::int32_t type) {
    switch (type) {
    case 2: return "puppyAnim";
    case 3: return "foxAnim";
    default: return "kitnAnim";
    }
}
}  // namespace

Kitn::Kitn(RoomHost& host, std::shared_ptr<rt::DisplayObject> shadow, bool noPiss, std::int32_t type,
           double startMilkLvl)
    : _room(host), _noPiss(noPiss), _startMilkLvl(startMilkLvl), _shadow(std::move(shadow)) {
    setScale(SCALE);
    _anim = rt::ArtLibrary::instance().create(animFor(type));
    if (!_anim) _anim = std::make_shared<rt::MovieClip>();
    _anim->setName("anim");
    _anim->gotoAndStop(1);
    addChild(_anim);
    setPosition(320 + 50 * GM::random(), 250 + 50 * GM::random());
    newTarget();
    if (auto proP = _anim->getChildByName("proP")) proP->setVisible(!_noPiss);
    // The lower the start level, the fuller the pet may begin: at 1 this gives 0, at 0.75 it gives
    // 2500 times the random factor.
    _piss = static_cast<std::int32_t>((1 - _startMilkLvl) * 10000 * GM::random());
    _milk = 10000;
    barFrames();
    if (_shadow) _shadow->setPosition(x(), y());
    if (Main::STAGE) Main::STAGE->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &Kitn::onStageDown);
}

Kitn::~Kitn() { release(); }

void Kitn::release() {
    if (Main::STAGE) Main::STAGE->removeListenersOf(this);
}

std::shared_ptr<rt::MovieClip> Kitn::ps() const { return _anim->getChild<rt::MovieClip>("ps"); }

bool Kitn::canTake(double stageX, double stageY) const {
    if (!stage() || !visible() || _room.kitnAlreadyTaken() || _room.pause() || _fly) return false;
    return hitTestPoint(stageX, stageY, true);
}

void Kitn::onStageDown(rt::Event&) {
    if (!_room.pressPicks(this)) return;
    // Home must be kept before the pet is parked at x 5000, or an unflagged return would fly
    // there.
    _xs = static_cast<std::int32_t>(x());
    _ys = static_cast<std::int32_t>(y());
    _act = true;
    setVisible(false);
    setX(5000);
    if (_shadow) _shadow->setX(5000);
    _anim->gotoAndStop(5);
    _room.takeKitn(*this);
}

void Kitn::newTarget() {
    // Draws again until the spot differs from the present target, so the room needs at least two
    // spots to offer for this to end.
    do {
        _room.updPointNewPos();
    } while (_room.pointNewPos().x == _nx && _room.pointNewPos().y == _ny);
    _nx = _room.pointNewPos().x;
    _ny = _room.pointNewPos().y;
    _direction = GM::pdir(x(), y(), _nx, _ny);
}

void Kitn::ef() {
    if (_act) return;
    if (_fly) {
        if (flyHome(*this, _xs, _ys, 0.6)) {
            _fly = false;
            _anim->gotoAndStop(1);
            setScale(SCALE);
            newTarget();
            updBars();
        }
        return;
    }
    const auto dist = GM::pdis2(x(), y(), _nx, _ny);
    _direction = GM::pdir(x(), y(), _nx, _ny);
    // Dividing by 57.3 turns degrees into radians; the sine is subtracted because y grows
    // downwards on the stage.
    setPosition(x() + _speed * std::cos(_direction / 57.3), y() - _speed * std::sin(_direction / 57.3));
    if (dist < 25) newTarget();
    int frame = 4;
    if (_direction > 180 && _direction < 270)
        frame = 1;
    else if (_direction >= 270)
        frame = 2;
    else if (_direction >= 90)
        frame = 3;
    _anim->gotoAndStop(frame);
    updBars();
}

void Kitn::updBars() {
    if (!_noPiss) _piss += _milkStep;
    if (_piss > _milkMax) {
        _piss = static_cast<std::int32_t>((1 - _startMilkLvl) * 10000 * GM::random());
        _room.addPiss(static_cast<std::int32_t>(x()), static_cast<std::int32_t>(y()));
    }
    _milk -= _milkStep;
    if (_milk <= 0) {
        _milk = 0;
        // From a full 10000 at 9 a tick, milk runs out on tick 1112. From then on a mistake shows
        // on every 121st hungry tick, as the counter must pass 120.
        if (++_errTime > 120) {
            _errTime = 0;
            _room.errorShow(static_cast<std::int32_t>(x()), static_cast<std::int32_t>(y()));
        }
    } else {
        _errTime = 0;
    }
    barFrames();
    if (_shadow) _shadow->setPosition(x(), y());
}

void Kitn::barFrames() {
    // Integer arithmetic maps 0 to frame 1, 5000 to 50 and 10000 to 100.
    if (auto proM = _anim->getChild<rt::MovieClip>("proM")) proM->gotoAndStop(1 + 99 * _milk / 10000);
    if (auto proP = _anim->getChild<rt::MovieClip>("proP")) proP->gotoAndStop(1 + 99 * _piss / 10000);
}

void Kitn::actBk(std::int32_t px, std::int32_t py, bool flag) {
    barFrames();
    _fly = true;
    setVisible(true);
    _act = false;
    setPosition(px, py);
    // Unflagged, the pet flies back to where it was picked up; flagged, the drop point becomes its
    // home.
    if (flag) {
        _xs = px;
        _ys = py;
    }
    newTarget();
}

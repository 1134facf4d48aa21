/*
 * Lets one thing be carried off from its place and flown back to it. A stage press that the room
 * grants hides the item, keeps its position as home and hands it to the room. actBk shows it again
 * and starts the flight, which ef advances a step a tick until it lands.
 */
#include "game/Item.h"

#include "childfirst/ChildFirst.h"
#include "app/Main.h"
#include "game/GM.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Stage.h"

Item::Item(RoomHost& host, int frame) : _room(host) {
    rt::ArtLibrary::instance().apply(*this, "ItemMc");
    gotoAndStop(frame);
    if (Main::STAGE) Main::STAGE->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &Item::onStageDown);
}

void Item::setHome(std::int32_t px, std::int32_t py) {
    _xs = px;
    _ys = py;
    setPosition(px, py);
}

bool Item::canTake(double stageX, double stageY, bool near) const {
    if (!stage() || !visible() || _room.pause() || _fly) return false;
    return near ? childfirst::inFingerSquare(*this, stageX, stageY) : hitTestPoint(stageX, stageY, true);
}

void Item::onStageDown(rt::Event&) {
    if (!_room.pressPicks(this)) return;
    setVisible(false);
    _xs = static_cast<std::int32_t>(x());
    _ys = static_cast<std::int32_t>(y());
    _room.takeItem(*this);
}

void Item::actBk(std::int32_t px, std::int32_t py, bool flag) {
    setVisible(true);
    _fly = true;
    // With flag set, the flight starts from where the item stands, at its present scale.
    if (!flag) {
        setScale(1.3);
        setPosition(px, py);
    }
}

void Item::endFlight() {
    if (!_fly) return;
    _fly = false;
    setPosition(_xs, _ys);
    setScale(1);
}

void Item::ef() {
    if (!_fly) return;
    if (flyHome(*this, _xs, _ys, 1)) {
        setScale(1);
        _fly = false;
    }
}

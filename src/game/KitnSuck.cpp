#include "game/KitnSuck.h"

#include <algorithm>

#include "app/Main.h"
#include "game/GM.h"
#include "game/Game.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Stage.h"

KitnSuck::KitnSuck() {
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
    Game* g = Game::INS;
    if (!stage() || !visible() || !g || g->kitnAlreadyTaken() || g->pause() || _fly) return false;
    return hitTestPoint(stageX, stageY, true);
}

void KitnSuck::onStageDown(rt::Event&) {
    Game* g = Game::INS;
    if (!g || !g->pressPicks(this)) return;
    setVisible(false);
    setPosition(_xs, _ys);
    gotoAndStop(g->type() * 2);
    g->takeKitnFromMom(*this);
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
    Game* g = Game::INS;
    if (_fly) {
        if (flyHome(*this, _xs, _ys, 0.6)) {
            _fly = false;
            if (g) gotoAndStop(g->type() * 2 - 1);
            setScale(1);
            updBar();
        }
        return;
    }
    const double speed = g ? g->milkRecoverSpeed() : 1;
    _milk = std::min(10000, static_cast<std::int32_t>(_milk + 40 * speed));
    updBar();
}

void KitnSuck::actBk(std::int32_t px, std::int32_t py, bool) {
    updBar();
    _fly = true;
    setVisible(true);
    setPosition(px, py);
}

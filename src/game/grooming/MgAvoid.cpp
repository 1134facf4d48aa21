/*
 * Moves a chain of clips while the pointer is held and scores when the leader reaches the egg.
 * Each tick upd() places the hidden cursor clip, moves the units, tests the egg, lets the spook
 * creep towards the fox and then sorts depths. Touching an obstacle or the spook scatters the
 * family around a start point, which advances to each egg as it is reached. When
 * childfirst::classic() is false, a wider egg test and the stage bounds apply as well.
 */
#include "game/grooming/MgAvoid.h"

#include <algorithm>
#include <cmath>

#include "childfirst/ChildFirst.h"
#include "game/GM.h"
#include "app/Main.h"
#include "game/grooming/Groming.h"
#include "runtime/NumericCast.h"
#include "runtime/Stage.h"

namespace {
constexpr double DEG = 57.4;  // the game's own degrees-to-radians divisor
// Positions follow the pointer, which may lie anywhere.
std::int32_t whole(double v) { return rt::saturatingCast<std::int32_t>(v); }
}  // namespace

MgAvoid::~MgAvoid() { unsubscribe(); }

void MgAvoid::start(Groming& mc, std::int32_t) {
    _mc = &mc;
    mc.gotoAndStop(7);
    _fox = groom::clip(mc, "fox");
    _cur = mc.getChildByName("cur");
    _obs = groom::clip(mc, "obs");
    _egg = groom::clip(mc, "egg");
    _spook = groom::clip(mc, "spook");
    _contFox = mc.getChild<rt::DisplayObjectContainer>("contFox");
    if (_cur) _cur->setVisible(false);
    if (_fox) {
        _startX = whole(_fox->x());
        _startY = whole(_fox->y());
    }
    // The first cub taken targets the fox, the second targets the first cub, and so on. The fox
    // goes in last, so the backward loop in upd() moves it before the cubs until depthSort()
    // reorders the list.
    std::shared_ptr<rt::DisplayObject> ahead = _fox;
    for (auto& cub : groom::takePieces(_contFox.get())) {
        _units.push_back({cub, ahead});
        ahead = cub;
    }
    if (_fox) _units.push_back({_fox, _cur});
    if (auto markers = mc.getChild<rt::DisplayObjectContainer>("contEgg")) {
        // Counting down keeps the remaining indices valid while markers are removed; what stays of
        // them is their positions, as spots for the egg and the spook.
        for (int i = markers->numChildren(); i-- > 0;) {
            auto m = markers->getChildAt(i);
            _eggSpots.push_back({m->x(), m->y()});
            markers->removeChild(m);
        }
    }
    _stage = groom::pointerStage();
    if (_stage) {
        _stage->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &MgAvoid::onDown);
        _stage->addEventListener(rt::MouseEvent::MOUSE_UP, this, &MgAvoid::onUp);
    }
}

void MgAvoid::onDown(rt::MouseEvent&) { _pressed = true; }
void MgAvoid::onUp(rt::MouseEvent&) { _pressed = false; }

groom::StagePoint MgAvoid::onStage(const rt::DisplayObject& d) const { return groom::designToStage(d.x(), d.y()); }

void MgAvoid::upd() {
    if (!_mc || !_fox) return;
    if (_cur) {
        rt::Point p = groom::localPointer(*_mc);
        _cur->setPosition(p.x, p.y);
    }
    for (std::size_t i = _units.size(); i-- > 0;) moveUnit(_units[i]);
    if (_egg && eggReached()) {
        groom::sfx(Sfx::Success, 5);
        // A true result means the game has been disposed and the clip pointers are reset, so
        // nothing below may run.
        if (_mc->proPlus(EGG_PROGRESS)) return;
        nextEgg();
    }
    if (_spook) {
        // The heading is in degrees, and the sine is subtracted because y grows downwards. The
        // spook advances whether or not the pointer is held.
        std::int32_t d = GM::pdir(whole(_spook->x()), whole(_spook->y()), whole(_fox->x()), whole(_fox->y()));
        _spook->setPosition(_spook->x() + SPOOK_SPEED * std::cos(d / DEG),
                            _spook->y() - SPOOK_SPEED * std::sin(d / DEG));
    }
    depthSort();
}

bool MgAvoid::eggReached() const {
    if (groom::hit(*_egg, onStage(*_fox), true)) return true;
    if (childfirst::classic()) return false;
    // The fox stops short of a finger resting on the egg: reaching the finger there counts,
    // and so does any touch of the egg's box.
    const rt::Rect egg = _egg->getBounds(nullptr);
    const rt::Rect fox = _fox->getBounds(nullptr);
    if (fox.x < egg.x + egg.width && egg.x < fox.x + fox.width && fox.y < egg.y + egg.height &&
        egg.y < fox.y + fox.height)
        return true;
    if (!_pressed || !_cur) return false;
    const groom::StagePoint finger = groom::stagePointer();
    const bool onEgg = finger.x >= egg.x && finger.x <= egg.x + egg.width && finger.y >= egg.y &&
                       finger.y <= egg.y + egg.height;
    // Units stop at a distance of 20 or less, so 25 leaves one step of 5 as slack: a fox 24 away
    // from the finger already counts.
    return onEgg &&
           GM::pdis(whole(_fox->x()), whole(_fox->y()), whole(_cur->x()), whole(_cur->y())) <= FOLLOW_DISTANCE + 5;
}

void MgAvoid::keepInside(rt::DisplayObject& d) const {
    if (childfirst::classic() || !_mc || !Main::STAGE || !d.parent()) return;
    // The stage's corners and the unit's box, both in the coordinates the unit moves in.
    const rt::DisplayObjectContainer& space = *d.parent();
    const rt::Point lo = space.globalToLocal({0, 0});
    const rt::Point hi = space.globalToLocal(
        {static_cast<double>(Main::STAGE->stageWidth()), static_cast<double>(Main::STAGE->stageHeight())});
    const rt::Rect b = d.getBounds(&space);
    // The limit is at most 388 - 4 = 384, so a box ending at 390 is moved up by 6.
    const double bottom = std::min(hi.y, FLOOR_Y) - EDGE;
    double dx = 0, dy = 0;
    // The low edge is tested first and wins when a box is too large for both limits. With the
    // stage edge at 0, a box starting at -3 gets dx = 4 + 3 = 7.
    if (b.x < lo.x + EDGE) dx = lo.x + EDGE - b.x;
    else if (b.x + b.width > hi.x - EDGE) dx = hi.x - EDGE - b.x - b.width;
    if (b.y < lo.y + EDGE) dy = lo.y + EDGE - b.y;
    else if (b.y + b.height > bottom) dy = bottom - b.y - b.height;
    if (dx != 0 || dy != 0) d.setPosition(d.x() + dx, d.y() + dy);
}

void MgAvoid::moveUnit(Unit& u) {
    auto* clip = dynamic_cast<rt::MovieClip*>(u.mc.get());
    const auto& t = u.target;
    if (t && _pressed && GM::pdis(whole(u.mc->x()), whole(u.mc->y()), whole(t->x()), whole(t->y())) > FOLLOW_DISTANCE) {
        // A random value of 0 aims 20 below the target, 0.5 straight at it and 0.75 aims 10 above,
        // so the path wavers.
        double aimY = t->y() + AIM_WOBBLE - 2 * AIM_WOBBLE * groom::random();
        std::int32_t h = GM::pdir(whole(u.mc->x()), whole(u.mc->y()), whole(t->x()), whole(aimY));
        double dx = FOX_SPEED * std::cos(h / DEG);
        double dy = -FOX_SPEED * std::sin(h / DEG);
        u.mc->setPosition(u.mc->x() + dx, u.mc->y() + dy);
        keepInside(*u.mc);
        double sx = u.mc->scaleX();
        if ((dx >= 0 && sx < 0) || (dx < 0 && sx > 0)) u.mc->setScaleX(-sx);
        groom::StagePoint at = onStage(*u.mc);
        // Tested after keepInside(), on the position the unit really ends at. The obstacle comes
        // first, so a unit touching both scatters the family but leaves the spook where it is.
        if (_obs && groom::hit(*_obs, at, true)) {
            sendAllBack();
        } else if (_spook && groom::hit(*_spook, at, true)) {
            sendAllBack();
            spookAway();
        }
        if (clip && clip->currentFrame() != 2) clip->gotoAndStop(2);
    } else if (clip && clip->currentFrame() != 1) {
        clip->gotoAndStop(1);
    }
}

void MgAvoid::sendAllBack() {
    groom::sfx(Sfx::Fail, 5);
    if (auto osv = groom::clip(*_mc, "osv")) osv->gotoAndPlay(2);
    for (auto& u : _units) {
        double rx = groom::random(), ry = groom::random();
        // Offsets reach 50 either way: with a start of 300 and rx of 0.25, the unit lands at 300 +
        // 0.5 * 50 = 325.
        u.mc->setPosition(_startX + (1 - 2 * rx) * SCATTER, _startY + (1 - 2 * ry) * SCATTER);
        keepInside(*u.mc);
    }
}

void MgAvoid::spookAway() {
    if (!_spook || _eggSpots.empty()) return;
    // The random value has to stay below 1 for a valid index; with 6 spots, 0.5 picks index 3.
    const auto& p = _eggSpots[static_cast<std::size_t>(groom::random() * static_cast<double>(_eggSpots.size()))];
    _spook->setPosition(p.x, p.y);
}

void MgAvoid::nextEgg() {
    // Read before the egg moves: the place just reached becomes the point sendAllBack() scatters
    // around, even when there is no spot to move the egg to.
    _startX = whole(_egg->x());
    _startY = whole(_egg->y());
    if (_eggSpots.empty()) return;
    const auto& p = _eggSpots[static_cast<std::size_t>(groom::random() * static_cast<double>(_eggSpots.size()))];
    _egg->setPosition(p.x, p.y);
}

void MgAvoid::depthSort() {
    // Three calls pass and the fourth sorts, so the spook test at the end also runs on one tick in
    // four.
    if (_sortTick < SORT_EVERY - 1) {
        ++_sortTick;
        return;
    }
    _sortTick = 0;
    // One unit of y weighs as much as 100 of x. The largest sum comes first, and the backward loop
    // below adds it last, in front of the other units. Targets travel with their units, so the
    // chain is unchanged, but upd() then moves them in the new order.
    std::stable_sort(_units.begin(), _units.end(), [](const Unit& a, const Unit& b) {
        return a.mc->y() * 100 + a.mc->x() > b.mc->y() * 100 + b.mc->x();
    });
    if (_contFox) {
        for (std::size_t i = _units.size(); i-- > 0;) _contFox->addChild(_units[i].mc);
        if (_spook) _contFox->addChild(_spook);
    }
    // moveUnit() tests a unit only when it steps; this also catches a fox standing still when the
    // spook walks into it.
    if (_spook && groom::hit(*_spook, onStage(*_fox), true)) {
        sendAllBack();
        spookAway();
    }
}

void MgAvoid::unsubscribe() {
    if (_stage) {
        _stage->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &MgAvoid::onDown);
        _stage->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &MgAvoid::onUp);
    }
    // Cleared so that the destructor's call after dispose() removes nothing a second time.
    _stage = nullptr;
}

void MgAvoid::dispose() {
    unsubscribe();
    _units.clear();
    _eggSpots.clear();
    _fox.reset();
    _egg.reset();
    _spook.reset();
    _obs.reset();
    _cur.reset();
    _contFox.reset();
    _mc = nullptr;
}

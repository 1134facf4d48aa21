/*
 * Steers a list of mice between random target points and counts taps on them. A mouse clip's frame
 * doubles as its daze: taps push it forward, upd() lets it slip back, and reaching the caught
 * frame takes the mouse off the list. Taps arrive through a stage listener, apart from the tick,
 * and both work on the same list.
 */
#include "game/grooming/MgMice.h"

#include <cmath>

#include "childfirst/ChildFirst.h"
#include "game/GM.h"
#include "game/grooming/Groming.h"
#include "runtime/NumericCast.h"

namespace {
constexpr double DEG = 57.4;  // the game's own degrees-to-radians divisor
// Positions follow the pointer, which may lie anywhere.
std::int32_t whole(double v) { return rt::saturatingCast<std::int32_t>(v); }
}  // namespace

MgMice::~MgMice() { unsubscribe(); }

void MgMice::start(Groming& mc, std::int32_t) {
    _mc = &mc;
    mc.gotoAndStop(5);
    if (auto markers = mc.getChild<rt::DisplayObjectContainer>("contTarget")) {
        for (int i = markers->numChildren(); i-- > 0;) {
            auto m = markers->getChildAt(i);
            _targets.push_back({m->x(), m->y()});
            markers->removeChild(m);
        }
    }
    int n = 0;
    for (auto& clip : groom::takePieces(mc.getChild<rt::DisplayObjectContainer>("contMice").get())) {
        ++n;
        // The first mouse taken is scaled to 0.975, the second to 0.95, and so on.
        clip->setScale(1 - n * SCALE_STEP);
        clip->setMouseChildren(false);
        Mouse m;
        m.clip = clip;
        // Relies on the target points having been collected above; without them the mouse heads
        // for 0, 0.
        newTarget(m);
        _mice.push_back(std::move(m));
    }
    // Ten mice give 10.1 percent each; the extra 1 in the total keeps rounding from leaving the
    // last catch short of 100.
    _proStep = _mice.empty() ? 0 : 101.0 / static_cast<double>(_mice.size());
    _stage = groom::pointerStage();
    if (_stage) _stage->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &MgMice::onDown);
}

void MgMice::newTarget(Mouse& m) {
    if (_targets.empty()) return;
    auto i = static_cast<std::size_t>(groom::random() * static_cast<double>(_targets.size()));
    m.xx = _targets[i].x;
    m.yy = _targets[i].y;
}

std::int32_t MgMice::turn(std::int32_t dir, std::int32_t nd, double spd) {
    double a = nd - dir;
    // Takes the shorter way round: from 350 to 10 the difference of -340 becomes 20.
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    // Faster mice turn harder. At speed 9 the factor is 0.225, so a difference of 20 turns 350
    // into 354.5, cut to 354; at speed 3 it becomes 351.
    a *= std::floor(spd) / 20 * 0.5;
    dir = static_cast<std::int32_t>(dir + a);
    if (dir > 360) dir -= 360;
    return dir;
}

void MgMice::upd() {
    if (!_mc) return;
    rt::Point p = groom::localPointer(*_mc);
    const bool classic = childfirst::classic();
    // The counter advances only under the kinder rules; in classic mode the daze wears off by a
    // frame on each tick.
    const bool wear = classic || ++_tick % STUN_WEAR_TICKS == 0;
    for (std::size_t i = _mice.size(); i-- > 0;) {
        Mouse& m = _mice[i];
        auto& c = *m.clip;
        std::int32_t nd = GM::pdir(whole(c.x()), whole(c.y()), whole(m.xx), whole(m.yy));
        m.dir = turn(m.dir, nd, m.spd);
        c.setRotation(-m.dir);
        std::int32_t toFinger = GM::pdis(whole(c.x()), whole(c.y()), whole(p.x), whole(p.y));
        // A finger within 250 makes the mouse speed up, otherwise it slows down. The limits are
        // tested before the change, so the speed can end past either one by less than a step: 3.3
        // drops to 2.3 and stays there.
        if (toFinger < CHASE_RADIUS && m.spd < MICE_SPEEDMAX)
            m.spd += SPEED_GAIN;
        else if (toFinger >= CHASE_RADIUS && m.spd > MICE_SPEEDMIN)
            m.spd -= SPEED_LOSS;
        c.setPosition(c.x() + m.spd * std::cos(m.dir / DEG), c.y() - m.spd * std::sin(m.dir / DEG));
        // The draw may return the same point again.
        if (GM::pdis(whole(c.x()), whole(c.y()), whole(m.xx), whole(m.yy)) < ARRIVE_RADIUS) newTarget(m);
        if (c.currentFrame() < CAUGHT_FRAME) {
            if (wear && c.currentFrame() > 1) c.prevFrame();  // the daze wears off
            if (auto run = groom::clip(c, "mc")) {
                if (run->currentFrame() >= run->totalFrames())
                    run->gotoAndStop(1);
                else
                    run->nextFrame();
            }
        }
    }
}

void MgMice::onDown(rt::MouseEvent&) {
    if (!_mc) return;
    groom::StagePoint p = groom::stagePointer();
    const double reach = childfirst::classic() ? 0 : TOUCH_REACH;
    auto reached = [&](const rt::MovieClip& clip) {
        if (reach == 0) return groom::hit(clip, p);
        const rt::Rect b = clip.getBounds(nullptr);
        return p.x >= b.x - reach && p.x <= b.x + b.width + reach && p.y >= b.y - reach &&
               p.y <= b.y + b.height + reach;
    };
    for (std::size_t i = _mice.size(); i-- > 0;) {
        // A copy of the pointer, which keeps the clip usable after its entry is erased below.
        auto clip = _mice[i].clip;
        if (clip->currentFrame() > CAUGHT_FRAME || !reached(*clip)) continue;
        // Without wear, taps take the clip from frame 1 to 36, to 71 and then to 106, so the third
        // one catches it.
        int f = clip->currentFrame() + TAP_DAMAGE;
        if (f < CAUGHT_FRAME) {
            clip->gotoAndStop(f);
            groom::sfx(Sfx::Catch, 5);
            // The loop goes on, so one tap can reach several mice; running backwards keeps the
            // indices valid after an erase.
            continue;
        }
        groom::sfx(Sfx::Success, 5);
        clip->gotoAndPlay(CAUGHT_FRAME);
        _mice.erase(_mice.begin() + static_cast<std::ptrdiff_t>(i));
        // The last catch disposes the game, and with it the list.
        if (_mc->proPlus(_proStep)) return;
    }
}

void MgMice::unsubscribe() {
    if (_stage) _stage->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &MgMice::onDown);
    _stage = nullptr;
}

void MgMice::dispose() {
    unsubscribe();
    _mice.clear();
    _targets.clear();
    _mc = nullptr;
}

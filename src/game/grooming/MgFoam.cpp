/*
 * Carries foam from a bucket to patches on the animal with a sponge. Pressing on the scene
 * squeezes it and a release anywhere on the stage ends that; upd() then loads or spends foam
 * depending on what lies under the pointer. The shared foam count drives the two highlights and
 * the gauge on the sponge.
 */
#include "game/grooming/MgFoam.h"

#include <algorithm>

#include "game/grooming/Groming.h"
#include "runtime/Log.h"

namespace {

// Fades a highlight a quarter of the way per tick towards shown or hidden.
void fade(rt::DisplayObject* d, bool in) {
    if (!d) return;
    d->setAlpha(std::clamp(d->alpha() + (in ? 0.25 : -0.25), 0.0, 1.0));
}

}  // namespace

MgFoam::~MgFoam() { unsubscribe(); }

void MgFoam::start(Groming& mc, std::int32_t ch) {
    _mc = &mc;
    mc.gotoAndStop(1);
    if (auto c = groom::clip(mc, "char")) c->gotoAndStop(ch);
    _sponge = groom::clip(mc, "sponge");
    _bucket = groom::clip(mc, "bucket");
    _hlightBucket = groom::clip(mc, "hlightBucket");
    _hlightChar = groom::clip(mc, "hlightChar");
    drawGauge();
    if (_hlightBucket) _hlightBucket->setAlpha(0);
    if (_hlightChar) _hlightChar->setAlpha(0);
    _pieces = groom::takePieces(mc.getChild<rt::DisplayObjectContainer>("contFoam").get());
    for (auto& p : _pieces) p->gotoAndStop(10);
    // Patches start at frame 10 and are full at frame 1, so each takes 9 steps. With 20 patches a
    // step is 115 / 180, about 0.64 percent; the total of 115 lets the game finish before the last
    // patches are full.
    _proStep = _pieces.empty() ? 0 : 115.0 / (static_cast<double>(_pieces.size()) * 9);
    if (_sponge) {
        rt::Point at = groom::localPointer(mc);
        _sponge->setPosition(at.x, at.y);
    }
    // Presses on the scene only, so that the toolbar's buttons do not squeeze.
    mc.addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &MgFoam::squeeze);
    _stage = groom::pointerStage();
    if (_stage) _stage->addEventListener(rt::MouseEvent::MOUSE_UP, this, &MgFoam::release);
}

void MgFoam::squeeze(rt::MouseEvent&) {
    if (!_squeezed) groom::sfx(Sfx::Squeeze, 5);
    _squeezed = true;
}

void MgFoam::release(rt::MouseEvent&) {
    if (_squeezed) groom::sfx(Sfx::Unsqueeze, 5);
    _squeezed = false;
}

void MgFoam::upd() {
    if (!_mc) return;
    if (_sponge) groom::follow(*_sponge, groom::localPointer(*_mc));
    // The bucket lights up while the sponge is empty, the animal while there is foam to spend.
    fade(_hlightBucket.get(), _spngFoam <= 0);
    fade(_hlightChar.get(), _spngFoam >= 1);
    if (_squeezed) {
        groom::StagePoint p = groom::stagePointer();
        if (_bucket && groom::hit(*_bucket, p)) {
            if (_spngFoam < _spngFoamMax) {
                groom::sfx(Sfx::Foam, 5);
                // The loss of 1 further down leaves a net gain of 1 per tick. From one below the
                // maximum the count goes one above it and back to the maximum within the same
                // tick.
                _spngFoam += 2;
            }
        } else if (_spngFoam > 0) {
            for (std::size_t i = _pieces.size(); i-- > 0;) {
                auto& patch = _pieces[i];
                if (patch->currentFrame() == 1 || !groom::hit(*patch, p)) continue;
                patch->prevFrame();
                groom::sfx(Sfx::Foam, 5);
                // On completion the list is cleared and the patch reference dangles, hence the
                // immediate return.
                if (_mc->proPlus(_proStep)) return;
            }
        }
    }
    if (_sponge) {
        int want = _squeezed ? 2 : 1;
        if (_sponge->currentFrame() != want) _sponge->gotoAndStop(want);
    }
    // Squeezing costs foam on each tick, even when the sponge touches nothing.
    if (_squeezed) _spngFoam = std::max(0, _spngFoam - 1);
    drawGauge();
}

void MgFoam::drawGauge() {
    if (!_sponge) return;
    // The gauge runs backwards: an empty sponge shows frame 100, a half-full one 50, and a full
    // one gives 0, which is raised to 1, the first frame.
    if (auto fm = groom::clip(*_sponge, "fm")) fm->gotoAndStop(std::max(1, 100 - 100 * _spngFoam / _spngFoamMax));
}

void MgFoam::unsubscribe() {
    // Needs _mc, so dispose() calls this before it clears the pointer.
    if (_mc) _mc->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &MgFoam::squeeze);
    if (_stage) _stage->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &MgFoam::release);
    _stage = nullptr;
}

void MgFoam::dispose() {
    rt::log("[disposeFoam]:");
    unsubscribe();
    _pieces.clear();
    _sponge.reset();
    _bucket.reset();
    _hlightBucket.reset();
    _hlightChar.reset();
    _mc = nullptr;
}

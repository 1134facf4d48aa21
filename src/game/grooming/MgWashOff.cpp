/*
 * Slides a pot back and forth and tilts it while the pointer is held, until it tips and pours. The
 * pot's frame tells upd() which phase applies: below the tipping frame the press controls the
 * tilt, from there on the pour runs to its end by itself. Patches under the stream are rinsed step
 * by step and leave the list when done.
 */
#include "game/grooming/MgWashOff.h"

#include <algorithm>

#include "game/grooming/Groming.h"

MgWashOff::~MgWashOff() { unsubscribe(); }

void MgWashOff::start(Groming& mc, std::int32_t ch) {
    _mc = &mc;
    mc.gotoAndStop(3);
    if (auto c = groom::clip(mc, "char")) c->gotoAndStop(ch);
    _pot = groom::clip(mc, "pot");
    _pieces = groom::takePieces(mc.getChild<rt::DisplayObjectContainer>("contFoam").get());
    // Ten patches of 9 steps give 101 / 90, about 1.12 percent a step, with the total just above
    // 100.
    _proStep = _pieces.empty() ? 0 : 101.0 / (static_cast<double>(_pieces.size()) * 9);
    _stage = groom::pointerStage();
    if (_stage) {
        _stage->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &MgWashOff::onDown);
        _stage->addEventListener(rt::MouseEvent::MOUSE_UP, this, &MgWashOff::onUp);
    }
}

void MgWashOff::onDown(rt::MouseEvent&) { _pressed = true; }
void MgWashOff::onUp(rt::MouseEvent&) { _pressed = false; }

void MgWashOff::move() {
    // Between the two limits the direction is kept, so the pot turns only after passing one.
    if (_pot->x() < LEFT) _dir = 1;
    if (_pot->x() > RIGHT) _dir = -1;
    _pot->setX(_pot->x() + _dir * SPEED);
}

void MgWashOff::upd() {
    if (!_mc || !_pot) return;
    const int f = _pot->currentFrame();
    if (f >= TIP_FRAME) {
        // The frame was read before this step, so the pour test below still uses the frame shown
        // when the tick began.
        if (f >= _pot->totalFrames()) {
            _pot->gotoAndStop(1);
            _tilt = 1;
        } else {
            _pot->nextFrame();
        }
        // Only the first part of the tipping pours and moves the pot; for the remaining frames it
        // stands still.
        if (f < TIP_FRAME + POUR_FRAMES) {
            for (std::size_t i = _pieces.size(); i-- > 0;) {
                auto patch = _pieces[i];
                // The stream's column, tested at the patch's own height.
                groom::StagePoint at = groom::designToStage(_pot->x() + STREAM_DX, patch->y());
                if (!groom::hit(*patch, at)) continue;
                groom::sfx(Sfx::Rinse, 10);
                // Completion clears the list being walked, so the loop must not continue.
                if (_mc->proPlus(_proStep)) return;
                patch->nextFrame();
                if (patch->currentFrame() >= patch->totalFrames())
                    _pieces.erase(_pieces.begin() + static_cast<std::ptrdiff_t>(i));
            }
            move();
        }
        return;
    }
    move();
    // Holding adds a frame per tick and letting go takes one back, down to 1. Once the tilt
    // reaches the tipping frame, the next tick enters the branch above.
    _tilt = _pressed ? _tilt + 1 : std::max(1, _tilt - 1);
    _pot->gotoAndStop(_tilt);
}

void MgWashOff::unsubscribe() {
    if (_stage) {
        _stage->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &MgWashOff::onDown);
        _stage->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &MgWashOff::onUp);
    }
    _stage = nullptr;
}

void MgWashOff::dispose() {
    unsubscribe();
    _pieces.clear();
    _pot.reset();
    _mc = nullptr;
}

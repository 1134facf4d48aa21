/*
 * Runs a small state machine over one set of claw clips, used twice. Filing steps the current claw
 * through its stages, and nextClaw() picks the following one. After the first round the paw slides
 * out, its claws are reset out of sight, and it slides back in for the second round, whose end
 * completes the game.
 */
#include "game/grooming/MgClaw.h"

#include "game/grooming/Groming.h"

void MgClaw::start(Groming& mc, std::int32_t) {
    _mc = &mc;
    mc.gotoAndStop(6);
    _file = groom::clip(mc, "nailFile");
    _paw = groom::clip(mc, "paw");
    if (_paw) _cont = _paw->getChild<rt::DisplayObjectContainer>("contClow");
    _claws = groom::takePieces(_cont.get());
    // With 4 claws a step is 99 / (4 * 29) / 4, about 0.21 percent. The end does not hang on this
    // sum, since nextClaw() adds 100 after the second round.
    _proStep = _claws.empty() ? 0 : 99.0 / (static_cast<double>(_claws.size()) * FILING_STEPS) / 4;
    _state = State::Filing;
    // Called after the state is set, because with no claws it switches straight to Leaving.
    nextClaw();
}

void MgClaw::upd() {
    if (!_mc) return;
    if (_file) groom::follow(*_file, groom::localPointer(*_mc));
    switch (_state) {
    case State::Filing: filing(); break;
    case State::Leaving: leaving(); break;
    case State::Coming: coming(); break;
    }
}

void MgClaw::filing() {
    if (!_cur) return;
    // Looked up again each tick, as the claw may have moved on to another frame; one tick files at
    // most one such stage.
    auto reg = groom::clip(*_cur, "reg");
    if (!reg) return;
    groom::StagePoint p = groom::stagePointer();
    bool filed = false;
    // Within the tick: a stage may be filed at once while each new frame's area stays under the file.
    while (true) {
        auto area = reg->getChildByName("hit");
        if (!area || !groom::hit(*area, p)) break;
        groom::sfx(Sfx::File, 5);
        // When this returns true the game is disposed and _cur is reset, so the code below must
        // not run.
        if (_mc->proPlus(_proStep)) return;
        reg->nextFrame();
        if (reg->currentFrame() >= reg->totalFrames()) {
            filed = true;
            break;
        }
    }
    if (!filed) return;
    _cur->nextFrame();
    if (_cur->currentFrame() == 3 && _file && _file->currentFrame() != 2) _file->gotoAndStop(2);
    if (_cur->currentFrame() >= _cur->totalFrames()) {
        if (nextClaw()) return;
        groom::sfx(Sfx::Success, 5);
    }
}

bool MgClaw::nextClaw() {
    if (_file) _file->gotoAndStop(1);
    ++_idx;
    if (_idx >= static_cast<int>(_claws.size())) {
        _cur.reset();
        if (!_shifted) {
            _shifted = true;
            // The next call raises this to 0, so the second round starts at the same claw as the
            // first.
            _idx = -1;
            _wait = 0;
            _state = State::Leaving;
            return false;
        }
        return _mc->proPlus(100);
    }
    // Claws go in the art's order, first child first; the list holds them last child first.
    _cur = _claws[_claws.size() - 1 - static_cast<std::size_t>(_idx)];
    if (_cont) _cont->setChildIndex(_cur.get(), _cont->numChildren() - 1);
    _cur->gotoAndStop(2);
    return false;
}

void MgClaw::leaving() {
    if (!_paw) return;
    if (_wait < PAW_WAIT) {
        ++_wait;
        return;
    }
    double x = _paw->x();
    // The distance left shrinks the step, and the fixed 30 makes sure the limit is passed: from 0
    // the paw goes to -105, then to about -201.
    _paw->setX(x - 30 + (PAW_OUT - x) / 12);
    if (_paw->x() < PAW_OUT) {
        for (auto& c : _claws) c->gotoAndStop(1);
        _paw->setX(PAW_IN);
        _state = State::Coming;
    }
}

void MgClaw::coming() {
    if (!_paw) return;
    double x = _paw->x();
    _paw->setX(x - 30 + (0 - x) / 12);
    if (_paw->x() < 0) {
        // The fixed 30 carries the paw past its resting place, so it is set back to exactly 0
        // before filing resumes.
        _paw->setX(0);
        if (nextClaw()) return;
        _state = State::Filing;
    }
}

void MgClaw::dispose() {
    _claws.clear();
    _cur.reset();
    _file.reset();
    _paw.reset();
    _cont.reset();
    _mc = nullptr;
}

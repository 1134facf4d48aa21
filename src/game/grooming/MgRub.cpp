#include "game/grooming/MgRub.h"

#include "childfirst/ChildFirst.h"
#include "game/grooming/Groming.h"

void MgRub::start(Groming& mc, std::int32_t ch) {
    _mc = &mc;
    mc.gotoAndStop(2);
    if (auto c = groom::clip(mc, "char")) c->gotoAndStop(ch);
    _pieces = groom::takePieces(mc.getChild<rt::DisplayObjectContainer>("contRub").get());
    _proStep = _pieces.empty() ? 0 : 105.0 / (static_cast<double>(_pieces.size()) * 9);
    // The foam from the last step, full: not pieces of this game.
    for (auto& foam : groom::takePieces(mc.getChild<rt::DisplayObjectContainer>("contFoam").get()))
        foam->gotoAndStop(1);
}

void MgRub::upd() {
    if (!_mc) return;
    groom::StagePoint p = groom::stagePointer();
    for (std::size_t i = _pieces.size(); i-- > 0;) {
        auto spot = _pieces[i];
        // The `hit` of the frame shown: a spot steps on while each new frame's area stays under the finger.
        while (true) {
            auto area = spot->getChildByName("hit");
            // Kinder rules: the finger need not cover the small mark itself, only come near it.
            const bool under = area && (childfirst::classic() ? groom::hit(*area, p)
                                                              : childfirst::inFingerSquare(*area, p.x, p.y));
            if (!under) break;
            groom::sfx(groom::random() < 0.5 ? Sfx::Polish1 : Sfx::Polish2, 5);
            if (_mc->proPlus(_proStep)) return;
            spot->nextFrame();
            if (spot->currentFrame() >= spot->totalFrames()) {
                _pieces.erase(_pieces.begin() + static_cast<std::ptrdiff_t>(i));
                groom::sfx(Sfx::Success, 5);
                break;
            }
        }
    }
}

void MgRub::dispose() {
    _pieces.clear();
    _mc = nullptr;
}

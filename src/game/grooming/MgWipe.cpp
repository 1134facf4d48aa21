/*
 * Each tick draws the towel toward the pointer; a wet patch under the pointer goes one frame
 * further and adds a share of progress, and leaves the list at its last frame.
 */
#include "game/grooming/MgWipe.h"

#include "game/grooming/Groming.h"

void MgWipe::start(Groming& mc, std::int32_t ch) {
    _mc = &mc;
    mc.gotoAndStop(4);
    if (auto c = groom::clip(mc, "char")) c->gotoAndStop(ch);
    _rag = groom::clip(mc, "rag");
    _pieces = groom::takePieces(mc.getChild<rt::DisplayObjectContainer>("contWet").get());
    // Nine hits for each patch share 105 in all: with 5 patches a hit adds 105 / 45, about 2.33.
    _proStep = _pieces.empty() ? 0 : 105.0 / (static_cast<double>(_pieces.size()) * 9);
}

void MgWipe::upd() {
    if (!_mc) return;
    groom::StagePoint p = groom::stagePointer();
    if (_rag) groom::follow(*_rag, groom::localPointer(*_mc));
    for (std::size_t i = _pieces.size(); i-- > 0;) {
        auto patch = _pieces[i];
        if (!groom::hit(*patch, p)) continue;
        groom::sfx(Sfx::Towel, 12);
        if (_mc->proPlus(_proStep)) return;
        patch->nextFrame();
        if (patch->currentFrame() >= patch->totalFrames()) {
            _pieces.erase(_pieces.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

void MgWipe::dispose() {
    _pieces.clear();
    _rag.reset();
    _mc = nullptr;
}

#include "screens/OsvFaild.h"

#include <string>

#include "app/SoundManager.h"
#include "childfirst/ChildFirst.h"
#include "localization/LocPWK.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "screens/LevelHost.h"
#include "screens/ScreenLinks.h"

OsvFaild::OsvFaild() {
    rt::ArtLibrary::instance().apply(*this, "OsvFaildMc");
    addFrameScript(totalFrames(), [this] { end(); });
    LocPWK::INS().lcTxt(screens::textOf(*this, "txtGameOver"), LocPWK::IDS_TR_GAMEOVER, 1, LocPWK::CASE_UP);
    if (!childfirst::classic()) addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &OsvFaild::onDown);
}

OsvFaild::~OsvFaild() { removeListenersOf(this); }

void OsvFaild::onDown(rt::MouseEvent& e) {
    if (currentFrame() < AGAIN_FRAME || currentFrame() >= totalFrames()) return;
    auto again = getChildByName("again");
    if (!again || !again->visible()) return;
    const rt::Rect b = again->getBounds(nullptr);
    if (e.stageX < b.x - AGAIN_REACH || e.stageX > b.x + b.width + AGAIN_REACH || e.stageY < b.y - AGAIN_REACH ||
        e.stageY > b.y + b.height + AGAIN_REACH)
        return;
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Click);
    end();
}

void OsvFaild::end() {
    gotoAndStop(1);
    if (auto* host = LevelHost::current()) host->replayLevel();
    loseNumber += 1;
    rt::log("lose number is : " + std::to_string(loseNumber));
}

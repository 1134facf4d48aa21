/*
 * Plays the fail animation from frame 1 to its last frame and then has the level host replay the
 * level. Under the kinder rules a press near the "again" arrow takes the same way out early,
 * through end().
 */
#include "screens/OsvFaild.h"

#include <string>

#include "app/SoundManager.h"
#include "art/screens/ScreensArt.h"
#include "childfirst/ChildFirst.h"
#include "localization/LocPWK.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "screens/LevelHost.h"
#include "screens/ScreenLinks.h"

OsvFaild::OsvFaild() {
    art::setCalmScreens(childfirst::reducedMotion());
    rt::ArtLibrary::instance().apply(*this, "OsvFaildMc");
    addFrameScript(totalFrames(), [this] { end(); });
    addFrameScript(2, [this] {
        const int family = screens::familyFrame();
        screens::showFrameOf(*this, {"kitten", "mom"}, family);
        // Kind rules: no words that say it went wrong, only the cuddle and the way to try again.
        screens::showFrameOf(*this, {"txtGameOver"}, family == 1 ? 1 : 2);
        if (family == 1) LocPWK::INS().lcTxt(screens::textOf(*this, "txtGameOver"), LocPWK::IDS_TR_GAMEOVER, 1, LocPWK::CASE_UP);
    });
    LocPWK::INS().lcTxt(screens::textOf(*this, "txtGameOver"), LocPWK::IDS_TR_GAMEOVER, 1, LocPWK::CASE_UP);
    if (!childfirst::classic()) addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &OsvFaild::onDown);
}

OsvFaild::~OsvFaild() { removeListenersOf(this); }

void OsvFaild::onDown(rt::MouseEvent& e) {
    // The last frame is left out because its own script calls end(). After end() the clip is on
    // frame 1, so a second press does nothing.
    if (currentFrame() < AGAIN_FRAME || currentFrame() >= totalFrames()) return;
    auto again = getChildByName("again");
    if (!again || !again->visible()) return;
    const rt::Rect b = again->getBounds(nullptr);
    // With a reach of 28, an arrow spanning x 100 to 150 takes presses from 72 to 178.
    if (e.stageX < b.x - AGAIN_REACH || e.stageX > b.x + b.width + AGAIN_REACH || e.stageY < b.y - AGAIN_REACH ||
        e.stageY > b.y + b.height + AGAIN_REACH)
        return;
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Click);
    end();
}

void OsvFaild::end() {
    // Rewound before the host is called, so the screen is already idle when the replay begins.
    gotoAndStop(1);
    if (auto* host = LevelHost::current()) host->replayLevel();
    loseNumber += 1;
    rt::log("lose number is : " + std::to_string(loseNumber));
}

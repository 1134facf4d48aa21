/*
 * Runs the win screen as a timeline driven by frame scripts: frame 2 picks the family pictures,
 * WAIT_FRAME holds the screen until Next, and the last frame rewinds it and asks the host for the
 * next level. Next only sets the timeline going again, so the level always changes through end().
 * The host is looked up at each use, and without one the screen still plays and rewinds.
 */
#include "screens/OsvWin.h"

#include "app/SoundManager.h"
#include "art/screens/ScreensArt.h"
#include "childfirst/ChildFirst.h"
#include "localization/LocPWK.h"
#include "runtime/ArtLibrary.h"
#include "screens/LevelHost.h"
#include "screens/ScreenLinks.h"

OsvWin::OsvWin() {
    // Kinder rules: More games stands apart from the button that goes on, and smaller.
    art::setMoreGamesApart(!childfirst::classic());
    art::setCalmScreens(childfirst::reducedMotion());
    // The art goes on before the scripts and listeners below, since totalFrames() and the named
    // children are looked up right after it.
    rt::ArtLibrary::instance().apply(*this, "OsvWinMc");
    childfirst::calm(*this);
    addFrameScript(totalFrames(), [this] { end(); });
    // Frame 2 is where every showing starts (after a grooming step too).
    addFrameScript(2, [this] {
        screens::showFrameOf(*this, {"family/mom", "family/baby1", "family/baby2", "family/baby3"},
                             screens::familyFrame());
    });
    addFrameScript(WAIT_FRAME, [this] {
        // At its full size now: the smaller More games still takes a whole finger.
        if (auto more = getChild<rt::DisplayObjectContainer>("mgBtn")) childfirst::growTouchArea(*more);
        // A press made on the way in is used up here, so it skips this one wait and no later one.
        if (_nextPressed)
            _nextPressed = false;
        else
            stop();
    });
    if (auto next = getChildByName("nxBtn")) next->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &OsvWin::hndNext);
    if (auto more = getChildByName("mgBtn"))
        more->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &OsvWin::hndMoreGames);
    auto& loc = LocPWK::INS();
    loc.lcTxt(screens::textOf(*this, "txtWellDone"), LocPWK::IDS_TR_WELL_DONE, 0, LocPWK::CASE_UP);
    loc.lcTxt(screens::textOf(*this, "nxBtn"), LocPWK::IDS_TR_NEXT, 0, LocPWK::CASE_UP);
    loc.lcTxt(screens::textOf(*this, "mgBtn"), LocPWK::IDS_TR_MORE_GAMES, 0, LocPWK::CASE_UP);
}

OsvWin::~OsvWin() {
    for (const char* name : {"nxBtn", "mgBtn"})
        if (auto b = getChildByName(name)) b->removeListenersOf(this);
}

// A press at, say, frame 9 of a running screen is remembered for frame 16; once the screen has
// stopped there, play() alone is enough.
void OsvWin::hndNext(rt::Event&) {
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Click);
    if (isPlaying() && currentFrame() < WAIT_FRAME) _nextPressed = true;
    play();
}

void OsvWin::hndMoreGames(rt::Event& e) {
    if (auto* host = LevelHost::current()) host->moreGamesLink(&e);
}

// The flag and the frame are put back before levelPlus(), so the screen is already idle when the
// host moves on.
void OsvWin::end() {
    _nextPressed = false;
    gotoAndStop(1);
    if (auto* host = LevelHost::current()) host->levelPlus();
}

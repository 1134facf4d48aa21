/*
 * Plays the party after the last level and hands control back to the host. Frame 10 hooks the
 * buttons, and the last frame's script takes the screen off its parent, ends the pause and opens
 * level selection. Replay does not restart anything itself: it sets a flag and moves the timeline
 * on, and end() acts on the flag.
 */
#include "screens/WinRoom.h"

#include "app/SoundManager.h"
#include "art/screens/ScreensArt.h"
#include "childfirst/ChildFirst.h"
#include "localization/LocPWK.h"
#include "runtime/ArtLibrary.h"
#include "screens/OsvLoading.h"
#include "runtime/TextField.h"
#include "screens/LevelHost.h"
#include "screens/ScreenLinks.h"

WinRoom::WinRoom() {
    // Kinder rules: More games stands apart from the button that goes on, and smaller.
    art::setMoreGamesApart(!childfirst::classic());
    art::setCalmScreens(childfirst::reducedMotion());
    rt::ArtLibrary::instance().apply(*this, "WinRoomMc");
    childfirst::calm(*this);
    addFrameScript(10, [this] { hookButtons(); });
    addFrameScript(totalFrames(), [this] { end(); });
}

WinRoom::~WinRoom() {
    for (const char* name : {"plyBtn", "mrgBtn", "btnLogo"})
        if (auto b = getChildByName(name)) b->removeListenersOf(this);
}

// Runs when the timeline reaches frame 10, not in the constructor, and clears the flag so that an
// earlier showing's Replay does not count for this one.
void WinRoom::hookButtons() {
    _replayed = false;
    if (auto replay = getChildByName("plyBtn"))
        replay->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &WinRoom::hndReplay);
    if (auto more = getChildByName("mrgBtn"))
        more->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &WinRoom::hndMoreGames);
    if (auto logo = getChildByName("btnLogo"))
        logo->addEventListener(rt::MouseEvent::CLICK, this, &WinRoom::hndMoreGames);
    auto& loc = LocPWK::INS();
    loc.lcTxt(getChild<rt::TextField>("txt"), LocPWK::IDS_TR_CONGRATULATIONS, 1, LocPWK::CASE_UP);
    loc.lcTxt(screens::textOf(*this, "plyBtn"), LocPWK::IDS_TR_REPLAY, 1, LocPWK::CASE_UP);
    loc.lcTxt(screens::textOf(*this, "mrgBtn"), LocPWK::IDS_TR_MORE_GAMES, 1, LocPWK::CASE_UP);
}

// Both button listeners come off, so a second press cannot move the timeline again. The flag is
// set before the jump, because the last frame's script reads it. In the classic game the rest of
// the party plays first.
void WinRoom::hndReplay(rt::Event&) {
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Click);
    if (auto replay = getChildByName("plyBtn"))
        replay->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &WinRoom::hndReplay);
    if (auto more = getChildByName("mrgBtn"))
        more->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &WinRoom::hndMoreGames);
    _replayed = true;
    // Kinder rules: the party ends at once and play starts again, rather than after the party.
    if (!childfirst::classic())
        gotoAndStop(totalFrames());
    else
        play();
}

void WinRoom::hndMoreGames(rt::Event& e) {
    if (auto* host = LevelHost::current()) host->moreGamesLink(&e);
}

// Level selection is opened first in both games. For a kinder Replay the index is then set to 0,
// level 1, before stateLoading(), since the next start uses the index set by then.
void WinRoom::end() {
    stop();
    if (auto* host = parent()) host->removeChild(this);
    if (auto* host = LevelHost::current()) {
        host->setPause(false);
        host->chooseLevel();
        // Kinder rules: Replay plays again, from the first level, rather than only leaving.
        if (_replayed && !childfirst::classic()) {
            auto& loading = host->osvLoading();
            loading.setToLevel(0);
            loading.stateLoading();
        }
    }
}

/*
 * Plays the fail animation through; the script on its last frame rewinds it, asks the game to
 * replay the level and adds the loss to the count shared by all instances.
 */
#include "screens/OsvFaild.h"

#include <string>

#include "game/Game.h"
#include "localization/LocPWK.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "screens/ScreenLinks.h"

OsvFaild::OsvFaild() {
    rt::ArtLibrary::instance().apply(*this, "OsvFaildMc");
    addFrameScript(totalFrames(), [this] { end(); });
    LocPWK::INS().lcTxt(screens::textOf(*this, "txtGameOver"), LocPWK::IDS_TR_GAMEOVER, 1, LocPWK::CASE_UP);
}

void OsvFaild::end() {
    gotoAndStop(1);
    if (Game::INS) Game::INS->replayLevel();
    loseNumber += 1;
    rt::log("lose number is : " + std::to_string(loseNumber));
}

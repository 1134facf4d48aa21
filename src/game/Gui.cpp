#include "game/Gui.h"

#include "app/SoundManager.h"
#include "game/Game.h"
#include "localization/LocPWK.h"
#include "runtime/ArtLibrary.h"
#include "runtime/TextField.h"

Gui::Gui() : Gui(1) {}

Gui::Gui(int frame) {
    rt::ArtLibrary::instance().apply(*this, "GuiMc");
    gotoAndStop(frame);
    wire();
}

Gui::~Gui() { removeListenersOf(this); }

void Gui::wire() {
    auto* sm = SoundManager::INS;
    if (auto b = getChild<rt::MovieClip>("btnSfx"); b && sm && !sm->sfxEnabled()) b->gotoAndStop(3);
    if (auto b = getChild<rt::MovieClip>("btnMus"); b && sm && !sm->musicSwitch()) b->gotoAndStop(3);
    for (const char* n : {"btnMus", "btnSfx", "btnPas", "btnRes", "btnMg", "btnLogo"})
        if (auto b = getChild<rt::MovieClip>(n)) {
            b->setMouseChildren(false);
            b->setButtonMode(true);
        }
    if (auto mg = getChild<rt::MovieClip>("btnMg"))
        if (auto txt = mg->getChild<rt::TextField>("txt")) LocPWK::INS().lcTxt(txt, "IDS_TR_MORE_GAMES", 2, "caseUp");
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &Gui::onDown);
    addEventListener(rt::MouseEvent::MOUSE_OVER, this, &Gui::onOver);
    addEventListener(rt::MouseEvent::MOUSE_OUT, this, &Gui::onOut);
}

rt::MovieClip* Gui::toggleOf(rt::Event& e) const {
    for (const char* n : {"btnMus", "btnSfx", "btnPas", "btnRes"})
        if (auto b = getChildByName(n); b && e.target() == b.get()) return static_cast<rt::MovieClip*>(b.get());
    return nullptr;
}

void Gui::onOver(rt::Event& e) {
    if (auto* b = toggleOf(e)) {
        if (b->currentFrame() == 1) b->gotoAndStop(2);
        if (b->currentFrame() == 3) b->gotoAndStop(4);
    }
}

void Gui::onOut(rt::Event& e) {
    if (auto* b = toggleOf(e)) {
        if (b->currentFrame() == 2) b->gotoAndStop(1);
        if (b->currentFrame() == 4) b->gotoAndStop(3);
    }
}

void Gui::pasTrig(rt::Event*) {
    auto b = getChild<rt::MovieClip>("btnPas");
    if (!b || !Game::INS) return;
    if (b->currentFrame() < 3) {
        Game::INS->pauseGui(true);
        b->gotoAndStop(4);
    } else {
        Game::INS->pauseGui(false);
        b->gotoAndStop(2);
    }
}

void Gui::onDown(rt::Event& e) {
    auto* sm = SoundManager::INS;
    auto is = [&](const char* n) {
        auto b = getChildByName(n);
        return b && e.target() == b.get();
    };
    if (is("btnMus") || is("btnSfx")) {
        bool music = is("btnMus");
        auto b = getChild<rt::MovieClip>(music ? "btnMus" : "btnSfx");
        bool on = b->currentFrame() < 3;
        if (sm) {
            if (music)
                sm->setMusEnabled(!on);
            else
                sm->setSfxEnabled(!on);
        }
        b->gotoAndStop(on ? 4 : 2);
        if (sm) sm->sfx(Sfx::Click);
    } else if (is("btnPas")) {
        pasTrig(&e);
    } else if (is("btnRes")) {
        if (sm) sm->sfx(Sfx::Click);
        if (Game::INS) Game::INS->chooseLevel();
    } else if (is("btnMg") || is("btnLogo")) {
        if (Game::INS) Game::INS->moreGamesLink(&e);
    }
}

/*
 * Runs the in-game button bar: one set of mouse listeners on the bar finds the pressed button by
 * its event target and passes the action to the sound settings or the host. The toggles keep their
 * state in their current frame: 1 and 2 mean on, 3 and 4 off, and the even one of each pair is the
 * hovered look. For the pause button, 3 and 4 mean paused. Outside classic mode, leaving the level
 * can require a hold, whose steps share _holdTicks; a negative value there means no hold is
 * running.
 */
#include "game/Gui.h"

#include <cmath>
#include <numbers>

#include "app/SoundManager.h"
#include "childfirst/ChildFirst.h"
#include "localization/LocPWK.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

// This form guarantees a host. The pointer form below accepts null, which is why the handlers test
// _game before each call.
Gui::Gui(GuiHost& game) : Gui(&game, 1) {}

Gui::Gui(GuiHost* game, int frame) : _game(game) {
    // The order matters: wire() looks buttons up by name, so the artwork and its frame must be in
    // place first.
    rt::ArtLibrary::instance().apply(*this, "GuiMc");
    gotoAndStop(frame);
    wire(frame);
}

// The listeners call back into this object, so they have to go before it does.
Gui::~Gui() { removeListenersOf(this); }

void Gui::spreadForFingers(int frame) {
    // Neighbours stand a finger's width apart (centres in bar units), so that each grown area
    // stays clear of the next button.
    const bool nursery = frame == 1;
    const std::pair<const char*, double> xs[] = {{"btnPas", 96},
                                                 {"btnMus", nursery ? 584.0 : 466.0},
                                                 {"btnSfx", nursery ? 640.0 : 522.0},
                                                 {"btnMg", nursery ? 716.0 : 750.0},
                                                 {"btnLogo", nursery ? 779.0 : 750.0}};
    // A button that the current frame lacks is skipped. The moves come before the touch areas
    // grow, because the logo's bounds are measured at its new place.
    for (const auto& [n, x] : xs)
        if (auto b = getChildByName(n)) b->setX(x);
    for (const char* n : {"btnMus", "btnSfx", "btnPas", "btnRes"})
        if (auto b = getChild<rt::DisplayObjectContainer>(n)) childfirst::growTouchArea(*b);
    // The logo and MORE GAMES open the same list: together they make one target that a
    // finger cannot miss, taken by MORE GAMES.
    auto mg = getChild<rt::DisplayObjectContainer>("btnMg");
    auto logo = getChild<rt::MovieClip>("btnLogo");
    // Leaves before the logo is switched off, so a bar without MORE GAMES keeps a logo that can be
    // pressed.
    if (!mg) return;
    std::optional<rt::Rect> cover;
    if (logo) {
        logo->setMouseEnabled(false);
        // Measured in the coordinates of MORE GAMES, since the grown area belongs to that button.
        cover = logo->getBounds(mg.get());
    }
    childfirst::growTouchArea(*mg, cover);
}

void Gui::wire(int frame) {
    SoundManager* sm = SoundManager::INS;
    if (auto b = getChild<rt::MovieClip>("btnSfx"); b && sm && !sm->sfxEnabled()) b->gotoAndStop(3);
    if (auto b = getChild<rt::MovieClip>("btnMus"); b && sm && !sm->musicSwitch()) b->gotoAndStop(3);
    for (const char* n : {"btnMus", "btnSfx", "btnPas", "btnRes", "btnMg", "btnLogo"})
        if (auto b = getChild<rt::MovieClip>(n)) {
            // Makes the button itself the event target instead of some part inside it; toggleOf()
            // and onDown() compare targets by pointer and would otherwise miss the press.
            b->setMouseChildren(false);
            b->setButtonMode(true);
        }
    if (auto mg = getChild<rt::MovieClip>("btnMg"))
        if (auto txt = mg->getChild<rt::TextField>("txt")) LocPWK::INS().lcTxt(txt, "IDS_TR_MORE_GAMES", 2, "caseUp");
    for (const char* n : {"btnMg", "btnLogo"})
        if (auto b = getChildByName(n)) childfirst::showMoreGamesState(*b);
    if (!childfirst::classic()) spreadForFingers(frame);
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
    if (!b || !_game) return;
    // The frame decides, not the host's flag. A press on frame 2 pauses and shows 4; the next
    // resumes and shows 2. Both are hovered frames, as the pointer is still there, and onOut()
    // then moves to 3 or 1.
    if (b->currentFrame() < 3) {
        _game->pauseGui(true);
        b->gotoAndStop(4);
    } else {
        _game->pauseGui(false);
        b->gotoAndStop(2);
    }
}

void Gui::onDown(rt::Event& e) {
    SoundManager* sm = SoundManager::INS;
    auto is = [&](const char* n) {
        auto b = getChildByName(n);
        return b && e.target() == b.get();
    };
    if (is("btnMus") || is("btnSfx")) {
        bool music = is("btnMus");
        auto b = getChild<rt::MovieClip>(music ? "btnMus" : "btnSfx");
        bool on = b->currentFrame() < 3;
        if (music)
            childfirst::chooseMusic(!on);
        else
            childfirst::chooseSfx(!on);
        b->gotoAndStop(on ? 4 : 2);
        if (sm) sm->sfx(Sfx::Click);
    } else if (is("btnPas")) {
        pasTrig(&e);
    } else if (is("btnRes")) {
        // Kinder rules: leaving takes a one-second hold, so that one stray tap loses nothing.
        if (!childfirst::classic() && childfirst::askBeforeLeaving()) {
            startHold();
            return;
        }
        if (sm) sm->sfx(Sfx::Click);
        if (_game) _game->chooseLevel();
    } else if (is("btnMg") || is("btnLogo")) {
        if (_game) _game->moreGamesLink(&e);
    }
}

int Gui::holdTicksNeeded() const {
    const double fps = stage() ? stage()->frameRate() : 30;
    // One second at 30 frames a second gives 30 ticks. The minimum of 1 keeps the division in
    // drawRing() from dividing by zero.
    return std::max(1, static_cast<int>(std::lround(childfirst::HOLD_SECONDS * fps)));
}

void Gui::startHold() {
    auto btn = getChildByName("btnRes");
    // A second press during a hold is ignored, so there is never a second ring.
    if (!btn || _holdTicks >= 0) return;
    _holdTicks = 0;
    _ring = std::make_shared<rt::Shape>();
    _ring->setName("holdRing");
    const rt::Rect b = btn->getBounds(this);
    _ring->setPosition(b.x + b.width / 2, b.y + b.height / 2);
    _ringRadius = std::max(b.width, b.height) / 2 + 6;
    addChild(_ring);
    drawRing();
    addEventListener(rt::Event::ENTER_FRAME, this, &Gui::holdTick);
    // The stage is remembered so that endHold() removes the listener from the same one, even if
    // the bar has left it. Listening there also catches a release outside the button.
    _holdStage = stage();
    if (_holdStage) _holdStage->addEventListener(rt::MouseEvent::MOUSE_UP, this, &Gui::holdUp);
}

void Gui::drawRing() {
    if (!_ring) return;
    auto& g = _ring->graphics();
    g.clear();
    g.lineStyle(8, 0xFFF3D6, 0.9);
    g.drawCircle(0, 0, _ringRadius);
    const double part = std::min(1.0, static_cast<double>(_holdTicks) / holdTicksNeeded());
    if (part <= 0) return;
    g.lineStyle(8, 0xFF9715, 1);
    // A full circle takes 48 segments: 15 of 30 ticks is half, so 24 segments. The arc starts at
    // the top, a quarter turn back from angle zero.
    const int steps = std::max(2, static_cast<int>(std::ceil(part * 48)));
    for (int i = 0; i <= steps; ++i) {
        const double a = -std::numbers::pi / 2 + part * 2 * std::numbers::pi * i / steps;
        const double x = _ringRadius * std::cos(a), y = _ringRadius * std::sin(a);
        if (i == 0)
            g.moveTo(x, y);
        else
            g.lineTo(x, y);
    }
}

void Gui::holdTick(rt::Event&) {
    if (_holdTicks < 0) return;
    ++_holdTicks;
    drawRing();
    if (_holdTicks < holdTicksNeeded()) return;
    // The hold is torn down before the host is called, so no listener or ring is left behind when
    // the level closes and a later release does not wobble the button.
    endHold();
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Click);
    if (_game) _game->chooseLevel();
}

void Gui::holdUp(rt::Event&) {
    if (_holdTicks < 0) return;
    endHold();
    if (auto btn = getChildByName("btnRes")) childfirst::wobble(*btn);
}

void Gui::endHold() {
    _holdTicks = -1;
    removeEventListener(rt::Event::ENTER_FRAME, this, &Gui::holdTick);
    if (_holdStage) _holdStage->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &Gui::holdUp);
    _holdStage = nullptr;
    if (_ring) removeChild(_ring.get());
    _ring.reset();
}

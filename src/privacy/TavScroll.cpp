/*
 * Turns presses and drags on the wheel into steps of a year. The pointer handlers mostly just set
 * _press: IDLE, 0 for a drag, -1 or 1 for a held arrow. onFrame() then gathers movement in _move
 * and calls yearMove() once it passes _scrollSense. The clip and the handlers are set up when the
 * wheel first reaches a stage, which is also when the current year is read.
 */
#include "privacy/TavScroll.h"

#include <chrono>
#include <cmath>

#include "runtime/ArtLibrary.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

int TavScroll::currentYear() {
    const auto now = std::chrono::system_clock::now();
    // The date is taken in UTC; no time zone is applied.
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(now)};
    return static_cast<int>(ymd.year());
}

TavScroll::TavScroll() { addEventListener(rt::Event::ADDED_TO_STAGE, this, &TavScroll::onAdded); }

TavScroll::~TavScroll() {
    // Handlers are registered with a bare this, so they must come off the stage and buttons, which
    // can outlive the wheel.
    if (auto st = _stageListened.lock()) st->removeListenersOf(this);
    if (mc) {
        for (const char* n : {"btnUp", "btnDown"})
            if (auto b = mc->getChildByName(n)) b->removeListenersOf(this);
    }
}

void TavScroll::onAdded(rt::Event&) {
    // Being added to a stage again must not build a second clip or register the handlers twice.
    if (_built) return;
    _built = true;
    mc = rt::ArtLibrary::instance().create("McScroll");
    if (!mc) mc = std::make_shared<rt::MovieClip>();
    mc->setName("mc");
    addChild(mc);
    addEventListener(rt::Event::ENTER_FRAME, this, &TavScroll::onFrame);
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TavScroll::hndDownWheel);
    // The release is heard on the stage, so letting go outside the wheel also ends the press.
    if (auto* st = stage()) {
        st->addEventListener(rt::MouseEvent::MOUSE_UP, this, &TavScroll::hndUpStage);
        _stageListened = st->shared_from_this();
    }
    if (auto b = mc->getChildByName("btnUp"))
        b->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TavScroll::hndArrowUp);
    if (auto b = mc->getChildByName("btnDown"))
        b->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TavScroll::hndArrowDown);
    _yearMax = currentYear();
    // Replaces a year worked out earlier from the default _yearMax: in 2018, an adult age of 18
    // starts the wheel at 2000.
    yearUser = _yearMax - _ageAdult;
    redrawTxtYear();
}

void TavScroll::setAgeAdult(int age) {
    _ageAdult = age;
    yearUser = _yearMax - age;
    yearMoved = false;
    redrawTxtYear();
}

void TavScroll::redrawTxtYear() {
    if (!mc) return;
    auto tf = mc->getChild<rt::TextField>("txt");
    if (!tf) return;
    // No year past _yearMax is offered; the line stays blank.
    const std::string next = yearUser + 1 > _yearMax ? "" : std::to_string(yearUser + 1);
    if (!yearMoved)
        tf->setText(std::to_string(yearUser) + "\n---\n" + next + "\n");
    else
        tf->setText(std::to_string(yearUser - 1) + "\n" + std::to_string(yearUser) + "\n" + next + "\n");
}

void TavScroll::yearMove(int shift) {
    // An untouched wheel at 2000 shows 2000 above the dashes and 2001 below. The first step up
    // therefore picks 2000 itself, and the first step down picks 2001.
    if (!yearMoved && shift == -1) shift = 0;
    yearMoved = true;
    yearUser = std::min(yearUser + shift, _yearMax);
    redrawTxtYear();
}

double TavScroll::pointerY() const {
    auto* st = stage();
    if (!st) return 0;
    return globalToLocal({st->mouseX(), st->mouseY()}).y;
}

void TavScroll::hndArrowUp(rt::MouseEvent&) {
    _move = 0;
    _press = -1;
    yearMove(-1);
}

void TavScroll::hndArrowDown(rt::MouseEvent&) {
    _move = 0;
    _press = 1;
    yearMove(1);
}

void TavScroll::hndDownWheel(rt::MouseEvent&) {
    // The same press on an arrow also reaches this handler by bubbling; _press is set by then, so
    // no drag starts on top.
    if (_press != IDLE) return;
    _press = 0;
    _move = 0;
    _anchor = pointerY();
}

void TavScroll::hndUpStage(rt::MouseEvent&) { _press = IDLE; }

void TavScroll::onFrame(rt::Event&) {
    if (_press == IDLE) return;
    // The offset from the anchor is added every frame, so a longer pull steps sooner: 5 units
    // below it gives -5, -10, -15, -20, -25 and a step on the fifth frame. A held arrow adds 3 a
    // frame and passes 21 on the eighth.
    if (_press == 0) _move += _anchor - pointerY();
    if (_press == 1) _move -= _scrollBtnSpeed;
    if (_press == -1) _move += _scrollBtnSpeed;
    if (_move > _scrollSense) {
        _move = 0;
        _anchor = pointerY();
        yearMove(-1);
    } else if (_move < -_scrollSense) {
        _move = 0;
        _anchor = pointerY();
        yearMove(1);
    }
}

void TavScroll::dispose() {
    TavEf::dispose();
    // This also drops the ADDED_TO_STAGE handler, so a disposed wheel is not built again.
    removeListenersOf(this);
    if (auto st = _stageListened.lock()) st->removeListenersOf(this);
    _stageListened.reset();
    if (mc) {
        for (const char* n : {"btnUp", "btnDown"})
            if (auto b = mc->getChildByName(n)) b->removeListenersOf(this);
        removeChild(mc.get());
    }
    _press = IDLE;
}

bool TavScroll::setProperty(const std::string& name, const GlobalValue& value) {
    if (name == "ageAdult") {
        double d = popupprops::asNumber(value);
        if (!std::isnan(d)) setAgeAdult(toInt32(d));
        return true;
    }
    if (name == "yearUser") {
        double d = popupprops::asNumber(value);
        // Set as given, without the cap of yearMove(), and yearMoved stays as it was.
        if (!std::isnan(d)) yearUser = toInt32(d);
        redrawTxtYear();
        return true;
    }
    return TavEf::setProperty(name, value);
}

std::optional<GlobalValue> TavScroll::getProperty(const std::string& name) {
    if (name == "userAge") return someValue(static_cast<std::int32_t>(userAge()));
    if (name == "yearUser") return someValue(static_cast<std::int32_t>(yearUser));
    if (name == "yearMoved") return someValue(yearMoved);
    if (name == "ageAdult") return someValue(static_cast<std::int32_t>(_ageAdult));
    return TavEf::getProperty(name);
}

rt::DisplayObject* TavScroll::part(const std::string& name) { return name == "mc" ? mc.get() : nullptr; }

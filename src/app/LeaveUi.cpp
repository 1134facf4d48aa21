/*
 * Builds one panel with two views and lets its arrival on and departure from the stage drive the
 * side effects. Opening a view adds the panel to the stage, and onAdded then centres it, lays the
 * veil beneath, holds the game, shows the promotion strip and hides the banner; onRemoved undoes
 * this. Key presses and application events decide which view appears. Sound goes through the host
 * under a named reason, so closing the panel ends only its own hold.
 */
#include "app/LeaveUi.h"

#include <cmath>

#include "ads/AdMobAsV3.h"
#include "app/AppRoot.h"
#include "game/Game.h"
#include "localization/ClassRegistry.h"
#include "localization/LocalizationGAMETITLE.h"
#include "promo/Tavimo.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"

namespace {

// Each sub-clip writes its label when its first frame shows, through the app-wide string set
// looked up by name (it may not exist yet when the panel is built).
void labelOnFirstFrame(const std::shared_ptr<rt::MovieClip>& clip, const char* field, const char* key,
                       const char* toCase) {
    if (!clip) return;
    // The clip stores this script, so a strong pointer in it would form a cycle and keep the clip
    // alive for good.
    std::weak_ptr<rt::MovieClip> weak = clip;
    clip->addFrameScript(1, [weak, field, key, toCase] {
        auto self = weak.lock();
        if (!self) return;
        self->stop();
        auto* loc = ClassRegistry::instance<LocalizationGAMETITLE>("LocalizationGAMETITLE");
        auto tf = self->getChild<rt::TextField>(field);
        if (loc && tf) loc->locText(tf, key, 1, true, toCase);
    });
}

}  // namespace

LeaveUi::LeaveUi(rt::Stage& stage, AppRoot& host, std::int32_t width, std::int32_t height)
    : _stage(stage), _host(host), _runtime(stage.runtime()) {
    rt::ArtLibrary::instance().apply(*this, "LeaveUi");
    stop();
    setName("leaveui");
    // On a stage 800 wide, two zeros give a width of 760 and a height of 760 * 480 / 800 = 456. A
    // height of 240 alone gives a width of 400. If both are passed they are taken as they are, and
    // the art may be stretched unevenly.
    if (width == 0 && height == 0) {
        width = static_cast<std::int32_t>(stage.stageWidth() * 0.95);
        height = static_cast<std::int32_t>(width * static_cast<double>(DESIGN_HEIGHT) / DESIGN_WIDTH);
    } else if (height == 0) {
        height = static_cast<std::int32_t>(width * static_cast<double>(DESIGN_HEIGHT) / DESIGN_WIDTH);
    } else if (width == 0) {
        width = static_cast<std::int32_t>(static_cast<double>(DESIGN_WIDTH) * height / DESIGN_HEIGHT);
    }
    _uiWidth = width;
    _uiHeight = height;
    // The ratios scale the two views, not the panel itself, so other content placed in the panel
    // has to apply them on its own, as stripPlace does.
    _widthRatio = static_cast<double>(_uiWidth) / DESIGN_WIDTH;
    _heightRatio = static_cast<double>(_uiHeight) / DESIGN_HEIGHT;
    _stageWidth = stage.stageWidth();
    _stageHeight = stage.stageHeight();

    _resume = getChild<rt::MovieClip>("resume_ui");
    _leave = getChild<rt::MovieClip>("leave_ui");
    for (const auto& view : {_resume, _leave}) {
        if (!view) continue;
        view->setScaleX(_widthRatio);
        view->setScaleY(_heightRatio);
    }
    if (_leave) {
        _yes = _leave->getChildByName("leaveui_yes");
        _no = _leave->getChildByName("leaveui_no");
        labelOnFirstFrame(_leave, "exit", LocalizationGAMETITLE::IDS_TR_EXIT_THE_GAME,
                          LocalizationGAMETITLE::CASE_UP_FIRST);
        // The cast gives null when the button is missing or is not a movie clip, and
        // labelOnFirstFrame then does nothing.
        labelOnFirstFrame(std::dynamic_pointer_cast<rt::MovieClip>(_yes), "yes", LocalizationGAMETITLE::IDS_TR_YES,
                          LocalizationGAMETITLE::CASE_UP);
        labelOnFirstFrame(std::dynamic_pointer_cast<rt::MovieClip>(_no), "no", LocalizationGAMETITLE::IDS_TR_NO,
                          LocalizationGAMETITLE::CASE_UP);
    }
    if (_resume) {
        labelOnFirstFrame(_resume, "resume", LocalizationGAMETITLE::IDS_TR_RESUME_THE_GAME,
                          LocalizationGAMETITLE::CASE_UP_FIRST);
        // This button only gets a label here; the click listener sits on the whole resume view.
        labelOnFirstFrame(_resume->getChild<rt::MovieClip>("leaveui_yes"), "ok", LocalizationGAMETITLE::IDS_TR_OK,
                          LocalizationGAMETITLE::CASE_UP);
    }

    auto& app = _runtime.application();
    // These listeners stay on while the panel is off the stage, because they are what opens it.
    _stage.addEventListener(rt::KeyboardEvent::KEY_DOWN, this, &LeaveUi::onKeyDown);
    app.addEventListener(rt::Event::DEACTIVATE, this, &LeaveUi::onDeactivate);
    app.addEventListener(rt::Event::EXITING, this, &LeaveUi::onExiting);
    app.addEventListener(rt::Event::ACTIVATE, this, &LeaveUi::onActivate);

    // The panel leaves a rim of the stage uncovered: a veil over the whole stage, right under
    // the panel, takes every press there, and no press on either reaches what lies below.
    _veil = std::make_shared<rt::Sprite>();
    _veil->setName("leaveui_veil");
    _veil->graphics().beginFill(VEIL_COLOR, VEIL_ALPHA);
    _veil->graphics().drawRect(0, 0, _stageWidth, _stageHeight);
    _veil->graphics().endFill();
    // The buttons lie deeper than the panel, so their own listeners run before the bubbling press
    // is stopped here.
    for (const char* type : {rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::MOUSE_UP, rt::MouseEvent::CLICK}) {
        addEventListener(type, this, &LeaveUi::swallow);
        _veil->addEventListener(type, this, &LeaveUi::swallow);
    }

    setVisible(false);
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &LeaveUi::onAdded);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &LeaveUi::onRemoved);
}

// The runtime outlives the stage and its children, so its listeners are removed through it.
LeaveUi::~LeaveUi() {
    _runtime.application().removeListenersOf(this);
    // The stage may have been destroyed already, so the pointer is tested and the stored reference
    // is not used.
    if (const auto& st = _runtime.stagePtr()) st->removeListenersOf(this);
    if (_resume) _resume->removeListenersOf(this);
    _veil->removeListenersOf(this);
    if (_yes) _yes->removeListenersOf(this);
    if (_no) _no->removeListenersOf(this);
}

// The inner figures are first reduced by 386 / 780 or 148 / 300, then scaled like the outer ones.
// At a ratio of 0.95, x is 206 * 0.95 = 195.7 and innerX is 20 * 386 / 780 * 0.95, about 9.4. The
// thumb has a single size, which follows the width ratio alone.
LeaveUi::StripPlace LeaveUi::stripPlace() const {
    const double nw = 386.0 / 780.0, nh = 148.0 / 300.0;
    StripPlace p;
    p.x = 206 * _widthRatio;
    p.y = 300 * _heightRatio;
    p.width = 386 * _widthRatio;
    p.height = 148 * _heightRatio;
    p.innerX = 20 * nw * _widthRatio;
    p.innerY = 20 * nh * _heightRatio;
    p.innerWidth = 742 * nw * _widthRatio;
    p.innerHeight = 264 * nh * _heightRatio;
    p.thumbSize = 242 * nw * _widthRatio;
    return p;
}

bool LeaveUi::adsSupported() const { return _host.adMob && _host.adMob->isSupported(); }

void LeaveUi::muteHost(bool activate, SoundManager::MuteReason why) { _host.activateSound(activate, why); }

// There may be no game yet, for example while the main menu shows; then there is nothing to hold.
void LeaveUi::holdPlay(bool v) {
    if (Game::INS) Game::INS->holdPlay(v);
}

void LeaveUi::swallow(rt::Event& e) { e.stopPropagation(); }

void LeaveUi::showPromoStrip() {
    const StripPlace p = stripPlace();
    Tavimo::show("horizontal", p.x, p.y, p.width, p.height,
                 std::static_pointer_cast<rt::DisplayObjectContainer>(shared_from_this()), p.innerX, p.innerY,
                 p.innerWidth, p.innerHeight, p.thumbSize);
}

// Needs a shared_ptr that already owns the panel, so it cannot be called from the constructor.
void LeaveUi::addOnTop() { _stage.addChild(shared_from_this()); }

void LeaveUi::takeOff() {
    if (auto* p = parent()) p->removeChild(shared_from_this());
}

void LeaveUi::onAdded(rt::Event& e) {
    // Only the panel's own arrival counts; an event aimed at another object must not repeat this
    // work.
    if (e.target() != this) return;
    setVisible(true);
    // Centres the panel: a 760 by 456 panel on an 800 by 480 stage lands at 20, 12.
    setX((_stageWidth - _uiWidth) / 2.0);
    setY((_stageHeight - _uiHeight) / 2.0);
    // Inserting the veil at the panel's index pushes the panel up by one, so the veil ends up
    // directly beneath it.
    if (auto* p = parent()) p->addChildAt(_veil, p->getChildIndex(this));
    holdPlay(true);
    showPromoStrip();
    if (adsSupported()) _host.adMob->setVisibility(false);
}

void LeaveUi::onRemoved(rt::Event& e) {
    if (e.target() != this) return;
    setVisible(false);
    // The veil is a sibling of the panel, not its child, so it has to be removed separately.
    if (auto* p = _veil->parent()) p->removeChild(_veil);
    holdPlay(false);
    // The strip goes with the panel, so it never stands in a closed panel.
    Tavimo::hide();
    if (adsSupported()) _host.adMob->setVisibility(true);
}

void LeaveUi::onDeactivate(rt::Event&) {
    backgroundMode = true;
    // The flag is read before it is cleared. It excuses one switch to the background, and the next
    // one opens the resume view again. The preloader suppresses the view for as long as it is
    // active.
    if (!_host.preloaderActive && !_host.tavimoInterstitial) displayResumeUIonResumeUI();
    if (_host.tavimoInterstitial) _host.tavimoInterstitial = false;
}

void LeaveUi::onActivate(rt::Event&) {
    // The resume view is left up on return; only a click on it, or the quit question, ends it.
    backgroundMode = false;
    rt::log("onActivate");
}

void LeaveUi::onExiting(rt::Event&) { muteHost(false, SoundManager::MuteReason::Exit); }

// Also takes over from an open quit question, which is hidden. The Overlay hold set here lasts
// until onResume or onClose, and resumeOn makes the preloader wait.
void LeaveUi::displayResumeUIonResumeUI() {
    rt::log("[LEAVEUI] displayResumeUIonResumeUI");
    muteHost(false, SoundManager::MuteReason::Overlay);
    addOnTop();
    rt::Event open(EVENT_RESUME_OPEN);
    dispatchEvent(open);
    if (_leave) _leave->setVisible(false);
    if (_resume) {
        _resume->setVisible(true);
        _resume->addEventListener(rt::MouseEvent::CLICK, this, &LeaveUi::onResume);
    }
    resumeOn = true;
}

void LeaveUi::onResume(rt::Event&) {
    rt::Event close(EVENT_RESUME_CLOSE);
    dispatchEvent(close);
    if (_resume) _resume->setVisible(false);
    // Leaving the stage triggers onRemoved, which releases the game and brings the banner back.
    takeOff();
    resumeOn = false;
    muteHost(true, SoundManager::MuteReason::Overlay);
}

void LeaveUi::onKeyDown(rt::Event& e) {
    auto* key = dynamic_cast<rt::KeyboardEvent*>(&e);
    if (!key) return;
    switch (key->keyCode) {
    case rt::Keys::BACK:
        // The key's default action is cancelled so that the question can be answered first.
        e.preventDefault();
        addOnTop();
        displayLeaveUI();
        break;
    case rt::Keys::MENU:
        addOnTop();
        displayLeaveUI();
        break;
    // Without a case of its own this key would reach the default and mute the host.
    case rt::Keys::SEARCH: break;
    default: muteHost(false, SoundManager::MuteReason::Key); break;
    }
}

// Expects the panel to be on the stage already. It sets no sound hold itself, and it leaves one
// from a replaced resume view in place.
void LeaveUi::displayLeaveUI() {
    rt::Event open(EVENT_LEAVE_OPEN);
    dispatchEvent(open);
    if (_yes) _yes->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &LeaveUi::onLeave);
    if (_no) _no->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &LeaveUi::onClose);
    if (_leave) _leave->setVisible(true);
    if (_resume) _resume->setVisible(false);
    resumeOn = false;
}

// The panel is not taken off here, so the question stays up while the runtime handles the exit.
void LeaveUi::onLeave(rt::Event&) { _runtime.queueExiting(); }

// A resume view that the question replaced held the music; closing the panel ends that hold.
void LeaveUi::onClose(rt::Event&) {
    takeOff();
    resumeOn = false;
    muteHost(true, SoundManager::MuteReason::Overlay);
}

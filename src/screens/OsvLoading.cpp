/*
 * Switches one clip between the level choice (frame 2) and the loading view (frame 1), and hands
 * the chosen level to the level host. A press on an open level stores its index and closes the
 * curtain; onTick() sees the curtain closed and calls stateLoading(). That either starts the level
 * at once or fills a bar, with an ad occasion on its first tick, then waits for Play. Play and the
 * ad's answer both end in startLevel(), which lets one loading view start its level once.
 */
#include "screens/OsvLoading.h"

#include "privacy/BootUp.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "ads/AdMobAsV3.h"
#include "app/AppRoot.h"
#include "app/Main.h"
#include "app/SoundManager.h"
#include "childfirst/ChildFirst.h"
#include "localization/LocPWK.h"
#include "promo/Tavimo.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "screens/LevelHost.h"
#include "screens/ScreenLinks.h"

namespace {
constexpr const char* MORE_GAMES_BUTTONS[] = {"btnMg", "btnLogo"};

// Level indices count from 0, and the last of each group of seven is a grooming level.
// labelNumber() leaves those out: index 7 shows 8 - 1 = 7, and index 19 shows 20 - 1 - 1 = 18.
bool isBonus(int i) { return i == 6 || i == 13 || i == 20; }
// Grooming levels carry no number: 1-6, 7-12, 13-18 on the nursery levels.
int labelNumber(int i) { return i + 1 - (i >= 7 ? 1 : 0) - (i >= 14 ? 1 : 0); }

// The highest open level as the buttons can show it; the controller keeps it within 1..21.
int levelMaxNow() { return std::clamp(LevelHost::current() ? LevelHost::current()->levelMax() : 1, 1, OsvLoading::LEVEL_COUNT); }

void click() {
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Click);
}
}  // namespace

OsvLoading::OsvLoading() {
    rt::ArtLibrary::instance().apply(*this, "OsvLoadingLevel");
    stop();
    // Used when there is neither a main stage nor a current runtime to ask.
    double fps = 30;
    if (Main::STAGE)
        fps = Main::STAGE->frameRate();
    else if (auto* run = rt::Runtime::currentOrNull())
        fps = run->stage().frameRate();
    // The loading time in ticks, at least 1 because onTick() divides by it.
    _timerMax = std::max(1, static_cast<int>(std::lround(LOADING_TIME * fps)));
    addEventListener(rt::Event::ENTER_FRAME, this, &OsvLoading::onTick);
    stateLoading();
}

// The ad wrapper belongs to the app and may still answer after this screen is gone.
OsvLoading::~OsvLoading() {
    removeListenersOf(this);
    for (const char* name : MORE_GAMES_BUTTONS)
        if (auto b = getChildByName(name)) b->removeListenersOf(this);
    if (AppRoot* app = screens::appRoot(); app && app->adMob) app->adMob->removeListenersOf(this);
}

std::shared_ptr<rt::MovieClip> OsvLoading::ldMc() const { return getChild<rt::MovieClip>("ldMc"); }
std::shared_ptr<rt::MovieClip> OsvLoading::osv() const { return getChild<rt::MovieClip>("osv"); }

// The bar sits two clips deep, and a missing clip on the way gives null, which the callers check
// for.
std::shared_ptr<rt::MovieClip> OsvLoading::bar() const {
    auto ld = ldMc();
    auto inner = ld ? ld->getChild<rt::MovieClip>("ld") : nullptr;
    return inner ? inner->getChild<rt::MovieClip>("bar") : nullptr;
}

// An index that fails the check leaves the earlier choice in place.
void OsvLoading::setToLevel(std::int32_t v) {
    if (screens::checkLevelIndex(v, "toLevel")) _toLevel = v;
}

// Both states call this first. It clears the two view flags, so onTick() has nothing to do between
// views, and takes off the listeners that stateChooseLevel() adds again on each visit.
void OsvLoading::leaveView() {
    _initedLoading = false;
    if (!_initedChooseLevel) return;
    for (const char* name : MORE_GAMES_BUTTONS)
        if (auto b = getChildByName(name))
            b->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &OsvLoading::hndMoreGames);
    removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &OsvLoading::hndPressOnChooseBtns);
    _initedChooseLevel = false;
}

void OsvLoading::stateChooseLevel() {
    leaveView();
    // Comes before the lookups below, which want the children of this frame.
    gotoAndStop(2);
    _initedChooseLevel = true;
    // The settings button's holder appears with this frame; it asks the boot gate for its button once.
    if (auto holder = getChild<rt::MovieClip>("privacyTxtMc"))
        if (holder->numChildren() == 0 && BootUp::initialised()) BootUp::instance().addConfigBtn(*holder);
    for (const char* name : MORE_GAMES_BUTTONS)
        if (auto b = getChildByName(name)) {
            b->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &OsvLoading::hndMoreGames);
            childfirst::showMoreGamesState(*b);
        }
    // Kinder rules: the logo (it leads out of the game) is smaller than a level and keeps to the
    // corner, well away from the levels, still a finger's size.
    if (auto logo = getChild<rt::DisplayObjectContainer>("btnLogo"); logo && !childfirst::classic()) {
        logo->setScale(LOGO_SCALE);
        logo->setPosition(LOGO_X, LOGO_Y);
        childfirst::growTouchArea(*logo);
    }
    auto& loc = LocPWK::INS();
    loc.lcTxt(screens::textOf(*this, "btnMg"), LocPWK::IDS_TR_MORE_GAMES, 1, LocPWK::CASE_UP);
    loc.lcTxt(getChild<rt::TextField>("txtLvl"), LocPWK::IDS_TR_LEVEL, 1, LocPWK::CASE_UP);
    const int levelMax = levelMaxNow();
    // levelMax is a count, not an index: 8 means that the first level of the second group is open.
    if (levelMax > 7)
        if (auto ch = getChild<rt::MovieClip>("ch2")) ch->gotoAndStop(2);
    if (levelMax > 14)
        if (auto ch = getChild<rt::MovieClip>("ch3")) ch->gotoAndStop(2);
    // Slot i belongs to button b(i + 1). A button the art lacks leaves its slot null, so the slots
    // still match the level indices.
    _arrBtn.assign(LEVEL_COUNT, nullptr);
    for (int i = LEVEL_COUNT - 1; i >= 0; --i) {
        auto btn = getChild<rt::MovieClip>("b" + std::to_string(i + 1));
        if (!btn) continue;
        // Presses on the number or the art then have the button as their target, which is what
        // hndPressOnChooseBtns() compares with.
        btn->setMouseChildren(false);
        // Frame 1 is an open level, frame 3 a locked one.
        btn->gotoAndStop(i < levelMax ? 1 : 3);
        if (auto txt = btn->getChild<rt::TextField>("txt")) {
            if (isBonus(i))
                loc.lcTxt(txt, LocPWK::IDS_TR_BONUS, 1, LocPWK::CASE_UP);
            else
                txt->setText(std::to_string(labelNumber(i)));
        }
        _arrBtn[static_cast<std::size_t>(i)] = btn;
    }
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &OsvLoading::hndPressOnChooseBtns);
    reset();
}

void OsvLoading::hndMoreGames(rt::Event& e) {
    if (auto* host = LevelHost::current()) host->moreGamesLink(&e);
}

void OsvLoading::hndPressOnChooseBtns(rt::Event& e) {
    rt::log("hndPressOnChooseBtns");
    // Kinder rules: only a press that starts something is an ad occasion, and a locked level
    // shakes its head instead of doing nothing.
    const bool kinder = !childfirst::classic();
    // The classic rules count every press that reaches this handler, even one beside the buttons.
    if (!kinder) _admobCounter += 1;
    const int levelMax = levelMaxNow();
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        const auto& btn = _arrBtn[static_cast<std::size_t>(i)];
        if (btn.get() != e.target()) continue;
        // A second press while the curtain closes counts, but neither clicks nor restarts it.
        if (i < levelMax && !_fadeOut) {
            if (kinder) _admobCounter += 1;
            click();
            _toLevel = i;
            _fadeOut = true;
            // Starts the closing part of the curtain; onTick() waits for its frame 20.
            if (auto o = osv()) o->gotoAndPlay(11);
        } else if (kinder && i >= levelMax) {
            childfirst::wobble(*btn);
        }
        return;
    }
    // Reached when no level button was hit, since a hit returns from the loop.
    if (kinder)
        for (const char* name : MORE_GAMES_BUTTONS)
            if (auto b = getChildByName(name); b && b.get() == e.target()) _admobCounter += 1;
}

// Also undoes what startLevel() did to hide the screen, which is to move it to x 5000 and make it
// invisible.
void OsvLoading::reset() {
    if (auto o = osv()) o->gotoAndPlay(1);
    setX(0);
    setVisible(true);
}

void OsvLoading::onTick(rt::Event&) {
    // startLevel() hides the screen, and this is what stops the bar and the ad from running on
    // behind the level.
    if (!visible()) return;
    if (_initedChooseLevel && _fadeOut) {
        auto o = osv();
        // The frame is polled once per tick, so a curtain already past 20 counts as closed too.
        if (o && o->currentFrame() >= 20) {
            o->gotoAndPlay(1);
            _fadeOut = false;
            stateLoading();
            return;
        }
    }
    if (!_initedLoading || !_updateBar) return;
    // Zero only on the first tick after stateLoading(), so one loading view gives one ad occasion.
    if (_timer == 0) {
        _admobCounter2 += 1;
        rt::log("there in osvLoading");
        launchAd();
        // A wrapper that answers at once has started the level already.
        if (!visible() || !_initedLoading) return;
    }
    // Goes up before the bar is looked up: without a bar the timer would otherwise stay at 0 and
    // ask for an ad on each tick.
    _timer += 1;
    auto b = bar();
    if (!b) return;
    const int frames = b->totalFrames();
    // With 60 ticks and a bar of 100 frames, tick 1 gives frame 1, tick 30 frame 50 and tick 60
    // frame 100. A bar with fewer frames than ticks rounds down to 0 at first, which is raised to
    // 1.
    const int f = std::max(1, static_cast<int>(std::floor(static_cast<double>(_timer) / _timerMax * frames)));
    b->gotoAndStop(std::min(f, frames));
    if (b->currentFrame() >= frames) {
        // Stops the filling, so the loading clip is sent on its way to Play once.
        _updateBar = false;
        if (auto ld = ldMc()) ld->gotoAndPlay(2);
    }
}

void OsvLoading::launchAd() {
    AppRoot* app = screens::appRoot();
    AdMobAsV3* ad = app ? app->adMob.get() : nullptr;
    // An ad wrapper is found through the app, so past this line app is not null either.
    if (!ad || !ad->isSupported()) return;
    // The two kinds of ad take turns: an even count asks the wrapper, an odd one Tavimo.
    if (_admobCounter2 % 2 == 0) {
        rt::log("launch admob in state loading");
        app->preloaderActive = 1;
        app->activateSound(false, SoundManager::MuteReason::Ad);
        // Added before the ad is asked for, so that an answer given during the call is heard.
        ad->addEventListener(AdMobAsV3::SCREEN_DISMISSED, this, &OsvLoading::hndAdClosed);
        ad->addEventListener(AdMobAsV3::FAILED_LOAD, this, &OsvLoading::hndAdFailed);
        ad->showInterstitialAd(true);
    } else {
        rt::log("showInterstitialAds");
        ad->setVisibility(false);
        // No answer is awaited on this path; the bar and Play lead on to the level.
        Tavimo::showInterstitialAds(std::static_pointer_cast<rt::DisplayObjectContainer>(app->shared_from_this()));
    }
}

void OsvLoading::stateLoading() {
    leaveView();
    gotoAndStop(1);
    _initedLoading = true;
    _levelStarted = false;
    auto ld = ldMc();
    if (ld) {
        ld->gotoAndStop(1);
        if (auto b = bar()) b->gotoAndStop(1);
        // Arms the next view: a timer at 0 lets onTick() offer an ad again and start the bar from
        // its beginning.
        _timer = 0;
        _updateBar = true;
    }
    // The loading view is shown when the press counter is a multiple of _admobShowEvery. If that
    // were 3, counts 3 and 6 would show it, while 4 and 5 would go straight to the level.
    skipLoading = _admobCounter % _admobShowEvery != 0;
    rt::log("stateLoading");
    rt::log("admob counter : " + std::to_string(_admobCounter));
    if (skipLoading) {
        // -1 means that no level has been chosen yet.
        if (_toLevel != -1) {
            rt::log("_toLevel != -1");
            gotoAndStop(3);
            // The bar was armed above; left so, a later tick could still run it and ask for an ad.
            _updateBar = false;
            _initedChooseLevel = false;
            startLevel();
        }
        return;
    }
    if (ld) {
        // A full bar plays this clip from frame 2. At frame 14 it stops for Play, and the press
        // lets it run on to frame 20, where the level starts.
        ld->addFrameScript(14, [this] { showPlay(); });
        ld->addFrameScript(20, [this] { startLevel(); });
        if (auto inner = ld->getChild<rt::MovieClip>("ld"))
            LocPWK::INS().lcTxt(inner->getChild<rt::TextField>("txt"), LocPWK::IDS_TR_LOADING, 1, LocPWK::CASE_LOW);
    }
    reset();
}

void OsvLoading::showPlay() {
    auto ld = ldMc();
    if (!ld) return;
    ld->stop();
    if (auto btn = ld->getChildByName("plyBtn"))
        btn->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &OsvLoading::hndPlay);
}

void OsvLoading::hndPlay(rt::Event&) {
    click();
    auto ld = ldMc();
    if (!ld) return;
    // Taken off at the first press, so that more presses neither click nor play the clip again.
    if (auto btn = ld->getChildByName("plyBtn"))
        btn->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &OsvLoading::hndPlay);
    ld->play();
}

void OsvLoading::startLevel() {
    if (auto ld = ldMc()) ld->stop();
    // Hiding comes before the guard, so a late second call still leaves the screen hidden.
    setVisible(false);
    setX(5000);
    // One loading view starts its level once, whichever of Play and the ad's answer comes first.
    if (_levelStarted) return;
    // Set before the host is called, so a call that comes back here during newLevel() can't start
    // the level twice.
    _levelStarted = true;
    if (!screens::checkLevelIndex(_toLevel, "newLevel")) return;
    if (auto* host = LevelHost::current()) host->newLevel(_toLevel, false);
}

void OsvLoading::hndAdClosed(rt::Event&) {
    adOver();
    rt::log("closed ad");
}

void OsvLoading::hndAdFailed(rt::Event&) { adOver(); }

// Both answers end here. The level is started first, and an exception from it is logged and not
// passed on, because the listeners, the mute and the preloader flag must be put back in either
// case. If Play has already started the level, startLevel() starts nothing and just this tidying
// is left.
void OsvLoading::adOver() {
    try {
        startLevel();
    } catch (const std::exception& e) {
        rt::log(std::string("[OsvLoading] level start after the ad failed: ") + e.what());
    }
    AppRoot* app = screens::appRoot();
    if (!app) return;
    if (app->adMob) {
        app->adMob->removeEventListener(AdMobAsV3::SCREEN_DISMISSED, this, &OsvLoading::hndAdClosed);
        app->adMob->removeEventListener(AdMobAsV3::FAILED_LOAD, this, &OsvLoading::hndAdFailed);
    }
    app->activateSound(true, SoundManager::MuteReason::Ad);
    app->preloaderActive = 0;
}

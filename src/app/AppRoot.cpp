/*
 * Runs the start of the app and then serves as its hub for sound holds and promotion events. The
 * first frame's script wires up the services and begins two waits: a clock timer and a count of
 * drawn frames that moves the loading bar. When the count is full, a one-second poll takes over
 * and lets the clip play on to the frame that creates Main, once the timer has fired and the leave
 * panel permits it. LeaveUi reads the flags preloaderActive and tavimoInterstitial when the app
 * goes to the background, so their timing matters beyond this class.
 */
#include "app/AppRoot.h"

#include <cmath>
#include <string>

#include "ads/AdMobAsV3.h"
#include "ads/RateBoxExample.h"
#include "privacy/BootUp.h"
#include "app/LeaveUi.h"
#include "app/Main.h"
#include "app/SoundManager.h"
#include "localization/LocPWK.h"
#include "localization/LocTAVIMO.h"
#include "localization/LocalizationGAMETITLE.h"
#include "platform/Services.h"
#include "promo/Tavimo.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace {
platform::BuildSettings& settings() { return platform::services()->settings; }

bool manufacturerIsAndroid() {
    return platform::services()->device->manufacturer().find("Android") != std::string::npos;
}
}  // namespace

AppRoot::AppRoot() {
    rt::ArtLibrary::instance().apply(*this, "AppRootMc");
    // Frame 2 holds the main container; arriving there creates it.
    auto frames = std::make_shared<rt::Timeline>(*timeline());
    frames->place(
        "main", [] { return std::make_shared<Main>(); }, 2, 2);
    setTimeline(frames);
    addFrameScript(1, [this] { frame1(); });
    addFrameScript(2, [this] { frame2(); });
}

AppRoot::~AppRoot() {
    // The callback captured this, so it has to be dropped before the members it reads are
    // destroyed.
    LocPWK::INS().changeLangEvent = nullptr;
    Tavimo::DISPACHER().removeListenersOf(this);
    // The runtime may already be gone, and then there is nothing left to unhook or cancel.
    if (auto* rtm = rt::Runtime::currentOrNull()) {
        rtm->application().removeListenersOf(this);
        if (intervalWaitLoadGame) rtm->cancel(intervalWaitLoadGame);
    }
}

std::shared_ptr<rt::MovieClip> AppRoot::bar_content() const {
    return std::dynamic_pointer_cast<rt::MovieClip>(getChildByName("bar_content"));
}

void AppRoot::frame1() {
    // Holds the playhead here until doLoadGame calls play.
    stop();
    addChild(BootUp::init());
    // locTx is taken from LOC, so both must be set before the loading labels are written at the
    // end of this method.
    if (!LOC) {
        LOC = std::make_shared<LocalizationGAMETITLE>();
        locTx = LOC->locTextFn();
    }
    // The language the player picks on the menu reaches every app-wide text at once.
    LocPWK::INS().changeLangEvent = [this] {
        if (LOC) LOC->followLanguageOf(LocPWK::INS());
        LocTAVIMO::INS().followLanguageOf(LocPWK::INS());
        if (rateBox) rateBox->relabel();
    };
    auto& st = *stage();
    auto& cfg = settings();
    if (!adMob) {
        adMob = std::make_shared<AdMobAsV3>(st, cfg.adUnitBannerAndroid, cfg.adUnitInterstitialAndroid,
                                            cfg.adUnitBannerIos, cfg.adUnitInterstitialIos, st.stageWidth(),
                                            st.stageHeight(), false, false, true);
    } else if (adMob->isSupported()) {
        adMob->destroyAd();
    }
    auto self = std::static_pointer_cast<rt::DisplayObjectContainer>(shared_from_this());
    Tavimo::init(self, cfg.promoGameKey);
    tavimoInterstitial = false;
    auto& promo = Tavimo::DISPACHER();
    promo.addEventListener(Tavimo::MOREAPPS_CLICKED, this, &AppRoot::tavMoreAppsClicked, false, 10);
    promo.addEventListener(Tavimo::MOREAPPS_DISMISSED, this, &AppRoot::tavMoreAppsDismissed, false, 10);
    promo.addEventListener(Tavimo::BANNER_CLICKED, this, &AppRoot::tavBannerClicked, false, 10);
    promo.addEventListener(Tavimo::INTERSTITIAL_CLICKED, this, &AppRoot::tavInterstitialsClicked, false, 10);
    promo.addEventListener(Tavimo::INTERSTITIAL_DISMISSED, this, &AppRoot::tavInterstitialsDismissed, false, 10);
    promo.addEventListener(Tavimo::INTERSTITIAL_DISPLAYED, this, &AppRoot::tavInterstitialsDisplayed, false, 10);
    TavimoOutClick = false;
    // Built once, and only where ads are supported; elsewhere rateBox stays null, which is why the
    // language callback tests it.
    if (adMob->isSupported() && !rateBox) {
        countPlay = 0;
        if (manufacturerIsAndroid()) {
            rt::log("[rating] android enabled");
            rateBox = std::make_unique<RateBoxExample>();
        } else {
            rateBox = std::make_unique<RateBoxExample>("");
            rateBox->enableInlineStoreView();
        }
    }
    st.setAlign(rt::StageAlign::TopLeft);
    st.setScaleMode(rt::StageScaleMode::ExactFit);
    st.setDisplayState(rt::StageDisplayState::FullScreenInteractive);
    stop();
    addEventListener(rt::Event::ENTER_FRAME, this, &AppRoot::progressing);
    totalFrameToLoad = frameLoaded = percentage = 0;
    // One number feeds both waits: 5 gives a timer of 5000 ms and, at 30 frames a second, a goal
    // of 150 ticks.
    delaycount = 5;
    auto panel = bar_content();
    if (panel) {
        if (auto percent = panel->getChild<rt::TextField>("Loader_txt")) percent->setText("");
        if (auto loadbar = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(panel->getChildByName("loadbar")))
            if (auto bar = loadbar->getChildByName("bar")) bar->setScaleX(0);
    }
    // Zero keeps doLoadGame from going on until startGamePreloader sets it to 1.
    interstitialSkip = 0;
    // While this is set, LeaveUi does not open its resume view when the app goes to the
    // background.
    preloaderActive = 1;
    timerPreloader = std::make_unique<rt::Timer>(delaycount * 1000.0, 1);
    timerPreloader->addEventListener(rt::TimerEvent::TIMER_COMPLETE, this, &AppRoot::startGamePreloader);
    timerPreloader->start();
    if (!leaveui) leaveui = std::make_shared<LeaveUi>(st, *this);
    if (panel) {
        locTx(panel->getChild<rt::TextField>("loading"), LocalizationGAMETITLE::IDS_TR_LOADING, 1, true, "caseUp");
        locTx(panel->getChild<rt::TextField>("wait"), LocalizationGAMETITLE::IDS_TR_PLEASE_WAIT, 1, true, "caseNo");
        panel->gotoAndStop(2);
    }
}

// Keeps the playhead on the frame that holds Main.
void AppRoot::frame2() { stop(); }

void AppRoot::startGamePreloader(rt::Event&) {
    preloaderActive = 0;
    timerPreloader->removeEventListener(rt::TimerEvent::TIMER_COMPLETE, this, &AppRoot::startGamePreloader);
    interstitialSkip = 1;
}

void AppRoot::progressing(rt::Event&) {
    try {
        // Ticks before boot-up is done are not counted, so the bar stands still although the timer
        // is already running.
        if (!BootUp::instance().isInit()) return;
        Tavimo::initByEvent();
        // Worked out anew on each tick, so the goal follows a changed frame rate. At 30 frames a
        // second, tick 75 gives 75 / 150 = 0.5, shown as 50%.
        totalFrameToLoad = stage()->frameRate() * delaycount;
        frameLoaded += 1;
        percentage = frameLoaded / totalFrameToLoad;
        // Rounding down shows 149 of 150 as 99%, so 100 appears only when the count is full.
        auto shown = static_cast<long>(std::floor(percentage * 100));
        if (auto panel = bar_content()) {
            if (auto percent = panel->getChild<rt::TextField>("Loader_txt"))
                percent->setText(std::to_string(shown) + "%");
            if (auto loadbar = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(panel->getChildByName("loadbar")))
                if (auto bar = loadbar->getChildByName("bar")) bar->setScaleX(percentage);
        }
        if (shown >= 100) {
            // The listener goes first; otherwise each further frame would start another interval.
            removeEventListener(rt::Event::ENTER_FRAME, this, &AppRoot::progressing);
            intervalWaitLoadGame = rt::setInterval(
                *this, [this] { doLoadGame(); }, 1000);
        }
    } catch (const std::exception&) {
        // A failing tick is retried on the next one.
    }
}

// Polled once a second. If the timer has not fired, the resume view is up or the app is in the
// background, nothing changes and the next poll tries again.
void AppRoot::doLoadGame() {
    if (interstitialSkip != 0 && leaveui && !leaveui->resumeOn && !leaveui->backgroundMode) {
        preloaderActive = 0;
        rt::clearInterval(intervalWaitLoadGame);
        // Zero means no interval is running, which the destructor relies on.
        intervalWaitLoadGame = 0;
        play();
    }
}

void AppRoot::activateSound(bool activate, SoundManager::MuteReason why) {
    // Main creates the SoundManager on frame 2, so during the preloader a call has no effect and
    // its reason is not recorded for later.
    if (currentFrame() == 1 || !SoundManager::INS) return;
    if (activate) {
        SoundManager::INS->unmute(why);
    } else {
        SoundManager::INS->mute(why);
        rt::SoundMixer::stopAll();
    }
}

// The event may be null, as it is when Main calls this. The ad banner hidden here comes back in
// tavMoreAppsDismissed.
void AppRoot::btnLinkHandler(rt::Event* e) {
    rt::log("btnLinkHandler called");
    if (e) e->stopImmediatePropagation();
    if (adMob) adMob->setVisibility(false);
    Tavimo::showMoreGamesApp(std::static_pointer_cast<rt::DisplayObjectContainer>(shared_from_this()));
}

void AppRoot::outClick(rt::Event& e) {
    rt::log(" +[EVENT]:" + e.type());
    TavimoOutClick = true;
    activateSound(false, SoundManager::MuteReason::Promo);
    // Tells LeaveUi that the coming switch to the background belongs to the promotion, so it skips
    // the resume view once and clears the flag.
    tavimoInterstitial = true;
    rt::Runtime::current().application().addEventListener(rt::Event::ACTIVATE, this, &AppRoot::tavimoOnActivate);
}

void AppRoot::tavMoreAppsClicked(rt::Event& e) { outClick(e); }
void AppRoot::tavBannerClicked(rt::Event& e) { outClick(e); }
void AppRoot::tavInterstitialsClicked(rt::Event& e) { outClick(e); }

// Runs for one activation only, since it unhooks itself first. The Promo hold is lifted only after
// a click; an interstitial that was merely displayed set no hold.
void AppRoot::tavimoOnActivate(rt::Event&) {
    rt::Runtime::current().application().removeEventListener(rt::Event::ACTIVATE, this, &AppRoot::tavimoOnActivate);
    // A resume view opened meanwhile holds the music by itself until it is tapped.
    if (TavimoOutClick) {
        activateSound(true, SoundManager::MuteReason::Promo);
        TavimoOutClick = false;
    }
}

void AppRoot::tavMoreAppsDismissed(rt::Event& e) {
    rt::log(" +[EVENT]:" + e.type());
    // If the list closes before the app is activated again, the hold ends here, and the cleared
    // flag keeps tavimoOnActivate from lifting it a second time.
    if (TavimoOutClick) {
        activateSound(true, SoundManager::MuteReason::Promo);
        TavimoOutClick = false;
    }
    if (adMob) adMob->setVisibility(true);
}

void AppRoot::tavInterstitialsDismissed(rt::Event& e) {
    rt::log(" +[EVENT]:" + e.type());
    TavimoOutClick = false;
    if (adMob) adMob->setVisibility(true);
    tavimoInterstitial = false;
}

void AppRoot::tavInterstitialsDisplayed(rt::Event& e) {
    rt::log(" +[EVENT]:" + e.type());
    tavimoInterstitial = true;
    rt::Runtime::current().application().addEventListener(rt::Event::ACTIVATE, this, &AppRoot::tavimoOnActivate);
}

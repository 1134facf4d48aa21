/*
 * Runs interstitial, banner and rewarded video ads through the platform's ad SDK and turns SDK
 * callbacks into events for the game. The constructor picks the unit ids and, unless consent is
 * already settled, waits for the consent gate before initAdMob creates the ad objects. Shows and
 * loads depend on showAds, which drops while the app is away, and full-screen shows also need some
 * time to have passed since the last return. Results arrive later, through SDK listeners, one
 * shared timer or a cover counted in frames, so callers listen for events instead of reading
 * return values.
 */
#include "ads/AdMobAsV3.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "ads/StageAdPresenter.h"
#include "privacy/BootUp.h"
#include "localization/ClassRegistry.h"
#include "localization/LocalizationGAMETITLE.h"
#include "platform/Services.h"
#include "platform/extensions/DeviceCapabilities.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Context.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/TextField.h"

namespace {

// What the wrappers of one run share.
struct AdRun {
    // Goes up after a successful show, and for an auto-display load as soon as the SDK accepts it.
    // loadInterstitialAd compares it with showedUpMax: at 7 of 8 a load still goes ahead, at 8 it
    // is refused.
    std::int32_t showedUp = 0;
    std::int32_t showedUpMax = 8;
    bool constructed = false;
};
AdRun& run() { return rt::contextual<AdRun>(); }

void adLog(const std::string& message) { rt::log("[AdMob] " + message); }

// Null objects and objects without a parent pass through untouched, so cleanup paths may detach
// the same object more than once.
void detach(const std::shared_ptr<rt::DisplayObject>& obj) {
    if (obj && obj->parent()) obj->parent()->removeChild(obj.get());
}

// Writes the cover's two labels when its first frame shows, through the app-wide string set.
void writeCoverTexts(rt::MovieClip& cover) {
    // The clip is held on this frame; the progress bar does not follow its timeline but is scaled
    // by showLoadingCallBack.
    cover.stop();
    auto* loc = ClassRegistry::instance<LocalizationGAMETITLE>("LocalizationGAMETITLE");
    if (!loc) return;
    if (auto loading = cover.getChild<rt::TextField>("loading"))
        loc->locText(loading, LocalizationGAMETITLE::IDS_TR_LOADING, 1, true, LocalizationBase::CASE_UP);
    if (auto wait = cover.getChild<rt::TextField>("wait"))
        loc->locText(wait, LocalizationGAMETITLE::IDS_TR_PLEASE_WAIT, 1, true, LocalizationBase::CASE_NO);
}

}  // namespace

// Ends in one of three states: unsupported, waiting for consent, or initialised. The unnamed
// parameters are accepted and ignored. The stage size is read once here, and the cover, the black
// rectangle and the banner strips are all laid out from that copy.
AdMobAsV3::AdMobAsV3(rt::Stage& stage, std::string bannerAndroid, std::string interstitialAndroid,
                     std::string bannerIos, std::string interstitialIos, int, int, bool, bool testAds,
                     bool preloadInterstitial, std::string iosAppId, std::string rewardAndroid, std::string rewardIos)
    : _stage(stage.shared_from_this()), _stageWidth(stage.stageWidth()), _stageHeight(stage.stageHeight()) {
    run().constructed = true;
    auto* services = platform::services();
    // Without services this is false, so the Android ids are taken.
    const bool ios = services && services->device->manufacturer().find("iOS") != std::string::npos;
    if (testAds) {
        _interstitialId = ios ? TEST_INTERSTITIAL_IOS : TEST_INTERSTITIAL_ANDROID;
        _bannerId = ios ? TEST_BANNER_IOS : TEST_BANNER_ANDROID;
        _rewardId = ios ? TEST_REWARD_IOS : TEST_REWARD_ANDROID;
    } else {
        _interstitialId = ios ? std::move(interstitialIos) : std::move(interstitialAndroid);
        _bannerId = ios ? std::move(bannerIos) : std::move(bannerAndroid);
        _rewardId = ios ? std::move(rewardIos) : std::move(rewardAndroid);
    }
    _iosAppId = std::move(iosAppId);
    _preloadInterstitial = preloadInterstitial;
    if (services && services->deviceCapabilities) services->deviceCapabilities->initialize(_stageWidth, _stageHeight);
    adIsVisible = true;
    _sdk = services ? services->adSdk.get() : nullptr;
    // Guards the raw _sdk pointer: public calls test it before touching the SDK, and initAdMob is
    // reached only when it is true.
    _supported = _sdk && _sdk->isSupported();
    if (!_supported) {
        adLog("AdMob is not supported on this platform.");
        return;
    }
    _sdk->setPresenter(std::make_shared<StageAdPresenter>(stage));
    auto& gate = BootUp::instance();
    if (!gate.isInit()) {
        // The gate is remembered only when a listener is registered on it, so that the destructor
        // can take that listener off again.
        _bootUp = gate.shared_from_this();
        _waitingForConsent = true;
        gate.addEventListener(BootUp::CONSENT_ACQUIRE, this, &AdMobAsV3::onConsentAcquired);
    } else {
        initAdMob();
    }
}

// Listeners, tweens and the timer call back into this object, so they are cut off before the
// members they use are torn down. The cover, the black rectangle and the strips are children of
// the stage, which would go on showing them if they were not detached.
AdMobAsV3::~AdMobAsV3() {
    if (auto gate = _bootUp.lock()) gate->removeListenersOf(this);
    if (auto* rtm = rt::Runtime::currentOrNull())
        if (_appEvents) rtm->application().removeListenersOf(this);
    for (auto& tween : _tweens) {
        tween->removeListenersOf(this);
        tween->stop();
    }
    dropTimer();
    if (auto st = stage()) st->removeListenersOf(this);
    removeCover();
    detach(_transitionRec);
    removeStrips();
    // The SDK's objects go before the window they draw in.
    adView.reset();
    interstitial.reset();
    rewardedVideoAd.reset();
    if (_supported) _sdk->setPresenter(nullptr);
}

// Returns a reference into the state shared by the run, so an assignment by a caller changes the
// count for every wrapper of that run. The limit below works the same way.
std::int32_t& AdMobAsV3::interstialShowedUp() { return run().showedUp; }
std::int32_t& AdMobAsV3::interstialShowedUpMax() { return run().showedUpMax; }
// True once a constructor has started in this run, even if ads are unsupported or consent is still
// awaited; it does not say that the SDK is ready.
bool AdMobAsV3::isInit() { return run().constructed; }

bool AdMobAsV3::isSupported() const { return _supported; }

// Null once the stage is gone, which is why callers test the result each time instead of keeping
// it.
std::shared_ptr<rt::Stage> AdMobAsV3::stage() const { return std::dynamic_pointer_cast<rt::Stage>(_stage.lock()); }

std::int32_t AdMobAsV3::nowMs() const {
    auto* rtm = rt::Runtime::currentOrNull();
    return rtm ? static_cast<std::int32_t>(rtm->now()) : 0;
}

// The comparison is strict: if the app returned at 10000 ms and the delay were 2000 ms, the gate
// would still be closed at 12000 and open at 12001.
bool AdMobAsV3::gateOpen() const { return nowMs() - _timerLastActivate > ACTIVATE_TIME_DELAY; }

bool AdMobAsV3::interstitialLoaded() const { return interstitial && interstitial->isLoaded(); }

// The event lives on the stack for this one dispatch, so a listener must not keep its address.
void AdMobAsV3::send(const char* type) {
    rt::Event e(type);
    dispatchEvent(e);
}

void AdMobAsV3::refuseInBackground(const char* what) {
    adLog(std::string(what) + " asked for while the app is away: failed");
    send(FAILED_LOAD);
}

// The next try waits longer each time, so that a network without ads is not asked on every tick.
void AdMobAsV3::preloadFailed() {
    _preloading = false;
    // No retry is scheduled when preloading is off, when one is already pending (a nonzero handle)
    // or when the run's limit is reached, since the load would then be refused anyway.
    if (!_preloadInterstitial || _preloadRetry || interstialShowedUp() >= interstialShowedUpMax()) return;
    // Read before the doubling, so the current failure waits the old delay. If that were 1000 ms,
    // this retry would come after 1000 and the next after 2000, up to PRELOAD_RETRY_MAX_MS; a
    // successful load resets it.
    const double wait = _preloadRetryMs;
    _preloadRetryMs = std::min(_preloadRetryMs * 2, PRELOAD_RETRY_MAX_MS);
    adLog("preload failed, retrying in " + std::to_string(static_cast<long>(wait)) + " ms");
    _preloadRetry = rt::setTimeout(
        *this,
        [this] {
            // Cleared before the retry, because a load that fails at once comes back to
            // preloadFailed, which would schedule nothing while the handle is nonzero.
            _preloadRetry = 0;
            retryPreload();
        },
        wait);
}

void AdMobAsV3::retryPreload() {
    if (interstitialLoaded() || _preloading) return;
    // While the app is away the retry is only noted; onActivate carries it out.
    if (!showAds) {
        _preloadRetryDue = true;
        return;
    }
    _preloadRetryDue = false;
    adLog("retrying interstitial preload");
    loadInterstitialAd(false, 0, true);
}

// --- initialisation ---------------------------------------------------------------------

void AdMobAsV3::onConsentAcquired(rt::Event&) { initAdMob(); }

void AdMobAsV3::initAdMob() {
    // Makes a second call harmless, so the ad objects are created at most once.
    if (_initialised) return;
    _initialised = true;
    adLog(std::string("consent acquired with IBA value : ") + (BootUp::instance().isIBA() ? "true" : "false"));
    if (_waitingForConsent) {
        if (auto gate = _bootUp.lock())
            gate->removeEventListener(BootUp::CONSENT_ACQUIRE, this, &AdMobAsV3::onConsentAcquired);
        _waitingForConsent = false;
    }
    adLog("Init AdMob...");
    _sdk->initialize(_iosAppId);
    if (_sdk->isInterstitialSupported()) {
        interstitial = _sdk->createInterstitial();
        if (interstitial) {
            interstitial->setUnitId(_interstitialId);
            // Set before the first preload, so that a result reported while load() is still
            // running already reaches onInterstitialEvent.
            interstitial->setListener([this](const platform::AdEvent& e) { onInterstitialEvent(e); });
            if (_preloadInterstitial) {
                adLog("preloading interstitial");
                loadInterstitialAd(false, 0, true);
            }
        }
    }
    if (!_rewardId.empty() && _sdk->isRewardedVideoSupported()) {
        rewardedVideoAd = _sdk->createRewardedVideo();
        if (rewardedVideoAd) {
            rewardedVideoAd->load(_rewardId, buildRequest());
            rewardedVideoAd->setListener([this](const platform::AdEvent& e) { onRewardEvent(e); });
        }
    }
    // The banner is only created here; showBanner gives it a listener and loads it.
    if (!_bannerId.empty()) adView = _sdk->createBanner(platform::BannerSize::Smart, _bannerId);
    if (auto* rtm = rt::Runtime::currentOrNull()) {
        auto& app = rtm->application();
        app.addEventListener(rt::Event::DEACTIVATE, this, &AdMobAsV3::onDeactivate);
        app.addEventListener(rt::Event::EXITING, this, &AdMobAsV3::onExiting);
        app.addEventListener(rt::Event::ACTIVATE, this, &AdMobAsV3::onActivate);
        _appEvents = true;
    }
}

// Built afresh for each load, so a change in the consent gate takes effect from the next request
// on.
platform::AdRequest AdMobAsV3::buildRequest() {
    auto& gate = BootUp::instance();
    const std::string rating = gate.getContentRating();
    // A rating once given sticks: a later empty value does not bring back the default.
    if (!rating.empty() && rating != _contentRating) _contentRating = rating;
    adLog("Content Rating : " + _contentRating);
    platform::AdRequestBuilder builder;
    builder.maxAdContentRating(_contentRating);
    // The two age tags exclude each other and the EU one wins: if both isCoppaEU and isCoppa hold,
    // only the under-age-of-consent tag is set. If neither holds, the request carries no age tag.
    if (gate.isCoppaEU()) {
        builder.tagForUnderAgeOfConsent(true);
        adLog("COPPA EU served");
    } else if (gate.isCoppa()) {
        builder.tagForChildDirectedTreatment(true);
        adLog("COPPA served");
    } else {
        adLog("IBA served");
    }
    if (auto* services = platform::services()) {
        for (const auto* device : {&services->settings.adTestDevice1, &services->settings.adTestDevice2})
            if (!device->empty()) builder.addTestDevice(*device);
    }
    return builder.build();
}

// --- application focus ------------------------------------------------------------------

void AdMobAsV3::onDeactivate(rt::Event&) {
    adLog("onDeactivate AdMob");
    showAds = false;
    // Beyond blocking ads, this flag freezes the cover's progress and lets waitTimerTick extend a
    // limited wait. onExiting leaves it alone.
    deactivateMode = true;
}

void AdMobAsV3::onExiting(rt::Event&) {
    adLog("onExiting AdMob");
    showAds = false;
}

void AdMobAsV3::onActivate(rt::Event&) {
    adLog("onActivate AdMob");
    // Starts the delay that gateOpen and showRewardAd measure, so a full-screen ad does not come
    // up right as the player returns.
    _timerLastActivate = nowMs();
    showAds = true;
    deactivateMode = false;
    if (timer && timer->running()) {
        // Stopped before the events go out: a listener may start a new wait in answer, and that
        // one must not be the timer stopped here.
        dropTimer();
        send(FAILED_LOAD);
        send(TIMER_ENDED);
    }
    if (_preloadRetryDue) retryPreload();
}

// --- interstitials ----------------------------------------------------------------------

void AdMobAsV3::showInterstitialAd(bool displayLoadMc) {
    if (!showAds) return refuseInBackground("interstitial");
    if (!_supported || !_sdk->isInterstitialSupported()) {
        adLog("Interstitials not supported");
        send(FAILED_LOAD);
        return;
    }
    adLog("pending interstitial showed!");
    // The banner goes first, whether or not an interstitial turns out to be ready, so listeners
    // get DESTROY_BANNER before any result of this call.
    destroyAd();
    if (displayLoadMc) {
        auto st = stage();
        removeCover();
        _loadingMc = rt::ArtLibrary::instance().create("Loading");
        if (_loadingMc && st) {
            _loadingMc->setName("loadingMessageAd");
            _loadingMc->setX(0);
            _loadingMc->setY(0);
            _loadingMc->setWidth(_stageWidth);
            _loadingMc->setHeight(_stageHeight);
            // A plain pointer, because the clip stores this script: capturing the shared pointer
            // would make the clip own itself and never be freed.
            rt::MovieClip* cover = _loadingMc.get();
            _loadingMc->addFrameScript(1, [cover] { writeCoverTexts(*cover); });
            st->addChild(_loadingMc);
        }
        _frameLoaded = 0;
        _percentage = 0;
        // From here on the answer comes from showLoadingCallBack. This call returns without having
        // shown or refused anything.
        _coverTicking = true;
        if (st) st->addEventListener(rt::Event::ENTER_FRAME, this, &AdMobAsV3::showLoadingCallBack);
        return;
    }
    // show() stands last because it is the one condition with an effect, and the count rises only
    // when it succeeds. Any condition that fails falls through to FAILED_LOAD.
    if (interstitialLoaded() && showAds && gateOpen() && interstitial->show()) {
        ++interstialShowedUp();
        return;
    }
    adLog("interstitial not ready or loadinterstitial was set autodisplay to true");
    send(FAILED_LOAD);
}

void AdMobAsV3::showLoadingCallBack(rt::Event&) {
    try {
        auto st = stage();
        // The cover lasts three seconds' worth of frames. At 30 frames a second total is 90: frame
        // 45 fills half the bar, frame 89 floors to 98 and goes on waiting, frame 90 reaches 100
        // and ends the wait.
        const double total = (st ? st->frameRate() : 30.0) * 3;
        // Frames that run while the app is away do not count, so the wait resumes where it
        // stopped.
        if (!deactivateMode) _frameLoaded += 1;
        _percentage = _frameLoaded / total;
        if (_loadingMc) {
            if (auto bar = _loadingMc->getChild<rt::DisplayObjectContainer>("progress_bar"))
                if (auto fill = bar->getChildByName("bar")) fill->setScaleX(_percentage);
        }
        if (std::floor(_percentage * 100) < 100) return;
        // Stopped before the outcome is decided, so that no later frame can decide it a second
        // time.
        stopCoverTick();
        // Without an interstitial (consent not settled yet) the wait ends in the error branch.
        if (interstitial) {
            if (interstitial->isLoaded() && showAds && gateOpen() && interstitial->show())
                ++interstialShowedUp();
            else
                coverTimedOut();
            return;
        }
    } catch (const std::exception&) {
        // A step that fails (nothing to schedule on) takes the error branch as well.
    }
    adLog("showLoadingCallBack error");
    try {
        coverTimedOut();
    } catch (const std::exception&) {
        adLog("showLoadingCallBack error sublevel");
    }
}

// The flag makes repeated calls harmless; a timed-out cover passes here twice, from
// showLoadingCallBack and again from coverTimedOut.
void AdMobAsV3::stopCoverTick() {
    if (!_coverTicking) return;
    _coverTicking = false;
    if (auto st = stage()) st->removeEventListener(rt::Event::ENTER_FRAME, this, &AdMobAsV3::showLoadingCallBack);
}

void AdMobAsV3::coverTimedOut() {
    stopCoverTick();
    adLog("interstitial not ready or loadinterstitial was set autodisplay to true");
    send(FAILED_LOAD);
    send(TIMER_ENDED);
    if (coverOnStage()) {
        // The callbacks hold this cover and not the member, so it stays alive until its fade ends,
        // and a newer cover in _loadingMc is not faded in its place.
        auto cover = _loadingMc;
        later(_transitionStartDelay, [this, cover] { fadeOut(cover, [this, cover] { closeMcLoading(cover); }); });
    }
}

void AdMobAsV3::onInterstitialEvent(const platform::AdEvent& e) {
    switch (e.type) {
    case platform::AdEventType::Loaded:
        adLog("Interstitial Received");
        _preloading = false;
        _preloadRetryMs = PRELOAD_RETRY_FIRST_MS;
        break;
    case platform::AdEventType::FailedToLoad: {
        adLog("ERROR receiving Interstitial Ad, error code: '" + std::to_string(e.errorCode) + "'");
        // Read before the event goes out, because a listener may start another load and change the
        // flag. Only a failed preload leads to a retry.
        const bool preloaded = _preloading;
        send(FAILED_LOAD);
        if (coverOnStage()) removeCover();
        if (preloaded) preloadFailed();
        break;
    }
    case platform::AdEventType::Opened: onInterstitialOpened(); break;
    case platform::AdEventType::Closed: onInterstitialClosed(); break;
    case platform::AdEventType::LeftApplication:
        adLog("Leave Application.");
        send(LEAVE_APPLICATION);
        // If the app is already deactivated at this point, the call below only marks the preload
        // as due, and onActivate starts it.
        if (_preloadInterstitial) {
            adLog("preloading next interstitial");
            loadInterstitialAd(false, 0, true);
        }
        break;
    default: break;
    }
}

void AdMobAsV3::onInterstitialOpened() {
    adLog("Interstitial Opened");
    send(SCREEN_PRESENTED);
    adLog("Adding black transition scene");
    auto st = stage();
    if (!st) return;
    // A black sheet over the whole stage, added above the cover. It stays there behind the ad and
    // is faded out only after the ad closes.
    _transitionRec = std::make_shared<rt::Shape>();
    _transitionRec->setName("transitionRec");
    _transitionRec->graphics().beginFill(0x000000);
    _transitionRec->graphics().drawRect(0, 0, _stageWidth, _stageHeight);
    _transitionRec->graphics().endFill();
    st->addChild(_transitionRec);
    if (coverOnStage()) {
        // Only the cover's plain background stays behind the ad.
        for (int i = 0; i < _loadingMc->numChildren(); ++i) {
            auto child = _loadingMc->getChildAt(i);
            if (std::dynamic_pointer_cast<rt::TextField>(child) || std::dynamic_pointer_cast<rt::MovieClip>(child))
                child->setVisible(false);
        }
    }
}

void AdMobAsV3::onInterstitialClosed() {
    adLog("Interstitial Closed.");
    send(SCREEN_DISMISSED);
    if (_preloadInterstitial) {
        // Raised before the preload, because loadInterstitialAd would merely postpone it while
        // showAds is false.
        showAds = true;
        adLog("preloading next interstitial");
        loadInterstitialAd(false, 0, true);
    }
    // With a cover, the two fades run one after the other. If the start delay were 500 ms and a
    // fade 1000 ms, the cover would be gone 1500 ms after the close, and the black sheet would
    // start fading at 2000 and be gone at 3000. Without a cover only the sheet fades.
    if (_loadingMc && coverOnStage()) {
        auto cover = _loadingMc;
        later(_transitionStartDelay, [this, cover] {
            adLog("start tweening");
            fadeOut(cover, [this, cover] { closeMcLoading(cover); });
        });
    } else {
        fadeOutTransitionLater();
    }
}

void AdMobAsV3::closeMcLoading(const std::shared_ptr<rt::MovieClip>& cover) {
    adLog("closeMcLoading called");
    // A failure to schedule the sheet's fade is caught here so that the cover is still removed
    // below.
    try {
        fadeOutTransitionLater();
    } catch (const std::exception&) {
        adLog("error closeMcLoading");
    }
    // A newer cover, put up while this one faded, stays.
    detach(cover);
    if (_loadingMc == cover) _loadingMc.reset();
}

void AdMobAsV3::fadeOutTransitionLater() {
    later(_transitionStartDelay, [this] {
        // Looked up when the delay runs out, not when it is set, so the sheet current at that
        // moment is the one that fades.
        auto rec = _transitionRec;
        if (!rec || !rec->stage()) {
            adLog("transitionRec doesnt exist");
            return;
        }
        fadeOut(rec, [rec] { detach(rec); });
    });
}

void AdMobAsV3::fadeOut(const std::shared_ptr<rt::DisplayObject>& target, std::function<void()> then) {
    // Finished tweens are swept out here, at the next fade, so the list does not grow with each
    // ad.
    std::erase_if(_tweens, [](const auto& t) { return !t->running(); });
    auto tween = rt::AlphaTween::start(target, _transitionDelay, 1, 0);
    // The key carries this object, which lets the destructor's removeListenersOf find the
    // listener. Without that, a tween ending late would call into a destroyed wrapper.
    tween->addEventListener(rt::Event::COMPLETE, rt::ListenerKey::named(this, "fadeOut"),
                            [then = std::move(then)](rt::Event&) { then(); });
    _tweens.push_back(tween);
}

void AdMobAsV3::later(double ms, std::function<void()> fn) { rt::setTimeout(*this, std::move(fn), ms); }

bool AdMobAsV3::coverOnStage() const { return _loadingMc && _loadingMc->stage() != nullptr; }

void AdMobAsV3::removeCover() {
    if (!_loadingMc) return;
    detach(_loadingMc);
    _loadingMc.reset();
}

// Has three modes. Auto-display only loads and counts, and it overrides preload; preload loads
// quietly and retries on failure; with neither, a timer waits for the ad and then shows it.
// maxDelaySecond matters in the last mode alone.
void AdMobAsV3::loadInterstitialAd(bool autoDisplay, std::int32_t maxDelaySecond, bool preload) {
    if (!showAds) {
        // A preload waits for the return; every other mode has a caller waiting for its answer.
        if (!autoDisplay && preload)
            _preloadRetryDue = _preloadInterstitial;
        else
            refuseInBackground("interstitial load");
        return;
    }
    if (!_supported || !_sdk->isInterstitialSupported()) {
        adLog("Interstitials Ad not supported");
        send(FAILED_LOAD);
        return;
    }
    if (interstialShowedUp() >= interstialShowedUpMax()) {
        adLog("reached Maximum Interstitial Limit");
        send(FAILED_LOAD);
        return;
    }
    if (!autoDisplay && preload) {
        if (interstitial && interstitial->load(buildRequest())) {
            // Tells a later FailedToLoad event that the load was a preload and should be retried.
            _preloading = true;
        } else {
            send(FAILED_LOAD);
            preloadFailed();
        }
        return;
    }
    if (!autoDisplay) {
        if (!isInterstitialReady()) {
            if (!interstitial || !interstitial->load(buildRequest())) {
                dropTimer();
                send(FAILED_LOAD);
                return;
            }
            // One tick a second: 5 gives ticks at seconds 1 to 5, and then waitTimerEnd reports
            // the failure. Zero or less becomes a repeat count of 0, which is a wait without
            // limit.
            replaceTimer(std::make_unique<rt::Timer>(1000, std::max<std::int32_t>(maxDelaySecond, 0)));
        } else {
            adLog("interstitial ready");
            // The ad is already loaded, so a single tick after three seconds is enough for
            // waitTimerTick to show it.
            replaceTimer(std::make_unique<rt::Timer>(3000, 1));
        }
        timer->addEventListener(rt::TimerEvent::TIMER, this, &AdMobAsV3::waitTimerTick);
        timer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, this, &AdMobAsV3::waitTimerEnd);
        timer->start();
        return;
    }
    if (interstitial && interstitial->load(buildRequest()))
        ++interstialShowedUp();
    else
        send(FAILED_LOAD);
}

// False while the app is away, even if an ad is loaded.
bool AdMobAsV3::isInterstitialReady() {
    if (!showAds) return false;
    if (interstitialLoaded()) {
        adLog("pending interstitial ready!");
        return true;
    }
    adLog("pending interstitial not ready!");
    return false;
}

void AdMobAsV3::replaceTimer(std::unique_ptr<rt::Timer> next) {
    // A timer replaced while it runs would still answer later; it is stopped first.
    dropTimer();
    timer = std::move(next);
}

// Stops the timer but keeps the object, since waitTimerTick calls this from inside the timer's own
// tick, where destroying it would free it in mid-dispatch. A non-null timer therefore does not
// mean that a wait is running; onActivate asks running() as well.
void AdMobAsV3::dropTimer() {
    if (!timer) return;
    timer->removeListenersOf(this);
    timer->stop();
}

void AdMobAsV3::waitTimerTick(rt::Event&) {
    if (interstitialLoaded() && showAds) {
        // Dropped before the show, so that waitTimerEnd cannot follow and report a failure for an
        // ad that was found.
        dropTimer();
        showInterstitialAd();
        adLog("timer interstitial stopped");
    } else if (!showAds && deactivateMode) {
        adLog("timer is extended");
        // A wait without limit stays without limit.
        if (timer->repeatCount() > 0) timer->setRepeatCount(timer->repeatCount() + 1);
    } else {
        adLog("timer interstitial not ready");
    }
}

// Reached only when the ticks run out without waitTimerTick dropping the timer, that is, with no
// ad found.
void AdMobAsV3::waitTimerEnd(rt::Event&) {
    send(FAILED_LOAD);
    send(TIMER_ENDED);
    adLog("Timer interstitial ended");
}

// --- banner -----------------------------------------------------------------------------

void AdMobAsV3::showAdTop() { showBanner(true); }

void AdMobAsV3::showAdBottom() { showBanner(false); }

void AdMobAsV3::showBanner(bool top) {
    if (!showAds) return;
    if (_bannerId.empty()) {
        adLog("[WARNING] no banner Id set in constructor!");
        return;
    }
    // Null until consent is settled, and for good when ads are unsupported. The call then ends
    // without an event.
    if (!adView) return;
    adView->setListener([this](const platform::AdEvent& e) { onBannerEvent(e); });
    adView->load(buildRequest());
    adView->setPlacement(top ? platform::BannerPlacement::TopCenter : platform::BannerPlacement::BottomCenter);
    adLog(top ? "->display ad top..." : "->display ad bottom center...");
    _bannerPosition = top ? "top" : "bottom";
    adView->show();
}

void AdMobAsV3::onBannerEvent(const platform::AdEvent& e) {
    switch (e.type) {
    case platform::AdEventType::Loaded: {
        adLog("Banner Received");
        const auto size = adView->size();
        adLog("Banner Dimensions: " + std::to_string(size.width) + " x " + std::to_string(size.height));
        // Runs again after each refresh. drawStrips makes a new accent shape every time, so the
        // old one must leave the stage before its pointer is overwritten.
        removeStrips();
        drawStrips();
        addStrips();
        break;
    }
    case platform::AdEventType::FailedToLoad:
        adLog("Error receiving banner ad, error code: " + std::to_string(e.errorCode));
        break;
    case platform::AdEventType::Opened: adLog("Banner Opened"); break;
    case platform::AdEventType::Closed: adLog("Banner Closed."); break;
    case platform::AdEventType::LeftApplication:
        adLog("Banner Leave Application.");
        send(LEAVE_APPLICATION);
        if (adView) adView->hide();
        break;
    default: break;
    }
}

void AdMobAsV3::drawStrips() {
    const auto* services = platform::services();
    const int screenHeight = services ? services->device->screen().heightPixels : _stageHeight;
    // Converts screen pixels to stage units. A stage 600 high on a screen of 1200 pixels gives
    // 0.5, so a banner of 100 pixels takes 50 units, plus the scaled SUB_BANNER_SPACE.
    const double m = screenHeight > 0 ? double(_stageHeight) / screenHeight : 1.0;
    const double h = adView->size().height * m + SUB_BANNER_SPACE * m;
    const double a = _additionalHeight * m;
    const bool top = _bannerPosition == "top";
    const double stripY = top ? 0 : _stageHeight - h;
    // The accent line lies on the side of the strip that faces the game. With a stage height of
    // 600, h of 60 and a of 4, a bottom banner has its strip at 540 and the accent at 536; a top
    // banner has them at 0 and 60.
    const double accentY = top ? h : _stageHeight - h - a;
    auto& g = _subBanner->graphics();
    g.clear();
    g.beginFill(_subBannerColor);
    g.drawRect(0, stripY, _stageWidth, h);
    g.endFill();
    _subBanner->setName("subBanner");
    _secondBanner = std::make_shared<rt::Shape>();
    _secondBanner->setName("secondBanner");
    _secondBanner->graphics().beginFill(_additionalColor);
    _secondBanner->graphics().drawRect(0, accentY, _stageWidth, a);
    _secondBanner->graphics().endFill();
}

void AdMobAsV3::addStrips() {
    auto st = stage();
    if (!st) return;
    for (const auto& strip : {_subBanner, _secondBanner})
        if (strip) st->addChild(strip);
}

// The shapes are only taken off the stage, not dropped, so applyVisibility can put the same ones
// back.
void AdMobAsV3::removeStrips() {
    detach(_subBanner);
    detach(_secondBanner);
}

void AdMobAsV3::refreshAd() {
    adLog("Refreshing banner ad.");
    if (adView) adView->load(buildRequest());
}

bool AdMobAsV3::setBannerShown(bool shown) {
    if (!adView) return false;
    return shown ? adView->show() : adView->hide();
}

bool AdMobAsV3::applyVisibility(bool visible) {
    adLog("Toggle visibility.");
    if (visible)
        addStrips();
    else
        removeStrips();
    adIsVisible = visible;
    // When the SDK refuses, or there is no banner, the strips come off even if showing was asked
    // for, so no empty bar is left behind.
    if (setBannerShown(visible)) return true;
    adLog("cant change visibility - do you have an ad loaded?");
    removeStrips();
    return false;
}

void AdMobAsV3::setVisibility(bool visible) { applyVisibility(visible); }

void AdMobAsV3::toggleAdVisibility() {
    const bool visible = !adIsVisible;
    // Puts the flag back after a refusal, so the next toggle tries the same change again.
    // setVisibility, by contrast, leaves the requested value standing.
    if (!applyVisibility(visible)) adIsVisible = !visible;
}

void AdMobAsV3::destroyAd() {
    adLog("Destroying ad.**");
    // The SDK's banner is destroyed but the wrapper's object is kept. DESTROY_BANNER below is sent
    // even when there was no banner to destroy.
    if (adView) adView->destroy();
    _bannerPosition = "";
    removeStrips();
    send(DESTROY_BANNER);
    adLog("->ad destroyed");
}

void AdMobAsV3::timerHandlerEndDestroyBannerStart(std::int32_t destroyAdDelayMilliSecond) {
    // A delay of 1000 ms is the shortest that is waited for; 999 or less destroys the banner at
    // once.
    if (destroyAdDelayMilliSecond > 999) {
        adLog("start, timerHandlerEndDestroyBannerStart function");
        // Uses the same single timer as the interstitial wait, so starting either one ends the
        // other without an event.
        replaceTimer(std::make_unique<rt::Timer>(destroyAdDelayMilliSecond, 1));
        timer->addEventListener(rt::TimerEvent::TIMER, this, &AdMobAsV3::timerHandlerEndDestroyBanner);
        timer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, this, &AdMobAsV3::timerHandlerEndDestroyBanner);
        timer->start();
        return;
    }
    destroyAd();
    adLog("failed starting timerHandlerEndDestroyBannerStart function because the delay is below 1 second");
}

void AdMobAsV3::timerHandlerEndDestroyBanner(rt::Event&) {
    adLog("end, timerHandlerEndDestroyBanner function");
    send(TIMER_ENDED);
    destroyAd();
}

// --- rewarded videos --------------------------------------------------------------------

void AdMobAsV3::showRewardAd() {
    if (!showAds) return refuseInBackground("rewarded video");
    if (!_supported || !_sdk->isRewardedVideoSupported()) {
        adLog("Reward Ad not supported");
        send(FAILED_LOAD);
        return;
    }
    if (rewardedVideoAd && rewardedVideoAd->isLoaded() && nowMs() - _timerLastActivate > ACTIVATE_TIME_DELAY_REWARD) {
        adLog("Show Reward Ad");
        // A show the SDK refuses does not return here but falls through to FAILED_LOAD, like a
        // video that is not loaded.
        if (rewardedVideoAd->show()) return;
    }
    send(FAILED_LOAD);
    adLog("The rewarded video is not yet preloaded!");
}

void AdMobAsV3::onRewardEvent(const platform::AdEvent& e) {
    switch (e.type) {
    case platform::AdEventType::Loaded: adLog("Reward Received"); break;
    case platform::AdEventType::Opened:
        adLog("Reward Opened");
        send(REWARDED_OPENED);
        _rewardReceived = false;
        break;
    case platform::AdEventType::VideoStarted:
        adLog("Reward video started.");
        send(REWARDED_STARTED);
        _rewardReceived = false;
        break;
    case platform::AdEventType::Rewarded:
        adLog("Reward amount " + std::to_string(e.rewardAmount) + " won for type " + e.rewardType);
        send(REWARDED_REWARDED);
        // Closed leaves this flag as it is; the next Opened or VideoStarted clears it.
        _rewardReceived = true;
        break;
    case platform::AdEventType::Closed:
        adLog("Rewarded video closed.");
        send(REWARDED_CLOSED);
        showAds = true;
        adLog("Preloading next reward");
        // A video that has been shown is used up, so the next one is requested right away to be
        // ready for a later showRewardAd.
        if (rewardedVideoAd) rewardedVideoAd->load(_rewardId, buildRequest());
        break;
    case platform::AdEventType::FailedToLoad:
        adLog("ERROR receiving Reward Ad, error code: '" + std::to_string(e.errorCode) + "'");
        send(FAILED_LOAD);
        break;
    case platform::AdEventType::LeftApplication:
        adLog("Leave Application.");
        send(LEAVE_APPLICATION);
        adLog("preloading next reward");
        if (rewardedVideoAd) rewardedVideoAd->load(_rewardId, buildRequest());
        break;
    }
}

// --- device -----------------------------------------------------------------------------

double AdMobAsV3::getScreenInche() const {
    auto* services = platform::services();
    // 0.0 stands for an unknown size when the device capabilities are not available.
    return services && services->deviceCapabilities ? services->deviceCapabilities->screenInches() : 0.0;
}

bool AdMobAsV3::isTablet() const {
    auto* services = platform::services();
    // Without device capabilities the answer is false, so the device counts as not being a tablet.
    return services && services->deviceCapabilities && services->deviceCapabilities->isTablet();
}

#pragma once
// The ad service wrapper: interstitials behind a loading cover, a banner with backing strips,
// and rewarded videos of the ad network, gated by the app's focus and the consent values.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/extensions/AdSdk.h"
#include "runtime/Event.h"
#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/Timer.h"

class BootUp;

class AdMobAsV3 : public rt::EventDispatcher {
public:
    static constexpr const char* FAILED_LOAD = "FAILED_LOAD";
    static constexpr const char* SCREEN_DISMISSED = "SCREEN_DISMISSED";
    static constexpr const char* SCREEN_PRESENTED = "SCREEN_PRESENTED";
    static constexpr const char* LEAVE_APPLICATION = "LEAVE_APPLICATION";
    static constexpr const char* TIMER_ENDED = "TIMER_ENDED";
    static constexpr const char* DESTROY_BANNER = "DESTROY_BANNER";
    static constexpr const char* REWARDED_OPENED = "REWARDED_OPENED";
    static constexpr const char* REWARDED_STARTED = "REWARDED_STARTED";
    static constexpr const char* REWARDED_REWARDED = "REWARDED_REWARDED";
    static constexpr const char* REWARDED_CLOSED = "REWARDED_CLOSED";

    // An interstitial shows only when more than this has passed since the app came to the front.
    static constexpr std::int32_t ACTIVATE_TIME_DELAY = 7000;
    static constexpr std::int32_t ACTIVATE_TIME_DELAY_REWARD = 2000;
    // Extra height of the banner's backing strip, in device pixels.
    static constexpr int SUB_BANNER_SPACE = 16;
    // A failed preload is tried again after this long, twice as long after each further failure.
    static constexpr double PRELOAD_RETRY_FIRST_MS = 5000;
    static constexpr double PRELOAD_RETRY_MAX_MS = 80000;

    // The network's own test units, taken with the test flag.
    static constexpr const char* TEST_INTERSTITIAL_ANDROID = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* TEST_BANNER_ANDROID = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* TEST_REWARD_ANDROID = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* TEST_INTERSTITIAL_IOS = "ca-app-pub-3940256099942544/4411468910";
    static constexpr const char* TEST_BANNER_IOS = "ca-app-pub-3940256099942544/2934735716";
    static constexpr const char* TEST_REWARD_IOS = "ca-app-pub-3940256099942544/1712485313";

    // Interstitials shown (or loaded in the counting mode) in this run, and the most allowed.
    [[nodiscard]] static std::int32_t& interstialShowedUp();
    [[nodiscard]] static std::int32_t& interstialShowedUpMax();

    // stageWidth, stageHeight and childDirected are not used: sizes come from the stage and the
    // request tags from the consent values.
    explicit AdMobAsV3(rt::Stage& stage, std::string bannerAndroid = "", std::string interstitialAndroid = "",
                       std::string bannerIos = "", std::string interstitialIos = "", int stageWidth = 700,
                       int stageHeight = 500, bool childDirected = false, bool testAds = false,
                       bool preloadInterstitial = true, std::string iosAppId = "", std::string rewardAndroid = "",
                       std::string rewardIos = "");
    ~AdMobAsV3() override;
    AdMobAsV3(const AdMobAsV3&) = delete;
    AdMobAsV3& operator=(const AdMobAsV3&) = delete;

    [[nodiscard]] bool isSupported() const;
    // Whether a wrapper was made in this run.
    [[nodiscard]] static bool isInit();

    void showInterstitialAd(bool displayLoadMc = false);
    void loadInterstitialAd(bool autoDisplay = true, std::int32_t maxDelaySecond = 0, bool preload = false);
    [[nodiscard]] bool isInterstitialReady();
    void setPreloadInterstitial(bool preload) { _preloadInterstitial = preload; }

    void showAdTop();
    void showAdBottom();
    void refreshAd();
    void setVisibility(bool visible);
    void toggleAdVisibility();
    void destroyAd();
    void timerHandlerEndDestroyBannerStart(std::int32_t destroyAdDelayMilliSecond = 0);

    void showRewardAd();
    [[nodiscard]] bool didReceiveReward() const { return _rewardReceived; }

    [[nodiscard]] double getScreenInche() const;
    [[nodiscard]] bool isTablet() const;

    // Readable by callers.
    bool showAds = true;
    bool deactivateMode = false;
    std::unique_ptr<platform::BannerView> adView;
    std::unique_ptr<platform::Interstitial> interstitial;
    std::unique_ptr<platform::RewardedVideo> rewardedVideoAd;

    [[nodiscard]] const std::shared_ptr<rt::MovieClip>& loadingMc() const { return _loadingMc; }
    [[nodiscard]] const std::string& contentRating() const { return _contentRating; }
    [[nodiscard]] const std::string& bannerPosition() const { return _bannerPosition; }
    [[nodiscard]] std::int32_t timerLastActivate() const { return _timerLastActivate; }

private:
    void initAdMob();
    void onConsentAcquired(rt::Event& e);
    [[nodiscard]] platform::AdRequest buildRequest();
    [[nodiscard]] std::int32_t nowMs() const;
    [[nodiscard]] bool gateOpen() const;
    [[nodiscard]] bool interstitialLoaded() const;
    void send(const char* type);
    // A request that nobody can answer while the app is away still gets its answer.
    void refuseInBackground(const char* what);
    void preloadFailed();
    void retryPreload();

    void onDeactivate(rt::Event& e);
    void onExiting(rt::Event& e);
    void onActivate(rt::Event& e);

    void onInterstitialEvent(const platform::AdEvent& e);
    void onBannerEvent(const platform::AdEvent& e);
    void onRewardEvent(const platform::AdEvent& e);
    void onInterstitialOpened();
    void onInterstitialClosed();

    void showLoadingCallBack(rt::Event& e);
    void stopCoverTick();
    void coverTimedOut();
    void closeMcLoading(const std::shared_ptr<rt::MovieClip>& cover);
    void fadeOutTransitionLater();
    void fadeOut(const std::shared_ptr<rt::DisplayObject>& target, std::function<void()> then);
    void later(double ms, std::function<void()> fn);
    [[nodiscard]] bool coverOnStage() const;
    void removeCover();

    void replaceTimer(std::unique_ptr<rt::Timer> next);
    void dropTimer();
    void waitTimerTick(rt::Event& e);
    void waitTimerEnd(rt::Event& e);
    void timerHandlerEndDestroyBanner(rt::Event& e);

    void showBanner(bool top);
    void drawStrips();
    void addStrips();
    void removeStrips();
    bool setBannerShown(bool shown);
    // Shows or hides the banner and its strips; false (strips removed) when no banner answers.
    bool applyVisibility(bool visible);

    [[nodiscard]] std::shared_ptr<rt::Stage> stage() const;

    platform::AdSdk* _sdk = nullptr;
    std::weak_ptr<rt::DisplayObject> _stage;
    std::weak_ptr<rt::DisplayObject> _bootUp;
    int _stageWidth = 0;
    int _stageHeight = 0;
    std::string _interstitialId, _bannerId, _rewardId;
    std::string _iosAppId;
    bool _supported = false;
    bool _waitingForConsent = false;
    bool _initialised = false;
    bool _appEvents = false;
    std::int32_t _timerLastActivate = 0;
    std::unique_ptr<rt::Timer> timer;
    bool _preloadInterstitial = true;
    bool _preloading = false;        // a preload is in flight
    bool _preloadRetryDue = false;   // a retry came while the app was away: at the next activation
    double _preloadRetryMs = PRELOAD_RETRY_FIRST_MS;
    rt::TimerId _preloadRetry = 0;
    bool adIsVisible = true;
    bool _rewardReceived = false;
    std::shared_ptr<rt::MovieClip> _loadingMc;
    bool _coverTicking = false;
    double _frameLoaded = 0;
    double _percentage = 0;
    std::string _bannerPosition;
    std::shared_ptr<rt::Shape> _subBanner = std::make_shared<rt::Shape>();
    std::shared_ptr<rt::Shape> _secondBanner;
    std::uint32_t _subBannerColor = 0x000000;
    std::uint32_t _additionalColor = 0xF4DE28;
    int _additionalHeight = 8;
    std::shared_ptr<rt::Shape> _transitionRec = std::make_shared<rt::Shape>();
    double _transitionDelay = 0.1;
    std::uint32_t _transitionStartDelay = 900;
    std::string _contentRating = "T";
    // Running fades; none calls back once the wrapper is gone.
    std::vector<std::shared_ptr<rt::AlphaTween>> _tweens;
};

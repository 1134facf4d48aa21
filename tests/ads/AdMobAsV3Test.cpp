/*
 * Drives the advert wrapper against a simulated ad network and checks what it reports, logs and
 * puts on the stage. Tests settle the consent, make the wrapper, step the clock by ticks (30 to a
 * second) and compare the collected `events` and `lines`, often clearing `events` to look at one
 * phase alone. Many first run past 7000 ms, because an interstitial is refused within seven
 * seconds of the start or of a return to the app.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include "AdsFixture.h"

#include "render/PangoTextEngine.h"
#include "render/Renderer.h"
#include "runtime/TextField.h"
#include "support/Screenshots.h"

namespace {

using Strings = std::vector<std::string>;

// The bar's horizontal scale is the share of the wait that has passed, from 0 to 1; -1 means the
// cover has no progress bar.
double barScale(const rt::MovieClip& cover) {
    auto bar = cover.getChild<rt::DisplayObjectContainer>("progress_bar");
    return bar ? bar->getChildByName("bar")->scaleX() : -1;
}

// ---------------------------------------------------------------------------------------------
// Construction and initialisation

TEST_F(AdsFixture, UnsupportedSdkLeavesAnInertWrapper) {
    // The network is swapped before the wrapper is made, so the wrapper meets the unsupported one
    // from its first step. It still counts as initialised, and a request to show is answered at
    // once with a failure instead of a cover.
    services->adSdk = std::make_unique<platform::UnsupportedAdSdk>();
    settle();
    makeWrapper();
    EXPECT_FALSE(ad->isSupported());
    EXPECT_TRUE(AdMobAsV3::isInit());
    EXPECT_EQ(count("[AdMob] AdMob is not supported on this platform."), 1);
    EXPECT_FALSE(ad->interstitial || ad->adView || ad->rewardedVideoAd);
    ad->showInterstitialAd(true);
    EXPECT_EQ(events, (Strings{"FAILED_LOAD"}));
    EXPECT_FALSE(onStage("loadingMessageAd"));
}

// Here the wrapper is made before the consent settles, the reverse of most tests, to show that it
// waits for the consent and then starts by itself.
TEST_F(AdsFixture, InitialisesOnceWhenConsentIsAcquired) {
    services->settings.classic = true;  // the consent defaults that allow personalised adverts
    makeWrapper();
    EXPECT_FALSE(ad->interstitial) << "nothing before consent";
    EXPECT_FALSE(sdk().initialized());
    settle();
    ASSERT_TRUE(ad->interstitial);
    EXPECT_TRUE(ad->adView) << "the banner view is made, not loaded";
    EXPECT_FALSE(ad->rewardedVideoAd) << "no rewarded unit id";
    // The next two lines are looked up relative to this one, which pins the order: consent,
    // initialisation, preload.
    const long init = indexOf("[AdMob] consent acquired with IBA value : true");
    ASSERT_GE(init, 0);
    EXPECT_EQ(lines.at(init + 1), "[AdMob] Init AdMob...");
    EXPECT_EQ(lines.at(init + 2), "[AdMob] preloading interstitial");
    // The single request is the interstitial's; the banner view exists but has asked for nothing.
    EXPECT_EQ(sdk().requests().size(), 1u);
    ticks(5);
    EXPECT_EQ(count("[AdMob] Interstitial Received"), 1);
    EXPECT_TRUE(ad->interstitial->isLoaded());
    // A later settlement (the player revisits the consent settings) does not initialise again.
    BootUp::instance().hndFormsClosed();
    EXPECT_EQ(count("[AdMob] Init AdMob..."), 1);
}

// With the consent already settled, making the wrapper initialises it at once, so the missing
// request is due to the preload argument alone.
TEST_F(AdsFixture, WithoutPreloadNothingIsLoadedAtInitialisation) {
    settle();
    makeWrapper(false);
    EXPECT_TRUE(ad->interstitial);
    EXPECT_TRUE(sdk().requests().empty());
}

// ---------------------------------------------------------------------------------------------
// Requests

struct TagCase {
    int coppa;
    int coppaEu;
    bool underAge;
    bool childDirected;
    const char* line;
};

// One run for each row of the table below: two consent values in, two request tags and a log line
// out.
class RequestTags : public AdsFixture, public ::testing::WithParamInterface<TagCase> {};

TEST_P(RequestTags, ComeFromTheConsentValues) {
    const TagCase& c = GetParam();
    settle();
    // Both values are set before the wrapper is made, because its preload already carries the
    // tags.
    setConsent("int_coppa", std::int32_t{c.coppa});
    setConsent("int_coppa_eu", std::int32_t{c.coppaEu});
    makeWrapper();
    ticks(5);
    // Asks for a second load once the first has arrived, so the tags are checked on the preload
    // and on a later request alike.
    ad->loadInterstitialAd(false, 0, true);
    ASSERT_EQ(sdk().requests().size(), 2u);
    for (const auto& request : sdk().requests()) {
        EXPECT_EQ(request.tagForUnderAgeOfConsent, c.underAge);
        EXPECT_EQ(request.tagForChildDirectedTreatment, c.childDirected);
        EXPECT_EQ(request.testDevices, (Strings{services->settings.adTestDevice1, services->settings.adTestDevice2}));
    }
    EXPECT_EQ(count(std::string("[AdMob] ") + c.line), 2);
}

// The last row settles the clash: with both values set, the EU tag wins and the child-directed tag
// stays off.
INSTANTIATE_TEST_SUITE_P(Table, RequestTags,
                         ::testing::Values(TagCase{0, 0, false, false, "IBA served"},
                                           TagCase{1, 0, false, true, "COPPA served"},
                                           TagCase{0, 1, true, false, "COPPA EU served"},
                                           TagCase{1, 1, true, false, "COPPA EU served"}));

TEST_F(AdsFixture, ContentRatingOnceGivenSticks) {
    settle();
    makeWrapper();
    ticks(5);
    // Sets a rating, forces a new load and returns the rating that this newest request carried.
    auto load = [this](GlobalValue rating) {
        setConsent("str_content_rating", std::move(rating));
        ad->loadInterstitialAd(false, 0, true);
        return sdk().requests().back().maxAdContentRating;
    };
    EXPECT_EQ(sdk().requests().front().maxAdContentRating, "T");
    // An empty or missing rating keeps the one before: T stays until G is given, and G stays
    // through two blank loads until PG replaces it.
    EXPECT_EQ(load(std::string("")), "T");
    EXPECT_EQ(load(std::string("G")), "G");
    EXPECT_EQ(load(std::string("")), "G");
    EXPECT_EQ(load(GlobalValue{}), "G");
    EXPECT_EQ(load(std::string("PG")), "PG");
    EXPECT_EQ(count("[AdMob] Content Rating : PG"), 1);
    // Three loads went out with G: the one that set it and the two that kept it.
    EXPECT_EQ(count("[AdMob] Content Rating : G"), 3);
}

// ---------------------------------------------------------------------------------------------
// The loading cover and the interstitial

TEST_F(AdsFixture, CoverWaitsThreeSecondsThenTheAdShowsAndEverythingFadesAfterItCloses) {
    settle();
    makeWrapper();
    // Opens the seven-second gate, so that only the cover's own wait stands between the call and
    // the ad.
    tickPast(7000);
    ad->showInterstitialAd(true);
    auto cover = ad->loadingMc();
    ASSERT_TRUE(cover);
    EXPECT_EQ(onStage("loadingMessageAd"), cover);
    EXPECT_EQ(runtime.stage().getChildAt(runtime.stage().numChildren() - 1), cover) << "on top";
    EXPECT_EQ(events, (Strings{"DESTROY_BANNER"}));
    events.clear();
    // The cover waits 90 ticks, so 45 fill half the bar.
    ticks(45);
    EXPECT_NEAR(barScale(*cover), 0.5, 1e-9);
    // 45 and 44 make 89, one tick short of the three seconds; the next tick shows the ad.
    ticks(44);
    EXPECT_EQ(sdk().showCount(), 0);
    ticks(1);
    EXPECT_EQ(sdk().showCount(), 1);
    EXPECT_EQ(AdMobAsV3::interstialShowedUp(), 1);
    // The network's answer comes a tick after the show, so nothing has been reported yet.
    EXPECT_TRUE(events.empty());
    ticks(1);
    EXPECT_EQ(events, (Strings{"SCREEN_PRESENTED"}));
    EXPECT_GE(indexOf("[AdMob] Adding black transition scene"), 0);
    auto rec = onStage("transitionRec");
    ASSERT_TRUE(rec);
    // Only the cover's plain backdrop stays; the network's card lies above everything.
    for (const char* name : {"loading", "wait", "progress_bar", "friends"})
        EXPECT_FALSE(cover->getChildByName(name)->visible()) << name;
    EXPECT_TRUE(cover->getChildByName("bg")->visible());
    auto card = std::dynamic_pointer_cast<rt::MovieClip>(onStage("testAdCard"));
    ASSERT_TRUE(card);
    EXPECT_EQ(runtime.stage().getChildAt(runtime.stage().numChildren() - 1), card);

    ticks(60);  // the card stays until its close button
    EXPECT_EQ(events, (Strings{"SCREEN_PRESENTED"}));
    tap(*card->getChildByName("closeBtn"));
    EXPECT_FALSE(onStage("testAdCard"));
    EXPECT_EQ(events, (Strings{"SCREEN_PRESENTED", "SCREEN_DISMISSED"}));
    // The first request was the preload at the start; closing the ad asks for the second.
    EXPECT_EQ(sdk().requests().size(), 2u) << "the next one preloads";
    // 25 ticks are about 0.83 s, just before the cover's fade begins; with 7 more, about 1.07 s,
    // it is gone.
    ticks(25);
    EXPECT_EQ(cover->parent(), &runtime.stage());
    EXPECT_DOUBLE_EQ(cover->alpha(), 1);
    ticks(7);
    EXPECT_FALSE(cover->parent()) << "faded from 0.9 s to 1.0 s";
    EXPECT_FALSE(ad->loadingMc());
    EXPECT_GE(indexOf("[AdMob] start tweening"), 0);
    EXPECT_LT(indexOf("[AdMob] start tweening"), indexOf("[AdMob] closeMcLoading called"));
    // 55 ticks since the close are about 1.83 s, so the black rectangle is still whole; 62 are
    // about 2.07 s, past its end.
    ticks(23);
    EXPECT_EQ(rec->parent(), &runtime.stage());
    EXPECT_DOUBLE_EQ(rec->alpha(), 1);
    ticks(7);
    EXPECT_FALSE(rec->parent()) << "the black rectangle fades from 1.9 s to 2.0 s";
    EXPECT_EQ(count("[AdMob] transitionRec doesnt exist"), 0);
}

TEST_F(AdsFixture, CoverEndingWithinSevenSecondsOfActivationFailsAndKeepsTheAd) {
    settle();
    makeWrapper();
    ticks(5);
    // The start is already more than seven seconds ago, so only the activation below can hold the
    // gate shut.
    tickPast(8000);
    runtime.queueActivate();
    ticks(1);
    EXPECT_EQ(ad->timerLastActivate(), static_cast<std::int32_t>(runtime.now()));
    ad->showInterstitialAd(true);
    events.clear();
    // The cover's three seconds end well inside the seven counted from the activation, so the
    // loaded ad is not shown.
    ticks(90);
    EXPECT_EQ(events, (Strings{"FAILED_LOAD", "TIMER_ENDED"}));
    EXPECT_GE(indexOf("[AdMob] interstitial not ready or loadinterstitial was set autodisplay to true"), 0);
    EXPECT_TRUE(ad->interstitial->isLoaded()) << "kept for the next call";
    EXPECT_EQ(sdk().showCount(), 0);
    auto cover = ad->loadingMc();
    ASSERT_TRUE(cover);
    // The cover fades after a failure at the same times as after an ad: 26 ticks are about 0.87 s,
    // 32 about 1.07 s.
    ticks(26);
    EXPECT_EQ(cover->parent(), &runtime.stage());
    ticks(6);
    EXPECT_FALSE(cover->parent());
    // Runs past the two seconds at which the black rectangle would have gone, which is when its
    // absence is logged.
    ticks(40);
    EXPECT_EQ(count("[AdMob] transitionRec doesnt exist"), 1) << "no ad opened, no black rectangle";
}

TEST_F(AdsFixture, BackgroundStopsTheCoverAndTheGateCountsFromTheReturn) {
    settle();
    makeWrapper();
    tickPast(7000);
    ad->showInterstitialAd(true);
    auto cover = ad->loadingMc();
    ticks(30);
    runtime.queueDeactivate();
    ticks(1);
    EXPECT_TRUE(ad->deactivateMode);
    EXPECT_FALSE(ad->showAds);
    const double stood = barScale(*cover);
    // 30 of the 90 ticks had passed when the app went away.
    EXPECT_NEAR(stood, 30.0 / 90, 1e-9);
    ticks(120);
    EXPECT_DOUBLE_EQ(barScale(*cover), stood);
    runtime.queueActivate();
    ticks(1);
    EXPECT_NEAR(barScale(*cover), 31.0 / 90, 1e-9) << "goes on where it stood";
    events.clear();
    // 31 ticks were counted up to the return, and 58 more make 89; the 90th ends the wait.
    ticks(58);
    EXPECT_TRUE(events.empty());
    ticks(1);
    EXPECT_EQ(events, (Strings{"FAILED_LOAD", "TIMER_ENDED"})) << "two seconds after the return";
    EXPECT_EQ(sdk().showCount(), 0);
}

// Whoever asks for an ad while the app is away gets its answer; the banner has nobody waiting.
TEST_F(AdsFixture, CallsInTheBackgroundAreAnsweredWithAFailure) {
    settle();
    makeWrapper();
    ticks(5);
    runtime.queueDeactivate();
    ticks(1);
    events.clear();
    // Four calls, each with a caller waiting for an outcome, so four failures are expected.
    ad->showInterstitialAd(true);
    ad->loadInterstitialAd();
    ad->loadInterstitialAd(false, 5);
    ad->showRewardAd();
    EXPECT_EQ(events, (Strings{"FAILED_LOAD", "FAILED_LOAD", "FAILED_LOAD", "FAILED_LOAD"}));
    events.clear();
    // A banner and a plain preload raise no event in the background, and neither reaches the
    // network.
    ad->showAdTop();
    ad->loadInterstitialAd(false, 0, true);
    EXPECT_FALSE(ad->isInterstitialReady());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ad->loadingMc());
    // The one request is the preload from before the app went away.
    EXPECT_EQ(sdk().requests().size(), 1u);
}

// With half the loads filled, a failed preload is tried again, so every chance finds an ad.
TEST_F(AdsFixture, HalfTheLoadsFilledStillGiveAnAdAtEveryChance) {
    sdk().setFillPercent(50);
    settle();
    makeWrapper();
    for (int chance = 1; chance <= 4; ++chance) {
        // Thirty seconds leave room for retries after failed loads and keep the seven-second gate
        // open.
        tickPast(runtime.now() + 30000);
        ad->showInterstitialAd(true);
        // 90 ticks for the cover and one more for the ad to be presented, so it can be closed.
        ticks(91);
        EXPECT_TRUE(sdk().closeShown()) << "no ad at chance " << chance;
        // More than the two seconds the cover and the black rectangle need to fade, so each chance
        // starts on a clean stage.
        ticks(70);
    }
    EXPECT_EQ(sdk().showCount(), 4);
    EXPECT_EQ(AdMobAsV3::interstialShowedUp(), 4);
}

// Each further failure waits twice as long; a retry due while the app is away waits for its return.
TEST_F(AdsFixture, FailedPreloadsAreRetriedLaterEachTimeAndNotWhileAway) {
    sdk().setFailLoads(true);
    settle();
    makeWrapper();
    ticks(5);
    ASSERT_EQ(sdk().requests().size(), 1u);
    // The first failure sets the base delay of 5000 ms; the next ones are 10000 and 20000.
    EXPECT_EQ(count("[AdMob] preload failed, retrying in 5000 ms"), 1);
    // Just over the delay: the second load goes out, fails too and doubles the wait.
    tickPast(runtime.now() + 5100);
    EXPECT_EQ(sdk().requests().size(), 2u);
    EXPECT_EQ(count("[AdMob] preload failed, retrying in 10000 ms"), 1);
    // 9000 ms is short of the 10000 ms wait; the 1100 ms after it carry the clock past.
    tickPast(runtime.now() + 9000);
    EXPECT_EQ(sdk().requests().size(), 2u) << "not before its time";
    tickPast(runtime.now() + 1100);
    EXPECT_EQ(sdk().requests().size(), 3u);
    EXPECT_EQ(count("[AdMob] preload failed, retrying in 20000 ms"), 1);

    runtime.queueDeactivate();
    // The 20000 ms retry falls due during this minute, but the app is away, so it is held back.
    tickPast(runtime.now() + 60000);
    EXPECT_EQ(sdk().requests().size(), 3u) << "nothing is loaded while the app is away";
    sdk().setFailLoads(false);
    runtime.queueActivate();
    ticks(5);
    EXPECT_EQ(sdk().requests().size(), 4u) << "tried again on the return";
    EXPECT_TRUE(ad->interstitial->isLoaded());
    // Far longer than any delay so far, so a retry still pending would show up as a fifth request.
    tickPast(runtime.now() + 100000);
    EXPECT_EQ(sdk().requests().size(), 4u) << "a loaded ad ends the retries";
}

TEST_F(AdsFixture, NinthInterstitialIsNeverLoaded) {
    settle();
    makeWrapper();
    tickPast(7000);
    // Each round shows one ad, closes it and waits out the fades; the close preloads the ad that
    // the next round's first check expects.
    for (int shown = 1; shown <= 8; ++shown) {
        ASSERT_TRUE(ad->interstitial->isLoaded()) << shown;
        ad->showInterstitialAd(true);
        ticks(91);
        ASSERT_TRUE(sdk().closeShown()) << shown;
        ticks(70);
    }
    EXPECT_EQ(AdMobAsV3::interstialShowedUp(), 8);
    // One preload at the start and one after each of the first seven closes make eight.
    EXPECT_EQ(sdk().requests().size(), 8u) << "the preload after the eighth is refused";
    EXPECT_EQ(count("[AdMob] reached Maximum Interstitial Limit"), 1);
    const long limit = indexOf("[AdMob] reached Maximum Interstitial Limit");
    // The refusal is logged right after the eighth close, which ties it to that preload and not to
    // a later call.
    EXPECT_EQ(lines.at(limit - 2), "[AdMob] Interstitial Closed.");
    events.clear();
    ad->showInterstitialAd(true);
    ticks(90);
    // Past the limit the caller still gets the whole sequence: the cover waits its time and ends
    // in a failure.
    EXPECT_EQ(events, (Strings{"DESTROY_BANNER", "FAILED_LOAD", "TIMER_ENDED"}));
    EXPECT_EQ(sdk().showCount(), 8);
}

TEST_F(AdsFixture, LoadErrorTakesTheCoverDownAndTheWaitStillEnds) {
    settle();
    sdk().setFailLoads(true);
    makeWrapper();
    tickPast(7000);
    events.clear();
    // A fresh load is under way when the cover goes up, so its error arrives while the cover is on
    // the stage.
    ad->loadInterstitialAd(false, 0, true);
    ad->showInterstitialAd(true);
    ASSERT_TRUE(onStage("loadingMessageAd"));
    ticks(3);
    EXPECT_GE(indexOf("[AdMob] ERROR receiving Interstitial Ad, error code: '3'"), 0);
    EXPECT_EQ(events, (Strings{"DESTROY_BANNER", "FAILED_LOAD"}));
    EXPECT_FALSE(onStage("loadingMessageAd"));
    // The cover is gone but its timer runs on, so the caller gets a second failure and the end of
    // the wait.
    ticks(90);
    EXPECT_EQ(events, (Strings{"DESTROY_BANNER", "FAILED_LOAD", "FAILED_LOAD", "TIMER_ENDED"}));
}

TEST_F(AdsFixture, CoverBeforeConsentEndsInTheErrorBranch) {
    // The boot gate never starts the consent flow: the wrapper stays without an interstitial.
    BootUp::instance().removeListenersOf(&BootUp::instance());
    // Without the consent flow the wrapper is never initialised, yet the cover can still be asked
    // for.
    makeWrapper();
    ad->showInterstitialAd(true);
    ASSERT_TRUE(ad->loadingMc());
    // The wait runs its full three seconds even with no interstitial to show, and then reports a
    // failure.
    ticks(90);
    EXPECT_FALSE(BootUp::instance().isInit());
    EXPECT_EQ(count("[AdMob] showLoadingCallBack error"), 1);
    EXPECT_EQ(events, (Strings{"DESTROY_BANNER", "FAILED_LOAD", "TIMER_ENDED"}));
    // Just past the one second at which the cover has faded out.
    ticks(31);
    EXPECT_FALSE(onStage("loadingMessageAd"));
}

// ---------------------------------------------------------------------------------------------
// Loading modes

TEST_F(AdsFixture, WaitModeShowsTheAdOnceItHasLoaded) {
    settle();
    makeWrapper(false);
    tickPast(7000);
    // The second argument is how many seconds to wait for the ad; here nothing was preloaded, so
    // the load starts now.
    ad->loadInterstitialAd(false, 5);
    EXPECT_GE(indexOf("[AdMob] pending interstitial not ready!"), 0);
    // The wait looks once a second: the ad has loaded by the first look at 30 ticks, is shown, and
    // the timer stops.
    ticks(30);
    EXPECT_EQ(count("[AdMob] timer interstitial stopped"), 1);
    EXPECT_EQ(sdk().showCount(), 1);
    EXPECT_EQ(AdMobAsV3::interstialShowedUp(), 1);
}

TEST_F(AdsFixture, WaitModeWithoutAnAdEndsAfterItsSeconds) {
    settle();
    sdk().setFailLoads(true);
    makeWrapper(false);
    events.clear();
    ad->loadInterstitialAd(false, 2);
    // 59 ticks hold only the look at 30; the two-second wait ends on the 60th.
    ticks(59);
    EXPECT_EQ(count("[AdMob] timer interstitial not ready"), 1);
    EXPECT_EQ(events, (Strings{"FAILED_LOAD"})) << "the load's own error";
    ticks(1);
    // The first failure is the load's own, the second comes from the wait running out.
    EXPECT_EQ(events, (Strings{"FAILED_LOAD", "FAILED_LOAD", "TIMER_ENDED"}));
    EXPECT_EQ(count("[AdMob] Timer interstitial ended"), 1);
}

TEST_F(AdsFixture, WaitModeWithAReadyAdShowsItAfterThreeSeconds) {
    settle();
    makeWrapper();
    tickPast(7000);
    // With 0 seconds and an ad already loaded the wait is three seconds, or 90 ticks.
    ad->loadInterstitialAd(false, 0);
    EXPECT_GE(indexOf("[AdMob] interstitial ready"), 0);
    ticks(89);
    EXPECT_EQ(sdk().showCount(), 0);
    ticks(1);
    EXPECT_EQ(sdk().showCount(), 1);
}

TEST_F(AdsFixture, ActivationDuringAWaitEndsIt) {
    settle();
    // So many polls keep the load from finishing during the test, so only the activation can end
    // the wait.
    sdk().setLoadPolls(1000);
    makeWrapper(false);
    ad->loadInterstitialAd(false, 0);
    ticks(10);
    events.clear();
    runtime.queueActivate();
    ticks(1);
    EXPECT_EQ(events, (Strings{"FAILED_LOAD", "TIMER_ENDED"}));
    // Two more seconds, enough for a timer still running to report again.
    ticks(60);
    EXPECT_EQ(events.size(), 2u) << "the stopped timer is silent";
}

TEST_F(AdsFixture, WaitInTheBackgroundIsExtended) {
    settle();
    sdk().setLoadPolls(1000);
    makeWrapper(false);
    events.clear();
    // A two-second wait would end at 60 ticks in the foreground.
    ad->loadInterstitialAd(false, 2);
    runtime.queueDeactivate();
    ticks(90);
    // One extension for each second away: 90 ticks give three.
    EXPECT_EQ(count("[AdMob] timer is extended"), 3);
    EXPECT_TRUE(events.empty()) << "still waiting";
}

TEST_F(AdsFixture, CountingModeCountsLoadsAndShowsNothing) {
    settle();
    makeWrapper(false);
    tickPast(7000);
    // Called without arguments, each load raises the shown counter at once, although no ad is ever
    // put up.
    ad->loadInterstitialAd();
    ad->loadInterstitialAd();
    EXPECT_EQ(AdMobAsV3::interstialShowedUp(), 2);
    ticks(30);
    EXPECT_EQ(sdk().showCount(), 0);
}

TEST_F(AdsFixture, ShowWithoutCoverNeedsALoadedAdAndAnOpenGate) {
    settle();
    makeWrapper();
    ticks(5);
    events.clear();
    // Without the cover there is no wait: the answer comes within the call, here a failure because
    // the gate is still shut.
    ad->showInterstitialAd();
    EXPECT_EQ(events, (Strings{"DESTROY_BANNER", "FAILED_LOAD"})) << "within seven seconds of the start";
    tickPast(7000);
    EXPECT_TRUE(ad->isInterstitialReady());
    EXPECT_GE(indexOf("[AdMob] pending interstitial ready!"), 0);
    // The same call now shows the ad at once, with no tick in between.
    ad->showInterstitialAd();
    EXPECT_EQ(sdk().showCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// Banner

TEST_F(AdsFixture, VisibilityBeforeAnyBannerLoadedShowsNoStrip) {
    settle();
    makeWrapper();
    // The count of stage children also catches a strip added under another name.
    const int before = runtime.stage().numChildren();
    ad->setVisibility(true);
    EXPECT_GE(indexOf("[AdMob] cant change visibility - do you have an ad loaded?"), 0);
    EXPECT_EQ(runtime.stage().numChildren(), before);
    EXPECT_FALSE(onStage("subBanner"));
}

TEST_F(AdsFixture, BannerAtTheBottomGetsItsStripsAndTapsOpenItsPage) {
    settle();
    makeWrapper(false);
    ad->showAdBottom();
    EXPECT_EQ(ad->bannerPosition(), "bottom");
    EXPECT_GE(indexOf("[AdMob] ->display ad bottom center..."), 0);
    ticks(3);
    EXPECT_GE(indexOf("[AdMob] Banner Dimensions: 1280 x 90"), 0);
    // 768 device pixels high: one device pixel is one stage unit.
    auto strip = onStage("subBanner");
    auto accent = onStage("secondBanner");
    ASSERT_TRUE(strip && accent);
    // The main strip is the banner's 90 pixels and 16 of space, 106 in all, set against the bottom
    // edge; the 8-pixel accent sits directly on top of it.
    const auto s = strip->getBounds(nullptr);
    const auto a = accent->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(s.height, 106);
    EXPECT_DOUBLE_EQ(s.y, 768 - 106);
    EXPECT_DOUBLE_EQ(a.height, 8);
    EXPECT_DOUBLE_EQ(a.y, 768 - 106 - 8);
    auto banner = onStage("testAdBanner");
    ASSERT_TRUE(banner);
    // The banner has to lie above its strips, or they would cover it and take its taps.
    EXPECT_EQ(runtime.stage().getChildIndex(banner.get()), runtime.stage().numChildren() - 1);
    {
        // The banner over its strips, for people to look at.
        (void)render::PangoTextEngine::measureWith();
        render::Renderer picture(1280, 768);
        picture.render(runtime.stage());
        EXPECT_TRUE(picture.writePng(testsupport::shotPath("ads-test-banner.png")));
    }
    // A tap opens the banner's page, which is the test card at frame 3.
    tap(*banner);
    auto page = std::dynamic_pointer_cast<rt::MovieClip>(onStage("testAdCard"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->currentFrame(), 3);
    EXPECT_GE(indexOf("[AdMob] Banner Opened"), 0);
    tap(*page->getChildByName("closeBtn"));
    EXPECT_GE(indexOf("[AdMob] Banner Closed."), 0);
    EXPECT_FALSE(onStage("testAdCard"));

    // Hiding takes the strips and the banner off the stage but keeps the loaded ad, so the second
    // toggle brings them back without a new load.
    ad->toggleAdVisibility();
    EXPECT_FALSE(onStage("subBanner"));
    EXPECT_FALSE(onStage("testAdBanner"));
    ad->toggleAdVisibility();
    EXPECT_TRUE(onStage("subBanner"));
    EXPECT_TRUE(onStage("testAdBanner"));
    events.clear();
    ad->destroyAd();
    EXPECT_EQ(events, (Strings{"DESTROY_BANNER"}));
    EXPECT_FALSE(onStage("subBanner") || onStage("secondBanner") || onStage("testAdBanner"));
    EXPECT_EQ(ad->bannerPosition(), "");
    ad->setVisibility(true);
    // After the destroy, visibility is refused as if no banner had ever loaded; the toggles above
    // added no such line.
    EXPECT_EQ(count("[AdMob] cant change visibility - do you have an ad loaded?"), 1);
    EXPECT_FALSE(onStage("subBanner"));
}

TEST_F(AdsFixture, BannerAtTheTopOnASmallerScreen) {
    // Half the stage's 1280 by 768 each way, so one device pixel covers two stage units. The
    // simulated network gets the same screen size.
    platform::fakeDevice(*services).screenInfo = {640, 384, 96};
    services->adSdk =
        std::make_unique<platform::SimulatedAdSdk>(platform::SimulatedAdOptions{3, 5, 100, false, false, 3, 640, 384});
    settle();
    makeWrapper(false);
    ad->showAdTop();
    ticks(3);
    // 32 device pixels at two stage units each, plus the 16-pixel space.
    const auto s = onStage("subBanner")->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(s.y, 0);
    // The 32-pixel banner and the 16-pixel space make 48 device pixels, which are 96 stage units.
    EXPECT_DOUBLE_EQ(s.height, 96);
    const auto a = onStage("secondBanner")->getBounds(nullptr);
    // At the top the order turns round: the accent lies below the strip, its 8 device pixels
    // doubled to 16.
    EXPECT_DOUBLE_EQ(a.y, 96);
    EXPECT_DOUBLE_EQ(a.height, 16);
}

TEST_F(AdsFixture, BannerRemovalDelay) {
    settle();
    makeWrapper(false);
    events.clear();
    // A delay under one second starts no timer: the banner goes within the call, and no
    // TIMER_ENDED is raised.
    ad->timerHandlerEndDestroyBannerStart(500);
    EXPECT_EQ(events, (Strings{"DESTROY_BANNER"}));
    EXPECT_GE(indexOf("[AdMob] failed starting timerHandlerEndDestroyBannerStart function because the delay is "
                      "below 1 second"),
              0);
    events.clear();
    // 1500 ms are 45 ticks, so nothing may happen at 44.
    ad->timerHandlerEndDestroyBannerStart(1500);
    ticks(44);
    EXPECT_TRUE(events.empty());
    ticks(1);
    EXPECT_EQ(events, (Strings{"TIMER_ENDED", "DESTROY_BANNER", "TIMER_ENDED", "DESTROY_BANNER"}));
    EXPECT_EQ(count("[AdMob] end, timerHandlerEndDestroyBanner function"), 2);
}

TEST_F(AdsFixture, NoBannerIdWarns) {
    settle();
    auto& st = runtime.stage();
    // Made directly and not through makeWrapper, so the test chooses the ids itself. There is no
    // banner view then, and asking for a banner only logs the warning.
    ad = std::make_shared<AdMobAsV3>(st, "", "ca-app-pub-1111111111111111/2222222222");
    EXPECT_FALSE(ad->adView);
    ad->showAdTop();
    EXPECT_GE(indexOf("[AdMob] [WARNING] no banner Id set in constructor!"), 0);
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

TEST_F(AdsFixture, RewardedVideoPlaysToItsReward) {
    settle();
    makeWrapper(false, "ca-app-pub-1111111111111111/3333333333");
    ASSERT_TRUE(ad->rewardedVideoAd);
    // Lets the rewarded video, requested when the wrapper was made, arrive before it is asked for.
    ticks(3);
    EXPECT_GE(indexOf("[AdMob] Reward Received"), 0);
    events.clear();
    ad->showRewardAd();
    // Rewarded videos have a shorter gate than interstitials: two seconds from the start.
    EXPECT_EQ(events, (Strings{"FAILED_LOAD"})) << "within two seconds of the start";
    tickPast(2000);
    events.clear();
    ad->showRewardAd();
    EXPECT_GE(indexOf("[AdMob] Show Reward Ad"), 0);
    auto card = std::dynamic_pointer_cast<rt::MovieClip>(onStage("testAdCard"));
    ASSERT_TRUE(card);
    // The test card at frame 2 is the rewarded video; the banner's page uses frame 3.
    EXPECT_EQ(card->currentFrame(), 2);
    // Ten ticks are enough to open, start and earn the reward, while the card is still up.
    ticks(10);
    EXPECT_EQ(events, (Strings{"REWARDED_OPENED", "REWARDED_STARTED", "REWARDED_REWARDED"}));
    EXPECT_TRUE(ad->didReceiveReward());
    EXPECT_GE(indexOf("[AdMob] Reward amount 1 won for type reward"), 0);
    tap(*card->getChildByName("closeBtn"));
    // The close comes last, after the reward, and the next video is requested right away.
    EXPECT_EQ(events.back(), "REWARDED_CLOSED");
    EXPECT_GE(indexOf("[AdMob] Preloading next reward"), 0);
}

TEST_F(AdsFixture, RewardedVideoClosedEarlyEarnsNothing) {
    settle();
    makeWrapper(false, "ca-app-pub-1111111111111111/3333333333");
    tickPast(2100);
    ad->showRewardAd();
    // Two ticks open and start the video but do not reach its reward.
    ticks(2);
    ASSERT_TRUE(sdk().closeShown());
    // As many ticks as earned the reward in the test above, to show that none arrives after the
    // close.
    ticks(10);
    EXPECT_EQ(events, (Strings{"REWARDED_OPENED", "REWARDED_STARTED", "REWARDED_CLOSED"}));
    EXPECT_FALSE(ad->didReceiveReward());
}

TEST_F(AdsFixture, DeviceFactsComeFromTheCapabilities) {
    // The values are set before the wrapper is made, so it can only report what the fake device
    // holds.
    platform::fakeDeviceCapabilities(*services).set(6.1, false);
    settle();
    makeWrapper();
    EXPECT_DOUBLE_EQ(ad->getScreenInche(), 6.1);
    EXPECT_FALSE(ad->isTablet());
}

}  // namespace

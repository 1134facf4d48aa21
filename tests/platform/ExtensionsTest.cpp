#include "platform/MemoryStore.h"
#include "platform/extensions/AdvertisingId.h"
#include "platform/extensions/SimulatedAdSdk.h"
#include "platform/extensions/SimulatedAppRater.h"
#include "platform/extensions/SimulatedPromoBridge.h"

#include <gtest/gtest.h>

namespace {

using platform::AdEventType;

// Collects events in the order they arrive; types[i] and codes[i] belong to the same event.
struct EventLog {
    std::vector<AdEventType> types;
    std::vector<int> codes;
    platform::AdListener listener() {
        // The listener holds a pointer to this log, so the log must not be moved and has to live
        // as long as events can still arrive.
        return [this](const platform::AdEvent& e) {
            types.push_back(e.type);
            codes.push_back(e.errorCode);
        };
    }
};

// Polls are the simulation's only clock, so a count of polls is a length of time.
void pollTimes(platform::AdSdk& sdk, int n) {
    for (int i = 0; i < n; ++i) sdk.poll();
}

TEST(SimulatedAdSdk, InterstitialLoadsThenOpensAndClosesOnce) {
    platform::SimulatedAdOptions options;
    options.loadPolls = 3;
    options.showPolls = 4;
    platform::SimulatedAdSdk sdk(options);
    auto ad = sdk.createInterstitial();
    EventLog log;
    ad->setListener(log.listener());
    EXPECT_FALSE(ad->load(platform::AdRequest{}));  // no unit id yet
    ad->setUnitId("ca-app-pub-0000000000000000/0000000000");
    ASSERT_TRUE(ad->load(platform::AdRequestBuilder().tagForUnderAgeOfConsent(true).maxAdContentRating("G").build()));
    EXPECT_FALSE(ad->show());
    // With loadPolls at 3, two polls bring nothing and the third brings Loaded.
    pollTimes(sdk, 2);
    EXPECT_TRUE(log.types.empty());
    sdk.poll();
    ASSERT_EQ(log.types, (std::vector{AdEventType::Loaded}));
    EXPECT_TRUE(ad->isLoaded());
    ASSERT_TRUE(ad->show());
    // Showing uses up the loaded ad, so a second show is refused until another load.
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(ad->show());
    // Far more polls than showPolls needs, to prove that Opened and Closed come once and are not
    // repeated.
    pollTimes(sdk, 20);
    EXPECT_EQ(log.types, (std::vector{AdEventType::Loaded, AdEventType::Opened, AdEventType::Closed}));
    EXPECT_EQ(sdk.showCount(), 1);
    // The load refused for want of a unit id is not recorded as a request.
    ASSERT_EQ(sdk.requests().size(), 1u);
    EXPECT_TRUE(sdk.requests()[0].tagForUnderAgeOfConsent);
    EXPECT_FALSE(sdk.requests()[0].tagForChildDirectedTreatment);
    EXPECT_EQ(sdk.requests()[0].maxAdContentRating, "G");
}

TEST(SimulatedAdSdk, FailingLoadsReportTheErrorCode) {
    platform::SimulatedAdSdk sdk;
    sdk.setFailLoads(true);
    auto ad = sdk.createInterstitial();
    auto video = sdk.createRewardedVideo();
    EventLog adLog, videoLog;
    ad->setListener(adLog.listener());
    video->setListener(videoLog.listener());
    ad->setUnitId("u");
    // A load that is going to fail is still accepted; the failure arrives as an event during the
    // polls.
    ASSERT_TRUE(ad->load({}));
    ASSERT_TRUE(video->load("r", {}));
    pollTimes(sdk, 10);
    EXPECT_EQ(adLog.types, (std::vector{AdEventType::FailedToLoad}));
    EXPECT_EQ(adLog.codes[0], sdk.options().failErrorCode);
    EXPECT_EQ(videoLog.types, (std::vector{AdEventType::FailedToLoad}));
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(ad->show());
}

TEST(SimulatedAdSdk, DestroyedObjectsGetNoLaterEvents) {
    platform::SimulatedAdSdk sdk;
    EventLog log;
    auto ad = sdk.createInterstitial();
    ad->setListener(log.listener());
    ad->setUnitId("u");
    ad->load({});
    // The object goes away while its load is still pending, and the polls below must not call its
    // listener.
    ad.reset();
    auto banner = sdk.createBanner(platform::BannerSize::Smart, "b");
    banner->setListener(log.listener());
    ASSERT_TRUE(banner->load({}));
    // Unlike the reset above, destroy leaves the object usable to call, but it sends no more
    // events and refuses load, show and hide.
    banner->destroy();
    pollTimes(sdk, 10);
    EXPECT_TRUE(log.types.empty());
    EXPECT_FALSE(banner->show());
    EXPECT_FALSE(banner->hide());
    EXPECT_FALSE(banner->load({}));
}

TEST(SimulatedAdSdk, SmartBannerTakesTheScreenWidth) {
    platform::SimulatedAdOptions options;
    options.screenWidth = 2048;
    options.screenHeight = 1536;
    platform::SimulatedAdSdk sdk(options);
    auto banner = sdk.createBanner(platform::BannerSize::Smart, "b");
    // A smart banner has no size until it has loaded; then it takes the full screen width.
    EXPECT_EQ(banner->size().width, 0);
    banner->load({});
    pollTimes(sdk, 10);
    EXPECT_EQ(banner->size().width, 2048);
    EXPECT_EQ(banner->size().height, 90);
    EXPECT_TRUE(banner->setPlacement(platform::BannerPlacement::TopCenter));
    EXPECT_TRUE(banner->show());
}

TEST(SimulatedAdSdk, RewardedVideoEventsComeInOrder) {
    platform::SimulatedAdSdk sdk;
    auto video = sdk.createRewardedVideo();
    EventLog log;
    int amount = 0;
    video->setListener([&](const platform::AdEvent& e) {
        log.types.push_back(e.type);
        // Adds up the reward of every event, so the sum is above 0 only if some event carried one.
        amount += e.rewardAmount;
    });
    ASSERT_TRUE(video->load("r", {}));
    pollTimes(sdk, 10);
    ASSERT_TRUE(video->show());
    pollTimes(sdk, 20);
    EXPECT_EQ(log.types, (std::vector{AdEventType::Loaded, AdEventType::Opened, AdEventType::VideoStarted,
                                      AdEventType::Rewarded, AdEventType::Closed}));
    EXPECT_GT(amount, 0);
}

// Records what the SDK asks of the window.
struct RecordingPresenter : platform::AdPresenter {
    std::vector<std::string> calls;
    // The SDK's callbacks are kept so that a test can press the close button or tap the banner
    // itself.
    std::function<void()> close, tap;
    platform::PixelSize banner;
    void showCard(Card card, std::function<void()> onClose) override {
        // The card kind is logged by its enum number: card0 for an interstitial, card2 for the
        // page a banner tap opens.
        calls.push_back("card" + std::to_string(static_cast<int>(card)));
        close = std::move(onClose);
    }
    void hideCard() override {
        calls.emplace_back("hideCard");
        close = nullptr;
    }
    void showBanner(platform::BannerPlacement, platform::PixelSize size, platform::PixelSize,
                    std::function<void()> onTap) override {
        calls.emplace_back("banner");
        banner = size;
        tap = std::move(onTap);
    }
    void hideBanner() override {
        calls.emplace_back("hideBanner");
        tap = nullptr;
    }
};

// The fill percentage gives a fixed pattern, not a random one. At 25, four loads give one Loaded
// and then three failures; at 50, success and failure alternate, starting with success.
TEST(SimulatedAdSdk, FillIsSpreadEvenlyAndFailuresCarryTheSetCode) {
    struct Case {
        int fill;
        std::vector<AdEventType> outcomes;
    };
    const Case cases[] = {
        {100, {AdEventType::Loaded, AdEventType::Loaded, AdEventType::Loaded, AdEventType::Loaded}},
        {50, {AdEventType::Loaded, AdEventType::FailedToLoad, AdEventType::Loaded, AdEventType::FailedToLoad}},
        {25, {AdEventType::Loaded, AdEventType::FailedToLoad, AdEventType::FailedToLoad, AdEventType::FailedToLoad}},
        {0,
         {AdEventType::FailedToLoad, AdEventType::FailedToLoad, AdEventType::FailedToLoad, AdEventType::FailedToLoad}},
    };
    for (const auto& c : cases) {
        platform::SimulatedAdOptions options;
        options.fillPercent = c.fill;
        options.failErrorCode = 2;
        platform::SimulatedAdSdk sdk(options);
        auto ad = sdk.createInterstitial();
        ad->setUnitId("u");
        EventLog log;
        ad->setListener(log.listener());
        // Each load is polled to its end before the next, since the order of outcomes is what is
        // compared. An ad that has loaded but was not shown accepts another load.
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(ad->load({}));
            pollTimes(sdk, 3);
        }
        EXPECT_EQ(log.types, c.outcomes) << c.fill;
        // Only failures carry the configured code 2; a Loaded event has code 0.
        for (std::size_t i = 0; i < log.types.size(); ++i)
            EXPECT_EQ(log.codes[i], log.types[i] == AdEventType::FailedToLoad ? 2 : 0);
    }
}

TEST(SimulatedAdSdk, SettingsGiveDelayFillAndFailure) {
    platform::BuildSettings settings;
    std::string error;
    ASSERT_TRUE(settings.setAssignment("simulatedAdDelayMs=500", error));
    ASSERT_TRUE(settings.setAssignment("simulatedAdFill=40", error));
    ASSERT_TRUE(settings.setAssignment("simulatedAdError=1", error));
    const auto options = platform::simulatedAdOptions(settings, 800, 480);
    // The delay is turned into polls at 30 a second: 500 ms * 30 / 1000 = 15.
    EXPECT_EQ(options.loadPolls, 15);
    EXPECT_EQ(options.fillPercent, 40);
    EXPECT_EQ(options.failErrorCode, 1);
    EXPECT_EQ(options.screenWidth, 800);
    // Assigning the same setting again replaces its value. A delay of 0 still costs one poll, so a
    // result cannot arrive during the call that asked for it.
    ASSERT_TRUE(settings.setAssignment("simulatedAdDelayMs=0", error));
    EXPECT_EQ(platform::simulatedAdOptions(settings, 800, 480).loadPolls, 1) << "never in the same poll";
}

TEST(SimulatedAdSdk, PresentedAdStaysUntilItsCloseButton) {
    platform::SimulatedAdSdk sdk;
    auto presenter = std::make_shared<RecordingPresenter>();
    sdk.setPresenter(presenter);
    auto ad = sdk.createInterstitial();
    ad->setUnitId("u");
    EventLog log;
    ad->setListener(log.listener());
    ad->load({});
    pollTimes(sdk, 3);
    ASSERT_TRUE(ad->show());
    EXPECT_EQ(presenter->calls, (std::vector<std::string>{"card0"}));
    EXPECT_TRUE(sdk.presenting());
    // With a presenter the ad does not close by itself after showPolls; it waits for the close
    // action however many polls pass.
    pollTimes(sdk, 100);
    EXPECT_EQ(log.types, (std::vector{AdEventType::Loaded, AdEventType::Opened}));
    EXPECT_FALSE(ad->load({})) << "busy while shown";
    presenter->close();
    // The card is taken down at once, but the Closed event waits for the next poll, and after that
    // the ad accepts a new load.
    EXPECT_EQ(presenter->calls, (std::vector<std::string>{"card0", "hideCard"}));
    EXPECT_FALSE(sdk.presenting());
    EXPECT_TRUE(log.types.back() == AdEventType::Opened) << "Closed comes from a later poll";
    sdk.poll();
    EXPECT_EQ(log.types.back(), AdEventType::Closed);
    EXPECT_TRUE(ad->load({}));
    // An ad object destroyed while shown takes its card down.
    pollTimes(sdk, 3);
    ASSERT_TRUE(ad->show());
    ad.reset();
    EXPECT_EQ(presenter->calls.back(), "hideCard");
    // Nothing is on show any more, so there is nothing to close.
    EXPECT_FALSE(sdk.closeShown());
}

TEST(SimulatedAdSdk, BannerShowsOnceLoadedAndATapOpensItsPageInTheApp) {
    platform::SimulatedAdSdk sdk;
    auto presenter = std::make_shared<RecordingPresenter>();
    sdk.setPresenter(presenter);
    auto banner = sdk.createBanner(platform::BannerSize::Smart, "b");
    EventLog log;
    banner->setListener(log.listener());
    // Show and hide are refused until a load has been asked for.
    EXPECT_FALSE(banner->show()) << "never loaded";
    EXPECT_FALSE(banner->hide());
    ASSERT_TRUE(banner->load({}));
    // Accepted while the load is still running: the wish to show is remembered, and the banner
    // reaches the presenter once loading ends.
    ASSERT_TRUE(banner->show());
    EXPECT_TRUE(presenter->calls.empty()) << "nothing to show before it has loaded";
    pollTimes(sdk, 3);
    EXPECT_EQ(presenter->calls, (std::vector<std::string>{"banner"}));
    // No screen size was set, so the smart banner takes the default width of 1280.
    EXPECT_EQ(presenter->banner.width, 1280);
    ASSERT_TRUE(sdk.tapBanner());
    // The page opens as a card straight away; Opened follows from the next poll, and Closed comes
    // the same way after closeShown.
    EXPECT_EQ(presenter->calls.back(), "card2");
    sdk.poll();
    EXPECT_EQ(log.types, (std::vector{AdEventType::Loaded, AdEventType::Opened}));
    ASSERT_TRUE(sdk.closeShown());
    sdk.poll();
    EXPECT_EQ(log.types, (std::vector{AdEventType::Loaded, AdEventType::Opened, AdEventType::Closed}));
    banner->hide();
    EXPECT_EQ(presenter->calls.back(), "hideBanner");
    // A hidden banner cannot be tapped.
    EXPECT_FALSE(sdk.tapBanner());
    banner->show();
    // Destroying a banner that is on show also takes it off the presenter.
    banner->destroy();
    EXPECT_EQ(presenter->calls.back(), "hideBanner");
    EXPECT_FALSE(banner->show());
}

// Creation gives null instead of an object that does nothing, so callers must test the pointer.
TEST(UnsupportedAdSdk, CreatesNothing) {
    platform::UnsupportedAdSdk sdk;
    EXPECT_FALSE(sdk.isSupported());
    EXPECT_EQ(sdk.createInterstitial(), nullptr);
    EXPECT_EQ(sdk.createBanner(platform::BannerSize::Smart, "b"), nullptr);
    EXPECT_EQ(sdk.createRewardedVideo(), nullptr);
}

TEST(AdvertisingId, AnswersComeFromALaterPoll) {
    platform::UnsupportedAdvertisingId unsupported;
    platform::SimulatedAdvertisingId simulated("abc", true);
    std::vector<std::pair<std::optional<std::string>, bool>> answers;
    auto record = [&](const std::optional<std::string>& id, bool limit) { answers.emplace_back(id, limit); };
    unsupported.requestId(record);
    simulated.requestId(record);
    EXPECT_TRUE(answers.empty());
    // More polls than needed: each request must be answered once, not once a poll.
    for (int i = 0; i < 5; ++i) {
        unsupported.poll();
        simulated.poll();
    }
    ASSERT_EQ(answers.size(), 2u);
    // An unsupported platform still answers, with no id and limit false, so a caller waiting for
    // the callback is not left hanging. It comes first because it is polled first.
    EXPECT_EQ(answers[0], std::make_pair(std::optional<std::string>(), false));
    EXPECT_EQ(answers[1], std::make_pair(std::optional<std::string>("abc"), true));
}

TEST(SimulatedAppRater, CountsRulesAndAnswersTheDialog) {
    platform::SimulatedAppRater::Options options;
    options.dialogChoice = platform::RaterEvent::RateChosen;
    platform::SimulatedAppRater rater(options);
    std::vector<platform::RaterEvent> events;
    rater.setListener([&](platform::RaterEvent e) { events.push_back(e); });
    rater.setRules({});
    rater.reportLaunch();
    rater.reportSignificantEvent();
    // Under the default rules one launch and one significant event are too few; the second launch
    // meets them.
    EXPECT_FALSE(rater.areConditionsMet());
    rater.reportLaunch();
    EXPECT_TRUE(rater.areConditionsMet());
    rater.showRatingDialog();
    EXPECT_TRUE(events.empty());
    for (int i = 0; i < 3; ++i) rater.poll();
    EXPECT_EQ(events, (std::vector{platform::RaterEvent::DialogShown, platform::RaterEvent::RateChosen}));
    // Once the player has chosen to rate, the conditions stay unmet although the counts are high
    // enough.
    EXPECT_FALSE(rater.areConditionsMet());
    rater.reset();
    // Reset also clears the counts, so the rules have to be earned again from 0.
    EXPECT_FALSE(rater.areConditionsMet());
    EXPECT_EQ(rater.launches(), 0);
}

TEST(SimulatedAppRater, KeepsTheDayRules) {
    double day = 100;
    // The clock reads day by reference, so assigning to day moves the rater's time.
    platform::SimulatedAppRater rater({}, [&day] { return day; });
    // In order: launches, significant events, days since first use, and days to wait after
    // "later". With no counts required, only time decides: first use at 100 plus 3 makes 103, so
    // 102.9 is too early.
    rater.setRules({0, 0, 3, 1});
    EXPECT_FALSE(rater.areConditionsMet()) << "three days after the first use";
    day = 102.9;
    EXPECT_FALSE(rater.areConditionsMet());
    day = 103;
    EXPECT_TRUE(rater.areConditionsMet());
    rater.showRatingDialog();  // the player chooses "later"
    for (int i = 0; i < 3; ++i) rater.poll();
    EXPECT_FALSE(rater.areConditionsMet()) << "a day before reminding";
    // The wait runs from the day of the dialog, 103, plus 1, so 103.99 is too early and 104 is
    // enough.
    day = 103.99;
    EXPECT_FALSE(rater.areConditionsMet());
    day = 104;
    EXPECT_TRUE(rater.areConditionsMet());
    // No day rule: only the counts.
    rater.setRules({1, 1, -1, 1});
    rater.reset();
    EXPECT_FALSE(rater.areConditionsMet());
    rater.reportLaunch();
    rater.reportSignificantEvent();
    EXPECT_TRUE(rater.areConditionsMet());
}

TEST(SimulatedAppRater, KeepsItsCountsAndChoicesFromRunToRun) {
    // Declared before the raters, which hold a pointer to it, so that it outlives them.
    platform::MemoryStore store;
    double day = 10;
    auto clock = [&day] { return day; };
    {
        platform::SimulatedAppRater first({}, clock, &store);
        first.setRules({2, 1, -1, 1});
        first.reportLaunch();
        first.reportSignificantEvent();
        first.showRatingDialog();  // "later"
        for (int i = 0; i < 3; ++i) first.poll();
    }
    day = 10.5;
    platform::SimulatedAppRater second({}, clock, &store);
    // The rules are set again for the new rater before its conditions are asked for; the counts
    // come from the store.
    second.setRules({2, 1, -1, 1});
    EXPECT_EQ(second.launches(), 1);
    EXPECT_EQ(second.significantEvents(), 1);
    // This is the second launch, so the counts are met. "Later" was chosen on day 10, which leaves
    // the reminder wait until day 11 as the only thing in the way.
    second.reportLaunch();
    EXPECT_FALSE(second.areConditionsMet()) << "reminded a day after \"later\", not half a day";
    day = 11;
    EXPECT_TRUE(second.areConditionsMet());

    // A stored count that is not a number is read as 0.
    store.set("simulatedAppRater", "launches", "many");
    platform::SimulatedAppRater damaged({}, clock, &store);
    EXPECT_EQ(damaged.launches(), 0);
}

TEST(SimulatedPromoBridge, PackageRemovalsOnlyAfterTheNativeSideWasAsked) {
    platform::SimulatedPromoBridge bridge("dev-1");
    std::vector<std::pair<std::string, std::string>> statuses;
    bridge.setStatusListener([&](const std::string& c, const std::string& l) { statuses.emplace_back(c, l); });
    EXPECT_FALSE(bridge.deviceUniqueId("vendor"));  // no context yet
    ASSERT_TRUE(bridge.openContext("com.example.Plugin"));
    EXPECT_EQ(bridge.deviceUniqueId("vendor"), "dev-1");
    bridge.simulatePackageRemoved("com.example.one");
    bridge.poll();
    // A removal that happens before anyone asked for the event is dropped, not kept: the single
    // status further down is for the second package.
    EXPECT_TRUE(statuses.empty());
    ASSERT_TRUE(bridge.addEventListener("packagemanager:packageremoved"));
    bridge.simulatePackageRemoved("com.example.\"two\"");
    EXPECT_TRUE(statuses.empty());
    bridge.poll();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].first, "packagemanager:packageremoved");
    // The quotes in the package name come out escaped, so the status text remains valid JSON.
    EXPECT_EQ(statuses[0].second, R"({"packageName":"com.example.\"two\""})");
    EXPECT_EQ(bridge.addEventListenerCalls("packagemanager:packageremoved"), 1);

    // Closing the context forgets which events were asked for, so after reopening they have to be
    // asked for again.
    bridge.closeContext();
    EXPECT_FALSE(bridge.isSupported());
    EXPECT_FALSE(bridge.addEventListener("packagemanager:packageremoved"));
    ASSERT_TRUE(bridge.openContext("com.example.Plugin"));
    EXPECT_EQ(bridge.contextsOpened(), 2);
    bridge.simulatePackageRemoved("com.example.three");  // the new context was not asked
    bridge.poll();
    // Still the one status from the first context.
    EXPECT_EQ(statuses.size(), 1u);
}

// Opening fails, so there is no device id either, and callers get an empty answer.
TEST(UnsupportedPromoBridge, ContextNeverOpens) {
    platform::UnsupportedPromoBridge bridge;
    EXPECT_FALSE(bridge.openContext("com.example.Plugin"));
    EXPECT_FALSE(bridge.deviceUniqueId("vendor"));
    EXPECT_FALSE(bridge.isSupported());
}

}  // namespace

#include "platform/extensions/AdvertisingId.h"
#include "platform/extensions/SimulatedAdSdk.h"
#include "platform/extensions/SimulatedAppRater.h"
#include "platform/extensions/SimulatedPromoBridge.h"

#include <gtest/gtest.h>

namespace {

using platform::AdEventType;

struct EventLog {
    std::vector<AdEventType> types;
    std::vector<int> codes;
    platform::AdListener listener() {
        return [this](const platform::AdEvent& e) {
            types.push_back(e.type);
            codes.push_back(e.errorCode);
        };
    }
};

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
    pollTimes(sdk, 2);
    EXPECT_TRUE(log.types.empty());
    sdk.poll();
    ASSERT_EQ(log.types, (std::vector{AdEventType::Loaded}));
    EXPECT_TRUE(ad->isLoaded());
    ASSERT_TRUE(ad->show());
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(ad->show());
    pollTimes(sdk, 20);
    EXPECT_EQ(log.types, (std::vector{AdEventType::Loaded, AdEventType::Opened, AdEventType::Closed}));
    EXPECT_EQ(sdk.showCount(), 1);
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
    ad.reset();
    auto banner = sdk.createBanner(platform::BannerSize::Smart, "b");
    banner->setListener(log.listener());
    ASSERT_TRUE(banner->load({}));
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
    for (int i = 0; i < 5; ++i) {
        unsupported.poll();
        simulated.poll();
    }
    ASSERT_EQ(answers.size(), 2u);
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
    EXPECT_FALSE(rater.areConditionsMet());
    rater.reportLaunch();
    EXPECT_TRUE(rater.areConditionsMet());
    rater.showRatingDialog();
    EXPECT_TRUE(events.empty());
    for (int i = 0; i < 3; ++i) rater.poll();
    EXPECT_EQ(events, (std::vector{platform::RaterEvent::DialogShown, platform::RaterEvent::RateChosen}));
    EXPECT_FALSE(rater.areConditionsMet());
    rater.reset();
    EXPECT_FALSE(rater.areConditionsMet());
    EXPECT_EQ(rater.launches(), 0);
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
    EXPECT_TRUE(statuses.empty());
    ASSERT_TRUE(bridge.addEventListener("packagemanager:packageremoved"));
    bridge.simulatePackageRemoved("com.example.\"two\"");
    EXPECT_TRUE(statuses.empty());
    bridge.poll();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].first, "packagemanager:packageremoved");
    EXPECT_EQ(statuses[0].second, R"({"packageName":"com.example.\"two\""})");
    EXPECT_EQ(bridge.addEventListenerCalls("packagemanager:packageremoved"), 1);

    bridge.closeContext();
    EXPECT_FALSE(bridge.isSupported());
    EXPECT_FALSE(bridge.addEventListener("packagemanager:packageremoved"));
    ASSERT_TRUE(bridge.openContext("com.example.Plugin"));
    EXPECT_EQ(bridge.contextsOpened(), 2);
    bridge.simulatePackageRemoved("com.example.three");  // the new context was not asked
    bridge.poll();
    EXPECT_EQ(statuses.size(), 1u);
}

TEST(UnsupportedPromoBridge, ContextNeverOpens) {
    platform::UnsupportedPromoBridge bridge;
    EXPECT_FALSE(bridge.openContext("com.example.Plugin"));
    EXPECT_FALSE(bridge.deviceUniqueId("vendor"));
    EXPECT_FALSE(bridge.isSupported());
}

}  // namespace

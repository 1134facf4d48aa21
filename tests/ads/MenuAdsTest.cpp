// The main menu's Play through the ad wrapper, on the whole start-up of the root clip.
#include <gtest/gtest.h>

#include "ads/AdMobAsV3.h"
#include "app/Main.h"
#include "app/StartupFixture.h"
#include "game/Game.h"
#include "screens/MainMenu.h"

namespace {

// What a desktop has, counting every call the app makes into it.
class CountingUnsupportedSdk : public platform::UnsupportedAdSdk {
public:
    // Each override adds to calls before it answers, and the answers are the refusals of a
    // platform without ads. This one passes the id on to the base class and returns its result.
    bool initialize(const std::string& appId) override {
        ++calls;
        return UnsupportedAdSdk::initialize(appId);
    }
    [[nodiscard]] bool isInterstitialSupported() const override {
        ++calls;
        return false;
    }
    [[nodiscard]] bool isRewardedVideoSupported() const override {
        ++calls;
        return false;
    }
    std::unique_ptr<platform::Interstitial> createInterstitial() override {
        ++calls;
        return nullptr;
    }
    std::unique_ptr<platform::BannerView> createBanner(platform::BannerSize, const std::string&) override {
        ++calls;
        return nullptr;
    }
    std::unique_ptr<platform::RewardedVideo> createRewardedVideo() override {
        ++calls;
        return nullptr;
    }
    // Mutable because the two const support queries must count as well.
    mutable int calls = 0;
};

class MenuAds : public StartupFixture {
protected:
    // The fatal assertions end only this helper, so a test that calls it still runs on after a
    // failed start.
    void toMenu() {
        start();
        ASSERT_GT(tickUntilFrame2(), 0u);
        ASSERT_TRUE(Main::INS && Main::INS->mainMenu());
    }
    // Down and up are queued together and both handled in the single tick, so whatever the press
    // starts has run by the time this returns.
    void tap(const rt::DisplayObject& obj) {
        const auto b = obj.getBounds(nullptr);
        runtime.queuePointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime.queuePointerUp(b.x + b.width / 2, b.y + b.height / 2);
        runtime.tick();
    }
    void pressPlay() { tap(*Main::INS->mainMenu()->getChildByName("plyBtn")); }
    // Counts the Game children of Main rather than looking for one, so a second start would show
    // as 2.
    [[nodiscard]] int games() const {
        int n = 0;
        for (int i = 0; i < Main::INS->numChildren(); ++i)
            n += dynamic_cast<Game*>(Main::INS->getChildAt(i).get()) ? 1 : 0;
        return n;
    }
};

TEST_F(MenuAds, WithoutAdsPlayGoesStraightToTheGameAndTheSdkIsNeverCalled) {
    auto counting = std::make_unique<CountingUnsupportedSdk>();
    // The services take ownership in the next line; the raw pointer stays only to read the
    // counter. The swap comes before toMenu so that the whole start-up meets this SDK.
    auto* sdk = counting.get();
    services->adSdk = std::move(counting);
    toMenu();
    EXPECT_GE(indexOf("[AdMob] AdMob is not supported on this platform."), 0);
    EXPECT_FALSE(root->rateBox);
    EXPECT_EQ(root->countPlay, 1);
    pressPlay();
    EXPECT_EQ(games(), 1);
    EXPECT_FALSE(Main::INS->mainMenu()->parent());
    EXPECT_FALSE(runtime.stage().getChildByName("loadingMessageAd"));
    // Zero covers the support queries too: the wrapper reports the missing support without asking
    // the SDK.
    EXPECT_EQ(sdk->calls, 0);
    for (const auto& line : lines) EXPECT_EQ(line.rfind("[RateBox]", 0), std::string::npos) << line;
}

TEST_F(MenuAds, TheFirstPlayOfARunStartsTheGameWithNoAdvert) {
    toMenu();
    pressPlay();
    EXPECT_EQ(games(), 1);
    EXPECT_EQ(root->preloaderActive, 0);
    EXPECT_FALSE(runtime.stage().getChildByName("loadingMessageAd"));
    EXPECT_GE(indexOf("first play of the run: no advert"), 0);
}

TEST_F(MenuAds, PlayShowsTheCoverAndATestAdAndClosingItStartsTheGameOnce) {
    // Without this setting the first Play of a run brings no advert, as the test above shows, so
    // the cover would not appear.
    services->settings.classic = true;
    toMenu();
    pressPlay();
    EXPECT_EQ(root->preloaderActive, 1);
    ASSERT_TRUE(runtime.stage().getChildByName("loadingMessageAd"));
    EXPECT_EQ(games(), 0);
    ticks(91);
    auto card = std::dynamic_pointer_cast<rt::MovieClip>(runtime.stage().getChildByName("testAdCard"));
    ASSERT_TRUE(card) << "the cover ended after the seven-second gate";
    ticks(100);
    EXPECT_EQ(games(), 0) << "waits for the close button";
    tap(*card->getChildByName("closeBtn"));
    EXPECT_EQ(games(), 1);
    EXPECT_EQ(root->preloaderActive, 0);
    // With the listener gone, a later dismissal cannot start a second game.
    EXPECT_FALSE(root->adMob->hasEventListener(AdMobAsV3::SCREEN_DISMISSED));
    ticks(90);
    EXPECT_FALSE(runtime.stage().getChildByName("loadingMessageAd"));
    EXPECT_FALSE(runtime.stage().getChildByName("transitionRec"));
    EXPECT_EQ(games(), 1);
}

TEST_F(MenuAds, FailedLoadThenDismissedStartsTheGameOnce) {
    toMenu();
    pressPlay();
    // Both events are sent by hand, with no advert behind them. A start handler left listening
    // would add another Game and raise the count to 2.
    rt::Event failed(AdMobAsV3::FAILED_LOAD);
    root->adMob->dispatchEvent(failed);
    EXPECT_EQ(games(), 1);
    rt::Event dismissed(AdMobAsV3::SCREEN_DISMISSED);
    root->adMob->dispatchEvent(dismissed);
    EXPECT_EQ(games(), 1);
}

TEST_F(MenuAds, NoFillStartsTheGameWhenTheCoverEnds) {
    services->settings.classic = true;
    platform::fakeAdSdk(*services).setFailLoads(true);
    toMenu();
    pressPlay();
    ticks(88);  // the press's own tick was the cover's first
    EXPECT_EQ(games(), 0);
    // The press's tick and the 88 after it make 89 with no game; this one is the 90th, which ends
    // the cover.
    ticks(1);
    EXPECT_EQ(games(), 1);
}

}  // namespace

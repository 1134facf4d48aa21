// Level selection and the loading view: open and locked buttons, the shared counters, the skip
// rule, both ad paths and the Play button of the loading view.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ScreensFixture.h"
#include "app/ScreenSizer.h"
#include "childfirst/ChildFirst.h"
#include "ads/AdMobAsV3.h"
#include "app/LeaveUi.h"
#include "localization/LocPWK.h"

namespace {

// In these tests a level button on frame 1 is open and on frame 3 locked. The view itself shows
// the loading view on frame 1, level selection on frame 2, and stands on frame 3 once loading was
// skipped. Both ad counters are static and the fixture resets them to 1 before each test, so the
// first press makes _admobCounter 2.
class OsvLoadingTest : public ScreensFixture {
protected:
    // Needs a booted app, since the view is dereferenced; the result is null when it holds no
    // movie clip of that name.
    rt::MovieClip* button(int level) { return child(*osvLoading(), "b" + std::to_string(level)); }
    // A press on empty space of the selection view (the strip between the rows).
    void tapEmpty() { tapAt(640, 715); }
    // Ticks until the chosen level has started or the loading view is up.
    bool curtainClosed() {
        // Level selection sits on frame 2, so reaching frame 1 is enough to tell that the loading
        // view has replaced it.
        return tickUntil([this] { return !osvLoading()->visible() || osvLoading()->currentFrame() == 1; }, 60);
    }
};

TEST_F(OsvLoadingTest, FirstRunOpensOnlyLevelOneAndALockedPressOnlyCounts) {
    services->settings.classic = true;  // every press is an ad occasion
    withoutAds();
    bootToLevelSelect();
    auto* osv = osvLoading();
    ASSERT_NE(osv, nullptr);
    EXPECT_EQ(osv->currentFrame(), 2);
    EXPECT_EQ(button(1)->currentFrame(), 1);
    for (int level = 2; level <= 21; ++level) EXPECT_EQ(button(level)->currentFrame(), 3) << level;
    int before = clicks();
    tap(*button(2));
    EXPECT_EQ(OsvLoading::_admobCounter, 2);
    EXPECT_EQ(clicks(), before) << "a locked level makes no sound";
    ticks(30);
    EXPECT_EQ(osv->currentFrame(), 2) << "nothing starts";
    EXPECT_TRUE(osv->visible());
}

TEST_F(OsvLoadingTest, ALockedLevelShakesItsHeadAndOnlyAStartingPressCounts) {
    withoutAds();
    bootToLevelSelect();
    auto softs = [this] {
        return std::count_if(audio.plays().begin(), audio.plays().end(),
                             [](const auto& p) { return p.asset == "Sfx_SpqUnpress"; });
    };
    const double x = button(2)->x();
    tap(*button(2));
    EXPECT_EQ(softs(), 1) << "a soft sound, not silence";
    EXPECT_GT(childfirst::wobbling(*button(2)), 0);
    ticks(2);
    EXPECT_NE(button(2)->x(), x) << "it shakes";
    ticks(10);
    EXPECT_EQ(button(2)->x(), x) << "and settles where it was";
    tapEmpty();
    tapEmpty();
    EXPECT_EQ(OsvLoading::_admobCounter, 1) << "locked and empty presses are no ad occasions";
    tap(*button(1));
    EXPECT_EQ(OsvLoading::_admobCounter, 2);
    ASSERT_TRUE(curtainClosed());
    EXPECT_EQ(game()->level(), 1);
}

TEST_F(OsvLoadingTest, TheSelectionViewHoldsOneConsentSettingsButton) {
    withoutAds();
    bootToLevelSelect();
    auto* holder = child(*osvLoading(), "privacyTxtMc");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->numChildren(), 1);
    EXPECT_EQ(holder->getChildAt(0)->typeName(), "BtnConfig");
    // Runs the setup of the selection state a second time on the same view, where a careless
    // addChild would leave two buttons in the holder.
    osvLoading()->stateChooseLevel();
    EXPECT_EQ(holder->numChildren(), 1) << "showing the view again adds no second button";
}

TEST_F(OsvLoadingTest, LabelsNumberTheNurseryLevelsAndNameTheBonusLevels) {
    withoutAds();
    bootToLevelSelect();
    const std::string bonus =
        LocPWK::INS().applyCase(LocPWK::INS().getTxt(LocPWK::IDS_TR_BONUS).value_or("?"), "caseUp");
    // An empty entry stands for a bonus level: 7, 14 and 21. The numbering skips them, so b8 is
    // labelled 7 and b15 is labelled 13.
    const char* want[] = {"1",  "2",  "3", "4",  "5",  "6",  "",   "7",  "8",  "9", "10",
                          "11", "12", "",  "13", "14", "15", "16", "17", "18", ""};
    for (int level = 1; level <= 21; ++level)
        EXPECT_EQ(text(*osvLoading(), "b" + std::to_string(level)), *want[level - 1] ? want[level - 1] : bonus)
            << level;
}

TEST_F(OsvLoadingTest, TheFirstLevelChosenStartsAtOnce) {
    withoutAds();
    bootToLevelSelect();
    int before = clicks();
    tap(*button(1));
    // The counter goes from 1 to 2, which is no multiple of three, so the level starts without the
    // loading view.
    EXPECT_EQ(OsvLoading::_admobCounter, 2);
    EXPECT_EQ(clicks(), before + 1);
    ASSERT_TRUE(curtainClosed());
    auto* osv = osvLoading();
    EXPECT_FALSE(osv->visible());
    EXPECT_EQ(osv->x(), 5000);
    EXPECT_EQ(osv->currentFrame(), 3) << "the loading view was skipped";
    EXPECT_TRUE(osv->skipLoading);
    EXPECT_EQ(game()->level(), 1);
    EXPECT_TRUE(logged("_toLevel != -1"));
}

TEST_F(OsvLoadingTest, PressesWhileTheCurtainClosesCountButStartNothingTwice) {
    services->settings.classic = true;  // every press is an ad occasion
    withoutAds();
    storeLevelMax("3");
    bootToLevelSelect();
    int before = clicks();
    tap(*button(1));
    ticks(3);
    auto* curtain = child(*osvLoading(), "osv");
    int frame = curtain->currentFrame();
    tap(*button(3));
    tap(*button(1));
    EXPECT_EQ(OsvLoading::_admobCounter, 4) << "every press counts";
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_GT(curtain->currentFrame(), frame) << "the closing goes on";
    ASSERT_TRUE(curtainClosed());
    EXPECT_EQ(game()->level(), 1) << "the first choice holds";
}

TEST_F(OsvLoadingTest, LevelMaxEightOpensTheFirstGroupAndTheBonusLevel) {
    withoutAds();
    storeLevelMax("8");
    bootToLevelSelect();
    for (int level = 1; level <= 21; ++level) EXPECT_EQ(button(level)->currentFrame(), level <= 8 ? 1 : 3) << level;
    // Level 8 is the first one after bonus level 7, and having it open puts ch2 on frame 2 while
    // ch3 stays on frame 1.
    EXPECT_EQ(child(*osvLoading(), "ch2")->currentFrame(), 2);
    EXPECT_EQ(child(*osvLoading(), "ch3")->currentFrame(), 1);
}

TEST_F(OsvLoadingTest, EmptyPressesCountAndTheLoadingViewComesOnAMultipleOfThree) {
    services->settings.classic = true;  // every press is an ad occasion
    withoutAds();
    bootToLevelSelect();
    OsvLoading::_admobCounter = 2;
    for (int i = 0; i < 3; ++i) tapEmpty();
    EXPECT_EQ(OsvLoading::_admobCounter, 5);
    EXPECT_EQ(count("hndPressOnChooseBtns"), 3);
    tap(*button(1));
    EXPECT_EQ(OsvLoading::_admobCounter, 6);
    ASSERT_TRUE(curtainClosed());
    auto* osv = osvLoading();
    EXPECT_EQ(osv->currentFrame(), 1) << "the loading view";
    EXPECT_FALSE(osv->skipLoading);
    EXPECT_TRUE(logged("admob counter : 6"));

    // Without ads the bar fills in five seconds, then Play waits.
    auto* ld = child(*osv, "ldMc");
    ASSERT_TRUE(tickUntil([ld] { return ld->currentFrame() == 14; }, 200));
    ticks(5);
    EXPECT_EQ(ld->currentFrame(), 14) << "waits for Play";
    EXPECT_TRUE(osv->visible());
    int before = clicks();
    tap(*child(*ld, "plyBtn"));
    tap(*child(*ld, "plyBtn"));
    EXPECT_EQ(clicks(), before + 1) << "Play is heard once";
    ASSERT_TRUE(tickUntil([osv] { return !osv->visible(); }, 20));
    EXPECT_EQ(game()->level(), 1);
}

TEST_F(OsvLoadingTest, AdNetworkFailureWhileTheBarFillsStartsTheLevelWithMusic) {
    bootToLevelSelect();
    ASSERT_TRUE(root->adMob->isSupported());
    // The next press makes the counter 3, which brings up the loading view where the ad is
    // requested.
    OsvLoading::_admobCounter = 2;
    tap(*button(1));
    ASSERT_TRUE(curtainClosed());
    ticks(2);
    // The second counter picks the kind of ad. Going from 1 to 2 asks the ad network; the next
    // test goes from 2 to 3 and gets the house interstitial.
    EXPECT_EQ(OsvLoading::_admobCounter2, 2);
    EXPECT_TRUE(logged("there in osvLoading"));
    EXPECT_TRUE(logged("launch admob in state loading"));
    EXPECT_EQ(root->preloaderActive, 1);
    EXPECT_FALSE(SoundManager::INS->musEnabled());
    ticks(10);
    ASSERT_TRUE(osvLoading()->visible()) << "the bar is still filling";
    rt::Event failed(AdMobAsV3::FAILED_LOAD);
    // The level must start within this dispatch, with the bar unfinished and without a press on
    // Play.
    root->adMob->dispatchEvent(failed);
    EXPECT_FALSE(osvLoading()->visible());
    EXPECT_EQ(game()->level(), 1);
    EXPECT_TRUE(SoundManager::INS->musEnabled());
    EXPECT_EQ(root->preloaderActive, 0);
    EXPECT_FALSE(logged("closed ad"));
    // A late second answer starts nothing again.
    rt::Event dismissed(AdMobAsV3::SCREEN_DISMISSED);
    root->adMob->dispatchEvent(dismissed);
    EXPECT_FALSE(logged("closed ad"));
}

// The app sent away just as the loading view asks for its ad: the ad wrapper answers at once, so
// the level starts, the preloader flag drops and the resume view works as before.
TEST_F(OsvLoadingTest, AnAdAskedForWhileTheAppIsAwayIsAnsweredAndTheLevelStarts) {
    bootToLevelSelect();
    OsvLoading::_admobCounter = 2;
    tap(*button(1));
    runtime.queueDeactivate();
    ASSERT_TRUE(tickUntil([this] { return logged("launch admob in state loading"); }, 60));
    ticks(2);
    EXPECT_EQ(root->preloaderActive, 0);
    EXPECT_TRUE(root->leaveui->resumeOn);
    EXPECT_FALSE(SoundManager::INS->musEnabled());
    runtime.queueActivate();
    ticks(1);
    tap(*root->leaveui->resumeView());
    EXPECT_TRUE(SoundManager::INS->musEnabled());
    ASSERT_TRUE(tickUntil([this] { return !osvLoading()->visible(); }, 200)) << "the level never started";
    EXPECT_EQ(game()->level(), 1);
    runtime.queueDeactivate();
    ticks(1);
    EXPECT_TRUE(root->leaveui->resumeOn) << "the resume view opens again";
}

TEST_F(OsvLoadingTest, TheNextLoadingViewShowsTheHouseInterstitial) {
    bootToLevelSelect();
    OsvLoading::_admobCounter = 2;
    OsvLoading::_admobCounter2 = 2;
    tap(*button(1));
    ASSERT_TRUE(curtainClosed());
    ticks(2);
    EXPECT_EQ(OsvLoading::_admobCounter2, 3);
    EXPECT_TRUE(logged("showInterstitialAds"));
    EXPECT_FALSE(logged("launch admob in state loading"));
    // The ad network path has switched the music off by this point, so the two paths must not
    // share that step.
    EXPECT_TRUE(SoundManager::INS->musEnabled()) << "the house interstitial leaves the music alone";
}

TEST_F(OsvLoadingTest, ALevelIndexOutsideTheTableIsAProgrammingError) {
    withoutAds();
    bootToLevelSelect();
    osvLoading()->setToLevel(3);
    for (int bad : {-2, -1, 22, 99}) {
        // Test builds stop on the caller's fault; the game ignores the index and keeps its level.
#ifdef PURRWICK_CHECKS
        EXPECT_THROW(osvLoading()->setToLevel(bad), std::out_of_range) << bad;
#else
        EXPECT_NO_THROW(osvLoading()->setToLevel(bad)) << bad;
#endif
        EXPECT_EQ(osvLoading()->toLevel(), 3) << bad;
    }
    // After a grooming step the controller hands over the level itself, up to 21.
    for (int good : {0, 20, 21}) EXPECT_NO_THROW(osvLoading()->setToLevel(good)) << good;
}

TEST_F(OsvLoadingTest, AStoredLevelMaxBeyondTheTableOpensEveryButtonWithoutHarm) {
    withoutAds();
    // Far above the 21 levels that have buttons, so opening them must stop at the last button
    // instead of following the stored number.
    storeLevelMax("40");
    bootToLevelSelect();
    for (int level = 1; level <= 21; ++level) EXPECT_EQ(button(level)->currentFrame(), 1) << level;
    EXPECT_EQ(child(*osvLoading(), "ch3")->currentFrame(), 2);
}

}  // namespace

namespace {

// The gap between two boxes (0 when they overlap), in stage pixels.
double gapBetween(const rt::Rect& a, const rt::Rect& b) {
    const double dx = std::max({0.0, b.x - (a.x + a.width), a.x - (b.x + b.width)});
    const double dy = std::max({0.0, b.y - (a.y + a.height), a.y - (b.y + b.height)});
    return std::hypot(dx, dy);
}

// The logo leads out of the game: on kinder level selection it keeps 80 px from every level and is
// clearly smaller than one; the classic screen keeps its first place and size.
TEST_F(OsvLoadingTest, TheLogoStandsApartFromTheLevelsAndIsSmaller) {
    for (bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic" : "kinder");
        services->settings.classic = classic;
        // On the stage, under a root that fits the design to it as the game's does.
        auto fit = std::make_shared<rt::Sprite>();
        fit->setScale(double(rt::Stage::HEIGHT) / ScreenSizer::DESIGN_HEIGHT);
        runtime.stage().addChild(fit);
        auto holder = std::make_shared<OsvLoading>();
        OsvLoading& view = *holder;
        fit->addChild(holder);
        view.stateChooseLevel();
        auto logo = view.getChild<rt::DisplayObjectContainer>("btnLogo");
        ASSERT_TRUE(logo);
        // What a finger reaches (a grown area included), and the drawing alone.
        const rt::Rect reach = logo->getBounds(nullptr);
        if (auto area = logo->getChildByName("hitArea")) logo->removeChild(area);
        const rt::Rect art = logo->getBounds(nullptr);
        double nearest = 1e9, levelArea = 1e9;
        for (int i = 1; i <= OsvLoading::LEVEL_COUNT; ++i) {
            const rt::Rect b = view.getChildByName("b" + std::to_string(i))->getBounds(nullptr);
            nearest = std::min(nearest, gapBetween(b, reach));
            levelArea = std::min(levelArea, b.width * b.height);
        }
        if (classic) {
            EXPECT_LT(nearest, 80);
        } else {
            EXPECT_GE(nearest, 80);
            EXPECT_LT(art.width * art.height, 0.7 * levelArea);
            EXPECT_GE(std::min(reach.width, reach.height), childfirst::MIN_TOUCH_PX - 1);
        }
        runtime.stage().removeChild(fit);
    }
}

}  // namespace

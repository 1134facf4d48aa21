// The main menu: Play with and without ads, the switches, the rating prompt and the labels.
#include "ScreensFixture.h"
#include "ads/AdMobAsV3.h"
#include "ads/RateBoxExample.h"
#include "app/LeaveUi.h"
#include "localization/LocPWK.h"
#include "localization/LocalizationGAMETITLE.h"
#include "localization/McComboBox.h"

namespace {

class MainMenuTest : public ScreensFixture {};

TEST_F(MainMenuTest, WithoutAdsPlayGoesStraightToTheGameWithAClick) {
    withoutAds();
    bootToMenu();
    EXPECT_EQ(root->countPlay, 1) << "counted although no rating prompt exists";
    EXPECT_FALSE(root->rateBox);
    EXPECT_FALSE(logged("mainMenu here"));
    // The count runs on from earlier clicks, so the test compares it with the value just before
    // the press.
    int before = clicks();
    tap(*child(*menu(), "plyBtn"));
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(menu()->parent(), nullptr) << "the menu leaves the container";
}

TEST_F(MainMenuTest, TheFirstOfTheAdsTwoAnswersStartsTheGameOnce) {
    services->settings.classic = true;  // an advert before the first Play too
    bootToMenu();
    ASSERT_TRUE(root->adMob->isSupported());
    tap(*child(*menu(), "plyBtn"));
    EXPECT_EQ(game(), nullptr) << "waits for the ad";
    EXPECT_EQ(root->preloaderActive, 1);
    EXPECT_FALSE(SoundManager::INS->musEnabled());
    // A second press while the cover is up asks for no second ad.
    tap(*child(*menu(), "plyBtn"));

    // The event is dispatched by hand in place of the advert's real outcome. A failed load has to
    // let the child play just as a dismissed advert does, and it also takes the cover down and
    // brings the music back.
    rt::Event failed(AdMobAsV3::FAILED_LOAD);
    root->adMob->dispatchEvent(failed);
    // The pointer is kept so that the second answer can be shown to leave the same game in place,
    // not a new one.
    Game* first = game();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(root->preloaderActive, 0);
    EXPECT_TRUE(SoundManager::INS->musEnabled());
    rt::Event dismissed(AdMobAsV3::SCREEN_DISMISSED);
    root->adMob->dispatchEvent(dismissed);
    EXPECT_EQ(game(), first) << "the later answer starts nothing";
    // The first answer has to remove the listener for the other one as well, or a late dismissal
    // would start the game again.
    EXPECT_FALSE(root->adMob->hasEventListener(AdMobAsV3::SCREEN_DISMISSED));
}

TEST_F(MainMenuTest, TheSimulatedAdLeadsIntoTheGame) {
    services->settings.classic = true;  // an advert before the first Play too
    bootToMenu();
    tap(*child(*menu(), "plyBtn"));
    // Unlike the test above, no answer is dispatched here: the simulated advert shows its own
    // card, and the game must wait until that card is closed.
    ASSERT_TRUE(tickUntil([this] { return adCard() != nullptr; }, 300)) << "the ad never showed";
    EXPECT_EQ(game(), nullptr);
    closeAdCard();
    ASSERT_TRUE(tickUntil([this] { return game() != nullptr; }, 300));
    EXPECT_EQ(root->preloaderActive, 0);
    EXPECT_TRUE(SoundManager::INS->musEnabled());
}

TEST_F(MainMenuTest, SwitchesToggleAndShowTheirHoverFrames) {
    withoutAds();
    bootToMenu();
    auto* mus = child(*menu(), "btnMus");
    auto* sfx = child(*menu(), "btnSfx");
    ASSERT_TRUE(mus && sfx);
    auto b = sfx->getBounds(nullptr);
    // The pointer is moved over the switch without a press, so the frame shows hovering alone. The
    // frames seen in this test are 2 for on and hovered, 3 for off, and 4 for off and hovered.
    runtime.queuePointerMove(b.x + b.width / 2, b.y + b.height / 2);
    ticks(1);
    EXPECT_EQ(sfx->currentFrame(), 2) << "on and hovered";
    tap(*sfx);
    EXPECT_EQ(sfx->currentFrame(), 4) << "off and hovered";
    EXPECT_FALSE(SoundManager::INS->sfxEnabled());
    // Moving the pointer away separates the plain "off" frame from the hovered one that the tap
    // left behind.
    runtime.queuePointerMove(5, 760);
    ticks(1);
    EXPECT_EQ(sfx->currentFrame(), 3) << "off";
    // Taken while effects are off. The tap turns them on and must itself be heard, so the count
    // rises by one.
    int before = clicks();
    tap(*sfx);
    EXPECT_EQ(sfx->currentFrame(), 2);
    EXPECT_TRUE(SoundManager::INS->sfxEnabled());
    EXPECT_EQ(clicks(), before + 1) << "switching effects on clicks";

    tap(*mus);
    EXPECT_EQ(mus->currentFrame(), 4);
    EXPECT_FALSE(SoundManager::INS->musEnabled());
    EXPECT_TRUE(SoundManager::INS->previousVolume);
}

TEST_F(MainMenuTest, MusicSwitchedOffStaysOffAfterThePlayAd) {
    bootToMenu();
    tap(*child(*menu(), "btnMus"));
    // Silence is checked before Play and again once the game is there: neither Play nor an
    // advert's end may bring back music that the player turned off.
    ASSERT_FALSE(SoundManager::INS->musEnabled());
    tap(*child(*menu(), "plyBtn"));
    rt::Event failed(AdMobAsV3::FAILED_LOAD);
    root->adMob->dispatchEvent(failed);
    ASSERT_NE(game(), nullptr);
    EXPECT_FALSE(SoundManager::INS->musEnabled());
}

// A language chosen in the menu's picker reaches the app-wide texts at once: the leave panel's
// question, the ad's loading cover and the rating prompt's texts.
TEST_F(MainMenuTest, AChosenLanguageReachesEveryAppWideTextAtOnce) {
    bootToMenu();
    auto picker = LocPWK::INS().mcComboBox();
    ASSERT_TRUE(picker && picker->stage());
    runtime.queuePointerMove(0, 0);
    ticks(1);
    tap(*picker->getChildByName("txt"));
    ticks(2);
    // The button is looked up by its language label, so the test does not depend on the order of
    // the list.
    std::shared_ptr<LocBtn> ja;
    for (const auto& b : picker->buttons())
        if (b->lang->iconLabel == "ja") ja = b;
    ASSERT_TRUE(ja);
    tap(*ja->getChildByName("msk"));
    // The choice has to show in two places, the shared LocPWK and the LOC held by root, because
    // app-wide texts are checked below without the menu being built again.
    ASSERT_EQ(LocPWK::INS().langNow()->iconLabel, "ja");
    EXPECT_EQ(root->LOC->langNow()->iconLabel, "ja");

    EXPECT_EQ(platform::fakeAppRater(*services).texts().title, "評価してください");
    EXPECT_EQ(root->rateBox->Title, "評価してください");

    // The leave panel is opened after the choice, so its question shows whether the panel took up
    // the new language. It is answered with No before the advert's cover is looked at.
    runtime.queueKeyDown(rt::Keys::BACK);
    ticks(2);
    EXPECT_EQ(root->leaveui->leaveView()->getChild<rt::TextField>("exit")->text(), "ゲームをやめる？");
    tap(*root->leaveui->leaveView()->getChildByName("leaveui_no"));

    root->adMob->showInterstitialAd(true);
    ticks(2);
    auto* cover = dynamic_cast<rt::MovieClip*>(runtime.stage().getChildByName("loadingMessageAd").get());
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->getChild<rt::TextField>("loading")->text(), "よみこみちゅう…");
}

TEST_F(MainMenuTest, RatingPromptComesWhenItsConditionsHold) {
    services->settings.parentalGate = false;
    auto& rater = platform::fakeAppRater(*services);
    rater.setOptions({.dialogChoice = std::nullopt});
    // Two launches and one event are reported before the boot, because the prompt is decided while
    // the menu opens. The menu's own event is the second, which gives the total of 2 below.
    rater.reportLaunch();
    rater.reportLaunch();
    rater.reportSignificantEvent();
    bootToMenu();
    EXPECT_TRUE(logged("mainMenu here"));
    EXPECT_EQ(rater.dialogsShown(), 1);
    EXPECT_EQ(rater.significantEvents(), 2) << "the menu counts one event";
    EXPECT_EQ(root->countPlay, 1);
}

TEST_F(MainMenuTest, LabelsComeFromTheStringSet) {
    withoutAds();
    bootToMenu();
    auto& loc = LocPWK::INS();
    // The expected label goes through the same lookup and upper-casing as the game's texts, so the
    // test is not tied to one language. A missing string becomes "?" and fails the comparison,
    // with no empty optional being read.
    EXPECT_EQ(text(*menu(), "plyBtn"), loc.applyCase(loc.getTxt(LocPWK::IDS_TR_PLAY).value_or("?"), LocPWK::CASE_UP));
    EXPECT_EQ(text(*menu(), "txtTitle"), loc.getTxt(LocPWK::IDS_TR_GAMENAME).value_or("?"));
    EXPECT_NE(menu()->getChildByName("privacyTxtMc"), nullptr) << "the holder of the consent settings button";
}

}  // namespace

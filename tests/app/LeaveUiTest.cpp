// The leave and resume overlay over a running app: keys, background and return, its two views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartupFixture.h"
#include "ads/AdMobAsV3.h"
#include "app/LeaveUi.h"
#include "app/SoundManager.h"
#include "platform/extensions/AdSdk.h"
#include "promo/Frame1.h"
#include "runtime/TextField.h"

namespace {

class LeaveUiTest : public StartupFixture {
protected:
    // Brings the app to the menu and then starts recording the overlay's events, so those sent
    // during start-up are not in the list.
    void toMenu() {
        start();
        ASSERT_NE(tickUntilFrame2(), 0u);
        ticks(2);
        ASSERT_TRUE(SoundManager::INS);
        ui = root->leaveui;
        ASSERT_TRUE(ui);
        for (const char* type : {LeaveUi::EVENT_RESUME_OPEN, LeaveUi::EVENT_LEAVE_OPEN, LeaveUi::EVENT_RESUME_CLOSE})
            ui->addEventListener(type, rt::ListenerKey::named(this, type),
                                 [this](rt::Event& e) { events.push_back(e.type()); });
    }
    // The listeners capture this fixture and the overlay is shared with the app, so they are taken
    // off before the base class tears the app down. The pointer is null when a test failed before
    // reaching the overlay.
    void TearDown() override {
        if (ui) ui->removeListenersOf(this);
        ui.reset();
        StartupFixture::TearDown();
    }

    void key(std::uint32_t code) {
        runtime.queueKeyDown(code);
        ticks(1);
    }
    // Press and release at the centre of a display object, as a player would.
    void tap(const rt::DisplayObject& target, bool release = true) {
        // Leaving out the release shows that a button already acts on the press.
        rt::Rect b = target.getBounds(nullptr);
        runtime.queuePointerDown(b.x + b.width / 2, b.y + b.height / 2);
        if (release) runtime.queuePointerUp(b.x + b.width / 2, b.y + b.height / 2);
        ticks(1);
    }
    // The last child of the stage is drawn over the others, so being on top means holding the
    // highest index.
    [[nodiscard]] bool onTop() const {
        auto& st = runtime.stage();
        return ui->stage() && st.numChildren() > 0 && st.getChildAt(st.numChildren() - 1).get() == ui.get();
    }
    [[nodiscard]] bool music() const { return SoundManager::INS->musEnabled(); }
    [[nodiscard]] std::string label(const std::shared_ptr<rt::DisplayObjectContainer>& clip, const char* name) const {
        auto tf = clip ? clip->getChild<rt::TextField>(name) : nullptr;
        return tf ? tf->text() : "<none>";
    }

    std::shared_ptr<LeaveUi> ui;
    std::vector<std::string> events;
};

TEST_F(LeaveUiTest, PanelIsSizedFromTheStageAndCentred) {
    toMenu();
    // The stage is 1280 by 768. 95% of that is 1216 by 729.6, and the height is cut to 729. The
    // ratios are against an 800 by 480 layout: 1216 / 800 = 1.52 and 729 / 480 = 1.51875.
    EXPECT_EQ(ui->uiWidth(), 1216);
    EXPECT_EQ(ui->uiHeight(), 729);
    EXPECT_DOUBLE_EQ(ui->widthRatio(), 1.52);
    EXPECT_DOUBLE_EQ(ui->heightRatio(), 1.51875);
    EXPECT_FALSE(ui->stage());
    EXPECT_FALSE(ui->visible());

    key(rt::Keys::MENU);
    EXPECT_TRUE(ui->visible());
    // Half of what the panel leaves free: (1280 - 1216) / 2 = 32 and (768 - 729) / 2 = 19.5.
    EXPECT_DOUBLE_EQ(ui->x(), 32);
    EXPECT_DOUBLE_EQ(ui->y(), 19.5);
    rt::Rect view = ui->leaveView()->getBounds(nullptr);
    EXPECT_NEAR(view.width, 1216, 1);
    EXPECT_NEAR(view.height, 729, 1);

    auto strip = ui->stripPlace();
    // Layout coordinates times the panel's ratios, so x is 206 * 1.52 = 313.12 and y is 300 *
    // 1.51875 = 455.625.
    EXPECT_DOUBLE_EQ(strip.x, 206 * 1.52);
    EXPECT_DOUBLE_EQ(strip.y, 300 * 1.51875);
    EXPECT_DOUBLE_EQ(strip.width, 386 * 1.52);
    EXPECT_DOUBLE_EQ(strip.height, 148 * 1.51875);
    // The inner measures are first scaled by 386 / 780 and then by the width ratio, which makes
    // the inner width about 558.1 and the thumbnail about 182.
    EXPECT_DOUBLE_EQ(strip.innerWidth, 742 * 386.0 / 780 * 1.52);
    EXPECT_DOUBLE_EQ(strip.thumbSize, 242 * 386.0 / 780 * 1.52);
}

// Zero means "not given". A single given side sets the other in the 800 to 480 proportion: width
// 1000 gives height 600, and height 300 gives width 500. Two given sides are taken as they are,
// even out of proportion, and with none the size comes from the stage.
TEST(LeaveUiSizing, AGivenSideFixesTheOther) {
    struct Case {
        int width, height, wantWidth, wantHeight;
    } cases[] = {{0, 0, 1216, 729}, {1000, 0, 1000, 600}, {0, 300, 500, 300}, {640, 500, 640, 500}};
    rt::Runtime runtime;
    auto host = std::make_shared<AppRoot>();
    for (const auto& c : cases) {
        LeaveUi ui(runtime.stage(), *host, c.width, c.height);
        EXPECT_EQ(ui.uiWidth(), c.wantWidth) << c.width << "x" << c.height;
        EXPECT_EQ(ui.uiHeight(), c.wantHeight) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(ui.widthRatio(), c.wantWidth / 800.0);
    }
}

TEST_F(LeaveUiTest, BackKeyOpensTheQuestionAndNoClosesIt) {
    toMenu();
    bool prevented = false;
    // Added once the app is up, it reads the flag at its own turn, so it sees true only if the
    // key's default was already prevented by then.
    runtime.stage().addEventListener(rt::KeyboardEvent::KEY_DOWN, rt::ListenerKey::named(this, "key"),
                                     [&prevented](rt::Event& e) { prevented = e.isDefaultPrevented(); });
    key(rt::Keys::BACK);
    // The listener holds a reference to a local variable and must be gone before the test body
    // returns.
    runtime.stage().removeListenersOf(this);
    EXPECT_TRUE(prevented) << "the back key must not close the app";
    EXPECT_TRUE(onTop());
    EXPECT_TRUE(ui->leaveView()->visible());
    EXPECT_FALSE(ui->resumeView()->visible());
    EXPECT_FALSE(ui->resumeOn);
    // Comparing the whole list also proves that no resume event was sent.
    EXPECT_EQ(events, std::vector<std::string>{LeaveUi::EVENT_LEAVE_OPEN});
    EXPECT_TRUE(music()) << "opening the question leaves the music alone";

    // The labels come from the app-wide string set once the views have shown.
    auto leave = ui->leaveView();
    EXPECT_EQ(label(leave, "exit"), "Exit the game?");
    EXPECT_EQ(label(leave->getChild<rt::MovieClip>("leaveui_yes"), "yes"), "YES");
    EXPECT_EQ(label(leave->getChild<rt::MovieClip>("leaveui_no"), "no"), "NO");

    tap(*leave->getChildByName("leaveui_no"), false);
    EXPECT_FALSE(ui->stage());
    EXPECT_FALSE(ui->visible());
    EXPECT_TRUE(music());
    EXPECT_FALSE(runtime.exitRequested());
}

TEST_F(LeaveUiTest, BackgroundMutesAndTheResumeViewWaitsForATap) {
    toMenu();
    ASSERT_TRUE(music());
    runtime.queueDeactivate();
    ticks(1);
    // The resume view is raised on the way into the background, not on return, so its flag and the
    // mute are already set here.
    EXPECT_TRUE(ui->backgroundMode);
    EXPECT_TRUE(ui->resumeOn);
    EXPECT_FALSE(music());
    EXPECT_GE(indexOf("[LEAVEUI] displayResumeUIonResumeUI"), 0);

    runtime.queueActivate();
    ticks(3);
    EXPECT_FALSE(ui->backgroundMode);
    EXPECT_GE(indexOf("onActivate"), 0);
    EXPECT_TRUE(onTop()) << "the resume view stays up on return";
    EXPECT_TRUE(ui->resumeView()->visible());
    EXPECT_FALSE(ui->leaveView()->visible());
    EXPECT_EQ(label(ui->resumeView(), "resume"), "Resume the game?");
    EXPECT_FALSE(music());

    // Anywhere on the view resumes, not only its button.
    runtime.queuePointerDown(200, 150);
    runtime.queuePointerUp(200, 150);
    ticks(1);
    EXPECT_FALSE(ui->resumeOn);
    EXPECT_FALSE(ui->stage());
    EXPECT_TRUE(music());
    // One open and one close: coming back to the foreground did not open the view a second time.
    EXPECT_EQ(events, (std::vector<std::string>{LeaveUi::EVENT_RESUME_OPEN, LeaveUi::EVENT_RESUME_CLOSE}));
}

TEST_F(LeaveUiTest, NoResumeViewWhileThePreloaderOrAPromotionHasTheScreen) {
    // During the preloader.
    start();
    // Few enough ticks that the preloader is still running when the app goes to the background.
    ticks(20);
    runtime.queueDeactivate();
    ticks(1);
    // The background is noted even when no resume view may follow it.
    EXPECT_TRUE(root->leaveui->backgroundMode);
    EXPECT_FALSE(root->leaveui->resumeOn);
    EXPECT_FALSE(root->leaveui->stage());
    runtime.queueActivate();
    ASSERT_NE(tickUntilFrame2(), 0u);
    ticks(2);
    // This test does not go through toMenu, so it takes the overlay itself and records no events.
    ui = root->leaveui;

    // An interstitial shown by a screen holds the preloader flag.
    root->preloaderActive = 1;
    runtime.queueDeactivate();
    ticks(1);
    EXPECT_FALSE(ui->resumeOn);
    EXPECT_FALSE(ui->stage());
    runtime.queueActivate();
    ticks(1);
    // Cleared so that the promotion flag alone decides the next case.
    root->preloaderActive = 0;

    // Promotion content sent the user away: the flag is spent on this deactivation.
    root->tavimoInterstitial = true;
    runtime.queueDeactivate();
    ticks(1);
    EXPECT_FALSE(ui->resumeOn);
    EXPECT_FALSE(ui->stage());
    EXPECT_FALSE(root->tavimoInterstitial);
    runtime.queueActivate();
    ticks(1);
    // The log runs from the start of the test, so this one check covers all three trips.
    EXPECT_EQ(indexOf("[LEAVEUI] displayResumeUIonResumeUI"), -1);
}

TEST_F(LeaveUiTest, BackOverTheResumeViewKeepsTheMusicOffUntilNo) {
    toMenu();
    runtime.queueDeactivate();
    runtime.queueActivate();
    ticks(1);
    ASSERT_TRUE(ui->resumeOn);
    // The question replaces the resume view and takes over its mute: resumeOn drops at once, but
    // the music comes back only when the panel closes.
    key(rt::Keys::BACK);
    EXPECT_FALSE(ui->resumeOn);
    EXPECT_TRUE(ui->leaveView()->visible());
    EXPECT_FALSE(ui->resumeView()->visible());
    EXPECT_TRUE(onTop());
    EXPECT_FALSE(music());
    tap(*ui->leaveView()->getChildByName("leaveui_no"));
    EXPECT_FALSE(ui->stage());
    EXPECT_TRUE(music()) << "the resume view's mute ends with the panel";
}

// Every mute has its end: whatever came in between, the music follows its button again.
TEST_F(LeaveUiTest, TwoMutesInARowLeaveTheMusicAsItsButtonSays) {
    toMenu();
    // Two trips to the background before the tap.
    for (int trip = 0; trip < 2; ++trip) {
        // The second trip begins with the resume view still up and the music already muted. If
        // that mute were remembered as the player's own setting, the single tap below could not
        // bring the music back.
        runtime.queueDeactivate();
        runtime.queueActivate();
        ticks(1);
    }
    ASSERT_TRUE(ui->resumeOn);
    EXPECT_FALSE(music());
    tap(*ui->resumeView());
    EXPECT_TRUE(music()) << "two trips, one tap";

    // A stray key, then the resume view.
    key('a');
    EXPECT_FALSE(music());
    runtime.queueDeactivate();
    runtime.queueActivate();
    ticks(1);
    tap(*ui->resumeView());
    EXPECT_TRUE(music()) << "a stray key, then a trip";

    // The button still says what the player chose.
    SoundManager::INS->setMusEnabled(false);
    runtime.queueDeactivate();
    runtime.queueActivate();
    ticks(1);
    tap(*ui->resumeView());
    EXPECT_FALSE(music()) << "music the player switched off stays off";
}

// The panel leaves a rim of the stage uncovered; nothing there takes a press while it is up.
TEST_F(LeaveUiTest, NothingBelowThePanelTakesAPress) {
    toMenu();
    int heardBelow = 0;
    runtime.stage().addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerKey::named(this, "below"),
                                     [&heardBelow](rt::Event&) { ++heardBelow; });
    // What lies under this point before any panel is kept, and compared at the end to show that
    // presses reach it again.
    const auto consentButton = runtime.pointerTarget(16, 45);
    for (bool question : {true, false}) {
        if (question) {
            key(rt::Keys::BACK);
        } else {
            runtime.queueDeactivate();
            runtime.queueActivate();
            ticks(1);
        }
        ASSERT_TRUE(ui->stage());
        // Starts each round from zero, because presses outside the four checked below may have
        // reached the stage.
        heardBelow = 0;
        // The panel covers x from 32 to 1248 and y from 19.5 to 748.5. The first two points lie to
        // its left, the third beyond its top right corner and the last below it.
        for (auto [x, y] : {std::pair{16.0, 45.0}, {29.0, 700.0}, {1270.0, 5.0}, {640.0, 762.0}}) {
            EXPECT_EQ(runtime.pointerTarget(x, y)->name(), "leaveui_veil") << x << "," << y;
            runtime.queuePointerDown(x, y);
            runtime.queuePointerUp(x, y);
            ticks(1);
        }
        // The listener sits on the stage itself, so zero means that the veil also keeps a press
        // from bubbling up to it.
        EXPECT_EQ(heardBelow, 0);
        EXPECT_TRUE(ui->stage()) << "a press beside the panel closes nothing";
        if (ui->resumeOn)
            tap(*ui->resumeView());
        else
            tap(*ui->leaveView()->getChildByName("leaveui_no"));
        EXPECT_FALSE(ui->stage());
        EXPECT_FALSE(runtime.stage().getChildByName("leaveui_veil")) << "the veil goes with the panel";
    }
    EXPECT_EQ(runtime.pointerTarget(16, 45), consentButton);
    runtime.stage().removeListenersOf(this);
}

TEST_F(LeaveUiTest, SearchDoesNothingAndOtherKeysMute) {
    toMenu();
    key(rt::Keys::SEARCH);
    EXPECT_TRUE(music());
    EXPECT_FALSE(ui->stage());
    // An ordinary key mutes without opening a panel, so there is no view whose closing would bring
    // the music back, and no event is sent.
    key('a');
    EXPECT_FALSE(music());
    EXPECT_FALSE(ui->stage());
    EXPECT_TRUE(events.empty());
}

TEST_F(LeaveUiTest, YesExitsAndExitingMutes) {
    toMenu();
    key(rt::Keys::MENU);
    // The press alone asks for the exit; one more tick passes before the request and the mute are
    // checked.
    tap(*ui->leaveView()->getChildByName("leaveui_yes"), false);
    ticks(1);
    EXPECT_TRUE(runtime.exitRequested());
    EXPECT_FALSE(music());
}

// Records whether the simulated network's banner is in the window.
struct BannerWatch : platform::AdPresenter {
    // Follows the last show or hide call, so a test can ask at any moment whether the banner is
    // up. The callbacks given to the presenter are dropped and never called.
    bool shown = false;
    void showCard(Card, std::function<void()>) override {}
    void hideCard() override {}
    void showBanner(platform::BannerPlacement, platform::PixelSize, platform::PixelSize,
                    std::function<void()>) override {
        shown = true;
    }
    void hideBanner() override { shown = false; }
};

TEST_F(LeaveUiTest, PromotionStripShowsInsideThePanelWhileTheAdBannerWaits) {
    toMenu();
    ASSERT_TRUE(root->adMob && root->adMob->isSupported());
    // In place of the window's own presenter.
    auto watch = std::make_shared<BannerWatch>();
    // Set before the banner is asked for, so that its first showing is already recorded.
    platform::fakeAdSdk(*services).setPresenter(watch);
    root->adMob->showAdBottom();
    ticks(10);
    ASSERT_TRUE(watch->shown);
    // One promoted game is put straight into the client's state, which gives the strip something
    // to show without a request for it.
    Tavimo::state().client.dataNextLoaded = nlohmann::json::parse(
        R"({"total":1,"games":[{"game_id":"4","campaign_id":"9","icon":"i.png","market_url":"https://s/4","name":"Pond"}]})");
    Tavimo::loadBannerImages();

    key(rt::Keys::BACK);
    EXPECT_FALSE(watch->shown) << "the ad banner is hidden while the panel is up";
    ticks(4);
    const auto strip = ui->stripPlace();
    const auto& p = Tavimo::state().banner.params;
    EXPECT_EQ(p.type, "horizontal");
    // All nine numbers are compared at once: the place the overlay works out must reach the strip
    // unchanged, in stage pixels already scaled by the panel's ratios.
    EXPECT_EQ((std::array<double, 9>{p.x, p.y, p.width, p.height, p.cont_x, p.cont_y, p.cont_width, p.cont_height,
                                     p.thumb_size}),
              (std::array<double, 9>{strip.x, strip.y, strip.width, strip.height, strip.innerX, strip.innerY,
                                     strip.innerWidth, strip.innerHeight, strip.thumbSize}));
    ASSERT_TRUE(Tavimo::state().banner.back);
    EXPECT_EQ(Tavimo::state().banner.back->parent(), ui.get());
    // The last index is the top one, here within the strip and in the next check within the panel.
    EXPECT_EQ(Tavimo::state().banner.back->getChildIndex(Tavimo::state().banner.bannerMc.get()), Tavimo::state().banner.back->numChildren() - 1);
    EXPECT_EQ(ui->getChildIndex(Tavimo::state().banner.back.get()), ui->numChildren() - 1) << "the strip stands over the views";
    ASSERT_FALSE(Tavimo::state().banner.icons.empty());
    EXPECT_TRUE(ui->contains(Tavimo::state().banner.icons[0].get()));

    tap(*ui->leaveView()->getChildByName("leaveui_no"), false);
    EXPECT_FALSE(ui->stage());
    EXPECT_FALSE(Tavimo::state().banner.back) << "the strip goes with the panel";
    EXPECT_TRUE(watch->shown) << "the ad banner is back";
}

}  // namespace

// The panel over a level being played, in the whole app.
#include "../screens/ScreensFixture.h"
#include "game/Gui.h"

namespace {

class LeaveUiInPlayTest : public ScreensFixture {
protected:
    // Ads are turned off before the boot so that no advert comes between the tap and the level.
    // The 30 ticks after the loading screen has gone let the level get under way before a test
    // reads its clock.
    void startLevelOne() {
        withoutAds();
        bootToLevelSelect();
        tap(*child(*osvLoading(), "b1"));
        ASSERT_TRUE(tickUntil([this] { return !osvLoading()->visible(); }, 60));
        ticks(30);
    }
    [[nodiscard]] LeaveUi& ui() const { return *root->leaveui; }
    void question() {
        runtime.queueKeyDown(rt::Keys::BACK);
        ticks(1);
        ASSERT_TRUE(ui().stage());
    }
    void no() { tap(*ui().leaveView()->getChildByName("leaveui_no")); }
    // Leaving and returning in one tick is enough, because the view stays up until it is tapped.
    void resumeView() {
        runtime.queueDeactivate();
        runtime.queueActivate();
        ticks(1);
        ASSERT_TRUE(ui().resumeOn);
    }
};

TEST_F(LeaveUiInPlayTest, PlayWaitsWhileThePanelIsUpAndGoesOnAsThePlayerLeftIt) {
    startLevelOne();
    for (bool resume : {false, true}) {
        // Read before the panel opens, so the tick that opens it must not move the clock either.
        // Both are read afresh in each round, since play goes on between the two.
        const auto clock = game()->levelTimer();
        const auto progress = game()->levelPro();
        if (resume)
            resumeView();
        else
            question();
        ticks(300);
        EXPECT_EQ(game()->levelTimer(), clock) << (resume ? "resume view" : "question");
        EXPECT_EQ(game()->levelPro(), progress);
        // The panel holds play by some other means than the pause flag, which is why the flag can
        // still tell the player's own pause apart.
        EXPECT_FALSE(game()->pause()) << "the player's pause is left alone";
        if (resume)
            tap(*ui().resumeView());
        else
            no();
        ticks(10);
        EXPECT_GT(game()->levelTimer(), clock) << "play goes on once the panel is gone";
    }

    // Paused by the player: still paused after the panel.
    game()->gui().pasTrig();
    ASSERT_TRUE(game()->pause());
    question();
    no();
    // Read only after the panel has closed, so an unchanged value 30 ticks later means that
    // closing it did not lift the player's pause.
    const auto clock = game()->levelTimer();
    ticks(30);
    EXPECT_TRUE(game()->pause());
    EXPECT_EQ(game()->levelTimer(), clock);
}

TEST_F(LeaveUiInPlayTest, TheToolbarBesideThePanelTakesNoPress) {
    startLevelOne();
    question();
    // x = 29 is just left of the panel's edge at 32, on the strip of toolbar that stays in sight.
    tapAt(29, 700);
    // Gives a level exit time to show: it would bring the level select back, and the next check
    // looks for that.
    ticks(10);
    EXPECT_FALSE(osvLoading()->visible()) << "the level was left through the toolbar";
    EXPECT_TRUE(ui().stage());
    no();
    EXPECT_FALSE(ui().stage());
}

}  // namespace

/*
 * Drives the root clip tick by tick on fake services, from the first frame script through consent
 * and the loading bar to the menu and the game. Most tests set up the services first, then call
 * start() and advance a counted number of ticks, because the services are consulted during the
 * first ticks. With nothing stored and no answer from the server, consent settles on tick 3, the
 * bar is full on tick 152 and the clip leaves frame 1 on tick 182, and the tick counts in the
 * tests build on these figures. Results are read from the captured log, the clips and the shared
 * instances; three further groups cover sound switching, screen scaling and the platform probe.
 */
#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "app/LeaveUi.h"
#include "app/Main.h"
#include "app/Platform.h"
#include "app/ScreenSizer.h"
#include "app/SoundManager.h"
#include "game/Game.h"
#include "runtime/TextField.h"
#include "screens/MainMenu.h"

namespace {

// Looks the field up again at each call. It dereferences bar_content(), so it may be used only
// while the preloader is on the stage.
std::shared_ptr<rt::TextField> percentText(AppRoot& root) {
    return root.bar_content()->getChild<rt::TextField>("Loader_txt");
}

}  // namespace

TEST_F(StartupFixture, LogsTheStartUpSequenceInOrder) {
    services->settings.classic = true;  // the consent defaults that allow personalised adverts
    start();
    ticks(240);
    // The fake server knows no settings request: the error brings the offline defaults.
    const std::vector<std::string> expected = {
        "AdId called Constructor",    "IDFA not supported", "initRoot", "[PrivacyPolicy] loadDefaultGlobVar()",
        " +++[CONSENT_ACQUIRE]:!!!!", std::string(54, '=')};
    // Starting at -1 makes the first search begin at index 0, and each later one begins just after
    // the previous match. A missing line also gives -1, which is never greater than at, so one
    // check covers both missing and misplaced lines.
    long at = -1;
    for (const auto& line : expected) {
        long found = indexOf(line, static_cast<std::size_t>(at + 1));
        ASSERT_GT(found, at) << "missing or out of order: " << line;
        at = found;
    }
    const char* names[] = {"int_iba",         "int_age",           "str_country",        "int_agree",
                           "int_coppa",       "int_coppa_eu",      "int_parental_check", "int_callback",
                           "int_btn_consent", "str_content_rating"};
    const char* values[] = {"1", "null", "null", "null", "0", "0", "0", "0", "null", "null"};
    // After the loop, at is the index of the line of 54 equals signs. The ten values must follow
    // it directly and in this order, with unset ones printed as null.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(lines.at(at + 1 + i), std::string(names[i]) + ": " + values[i]);
    // indexOf compares whole lines, so the longer line of the consent probe cannot be taken for
    // this one.
    long platformLine = indexOf("[Platform]   INSTALLED, DESKTOP, LNX");
    EXPECT_GT(platformLine, at);
}

TEST_F(StartupFixture, LeavesFrameOneAtTheFirstSecondCheckAfterTheBarIsFull) {
    start();
    // Tick 1 runs the frame script and receives the identifier, tick 2 starts the consent
    // controller, whose settings request fails on tick 3: the offline defaults settle consent
    // and the bar counts the first of 150 ticks; it is full on tick 152, which starts the
    // 1000 ms check; its first call, 30 ticks later, finds the 5 s timer fired.
    EXPECT_EQ(tickUntilFrame2(), 182u);
    auto main = root->getChild<Main>("main");
    ASSERT_TRUE(main);
    EXPECT_EQ(Main::INS, main.get());
    EXPECT_TRUE(main->mainMenu());
    EXPECT_EQ(main->mainMenu()->parent(), main.get());
    EXPECT_EQ(root->preloaderActive, 0);
}

TEST_F(StartupFixture, PercentageRunsFromZeroToOneHundred) {
    start();
    ticks(1);
    ASSERT_TRUE(root->bar_content());
    EXPECT_EQ(root->bar_content()->currentFrame(), 2) << "waiting look before consent";
    ticks(1);
    EXPECT_EQ(root->bar_content()->currentFrame(), 2) << "the settings request is on its way";
    ticks(1);
    EXPECT_EQ(root->bar_content()->currentFrame(), 1) << "bar look after consent";
    // The percentage is cut down, not rounded: on tick 3 the count is 1 of 150, or 0.67, shown as
    // 0%. After 148 more ticks it is 149 of 150, or 99.3, shown as 99%, and the next tick fills
    // the bar.
    EXPECT_EQ(percentText(*root)->text(), "0%");
    ticks(148);
    EXPECT_EQ(percentText(*root)->text(), "99%");
    ticks(1);
    EXPECT_EQ(percentText(*root)->text(), "100%");
    // These ticks end at 162, before the check on tick 182, so the bar is still there to be read.
    ticks(10);
    EXPECT_EQ(percentText(*root)->text(), "100%") << "the bar stops counting when full";
}

TEST_F(StartupFixture, BackgroundHoldsTheRootClipUntilActive) {
    start();
    ticks(150);
    runtime.queueDeactivate();
    // This goes on to tick 350, far beyond the 182 at which the clip would otherwise leave, so
    // only the background state can be holding it.
    ticks(200);
    EXPECT_EQ(root->currentFrame(), 1);
    EXPECT_TRUE(root->leaveui->backgroundMode);
    runtime.queueActivate();
    // The next 1000 ms check lets it through.
    std::uint64_t before = runtime.tickCount();
    // The limit of 40 is above the 30 ticks allowed, so a slightly late exit is reported as a
    // number and not as a time-out. The result is an absolute tick count, hence the subtraction.
    std::uint64_t left = tickUntilFrame2(40);
    ASSERT_NE(left, 0u);
    EXPECT_LE(left - before, 30u);
}

TEST_F(StartupFixture, BootGateFlagsBeforeAndAfterSettlement) {
    services->settings.classic = true;  // the consent defaults that allow personalised adverts
    start();
    ticks(2);
    // One tick before settlement the gate is still closed, though isIBA() already answers true;
    // callers need isInit() to know that the answers are final.
    EXPECT_FALSE(BootUp::instance().isInit());
    EXPECT_TRUE(BootUp::instance().isIBA());
    ticks(1);
    EXPECT_TRUE(BootUp::instance().isInit());
    EXPECT_TRUE(BootUp::instance().isIBA());
    EXPECT_FALSE(BootUp::instance().isCoppa());
    EXPECT_EQ(BootUp::instance().getContentRating(), "");
}

TEST_F(StartupFixture, IsInitStillFalseWhileConsentAcquireIsDispatched) {
    start();
    ticks(1);
    // initDuring starts as true so that the test fails if the handler never runs. The event goes
    // out before the flag is set, so a listener to CONSENT_ACQUIRE must not wait for isInit() to
    // be true.
    bool seen = false, initDuring = true;
    // The listener is added after tick 1 because the event comes with settlement on tick 3, within
    // the two ticks that follow.
    BootUp::instance().addEventListener(BootUp::CONSENT_ACQUIRE, rt::ListenerKey::named(this, "probe"),
                                        [&](rt::Event&) {
                                            seen = true;
                                            initDuring = BootUp::instance().isInit();
                                        });
    ticks(2);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(initDuring);
}

TEST_F(StartupFixture, LimitedAdTrackingForcesIbaOff) {
    // Replaces the unsupported source from the fixture, and must do so before start(), since the
    // identifier is asked for in the first ticks.
    services->advertisingId = std::make_unique<platform::SimulatedAdvertisingId>("abc", true, 1);
    start();
    ticks(5);
    EXPECT_EQ(indexOf("force int_iba to 0 values because trackingEnable is false in BootUp") >= 0, true);
    EXPECT_FALSE(BootUp::instance().isIBA());
    // std::get throws if the value is not held as a 32-bit integer, so this checks the stored type
    // as well as the 0. The identifier itself is kept although tracking is limited.
    EXPECT_EQ(std::get<std::int32_t>(PrivacyPolicy::INS().getGlobalValue("int_iba")), 0);
    EXPECT_EQ(BootUp::instance().advertiserId(), std::optional<std::string>("abc"));
}

TEST_F(StartupFixture, IbaWithoutValueAtSettlementIsFalse) {
    start();
    ticks(3);
    // Consent has already settled on tick 3. Emptying the value and calling the handler directly
    // settles it a second time, now with nothing to read for int_iba.
    PrivacyPolicy::INS().setGlobalValue("int_iba", GlobalValue{});
    BootUp::instance().hndFormsClosed();
    EXPECT_FALSE(BootUp::instance().isIBA());
}

TEST_F(StartupFixture, PromotionClickOnFrameOneSetsFlagsOnly) {
    start();
    // Tick 3 is well before the change to frame 2, so Main does not exist yet and the click can
    // only be remembered in the root clip's flags.
    ticks(3);
    rt::Event click(Tavimo::BANNER_CLICKED);
    Tavimo::DISPACHER().dispatchEvent(click);
    EXPECT_TRUE(root->TavimoOutClick);
    EXPECT_TRUE(root->tavimoInterstitial);
    EXPECT_GE(indexOf(" +[EVENT]:bannerClicked"), 0);
}

TEST_F(StartupFixture, MoreGamesLinkWithoutEventOpensTheList) {
    start();
    ASSERT_NE(tickUntilFrame2(), 0u);
    Main::INS->moreGamesLink();
    EXPECT_GE(indexOf("More Games LINK [object AppRoot]"), 0);
    EXPECT_GE(indexOf("btnLinkHandler called"), 0);
}

TEST_F(StartupFixture, PlayLeadsFromTheMenuToTheGame) {
    start();
    ASSERT_NE(tickUntilFrame2(), 0u);
    ticks(1);
    ASSERT_TRUE(Main::toGameF);
    // The change happens inside this call, with no tick needed. The menu loses its parent but Main
    // still holds it, which is why mainMenu() can be asked for its parent afterwards.
    Main::toGameF();
    EXPECT_FALSE(Main::INS->mainMenu()->parent());
    ASSERT_TRUE(Main::INS->game());
    EXPECT_EQ(Main::INS->game()->parent(), Main::INS);
}

class SoundSwitchTest : public StartupFixture {
protected:
    void SetUp() override {
        // The base runs first to set up the services and log; the sink only has to be attached
        // before start() leads to the first track.
        StartupFixture::SetUp();
        runtime.setAudioSink(&audio);
    }
    void TearDown() override {
        // The base removes the root clip while the sink is still attached. Detaching afterwards is
        // needed because audio belongs to the derived class and is destroyed before the runtime in
        // the base.
        StartupFixture::TearDown();
        runtime.setAudioSink(nullptr);
    }
    // Channels of the background track in the order they started, stopped ones included. A restart
    // takes a new channel, so the size is the number of starts.
    [[nodiscard]] std::vector<std::uint64_t> musicChannels() const {
        std::vector<std::uint64_t> out;
        for (auto& p : audio.plays())
            if (p.asset == "Sfx_bgMusic") out.push_back(p.channel);
        return out;
    }
    rt::RecordingAudioSink audio;
};

// Interruptions switch the real sound manager's music: off stops every sound, on comes back only
// when the player had the music on.
TEST_F(SoundSwitchTest, ActivateSoundReachesTheSoundManager) {
    start();
    ticks(2);
    root->activateSound(false);  // frame 1: no sound manager yet, nothing happens
    ASSERT_NE(tickUntilFrame2(), 0u);
    ASSERT_TRUE(SoundManager::INS);
    ASSERT_EQ(musicChannels().size(), 1u);
    // A second sound besides the music, to show that switching off stops effects too.
    SoundManager::INS->sfx(2);
    const auto fanfare = audio.plays().back().channel;
    root->activateSound(false);
    EXPECT_FALSE(SoundManager::INS->musEnabled());
    EXPECT_FALSE(audio.isPlaying(musicChannels()[0]));
    EXPECT_FALSE(audio.isPlaying(fanfare));
    root->activateSound(true);
    EXPECT_TRUE(SoundManager::INS->musEnabled());
    ASSERT_EQ(musicChannels().size(), 2u);
    EXPECT_TRUE(audio.isPlaying(musicChannels()[1]));
    // Music the player switched off stays off after an interruption.
    SoundManager::INS->setMusEnabled(false);
    // The player's own choice has to outlast this pair of calls. If switching back on ignored it,
    // a third music channel would appear.
    root->activateSound(false);
    root->activateSound(true);
    EXPECT_FALSE(SoundManager::INS->musEnabled());
    EXPECT_EQ(musicChannels().size(), 2u);
}

TEST(ScreenSizerTest, MapsDesignAndStagePoints) {
    // The runtime is declared first so that it exists before the view and the sizer and outlives
    // both.
    rt::Runtime runtime;
    auto view = std::make_shared<rt::Sprite>();
    ScreenSizer sizer(*view);
    EXPECT_EQ(ScreenSizer::INS, &sizer);
    EXPECT_DOUBLE_EQ(view->scaleX(), 1.6);
    EXPECT_DOUBLE_EQ(view->scaleY(), 1.6);
    // Both mappings use the one factor of 1.6: 100 * 1.6 = 160 and 50 * 1.6 = 80, and back again
    // 640 / 1.6 = 400 and 384 / 1.6 = 240.
    auto stagePoint = sizer.toStage({100, 50});
    EXPECT_DOUBLE_EQ(stagePoint.x, 160);
    EXPECT_DOUBLE_EQ(stagePoint.y, 80);
    auto designPoint = sizer.toDesign({640, 384});
    EXPECT_DOUBLE_EQ(designPoint.x, 400);
    EXPECT_DOUBLE_EQ(designPoint.y, 240);
    EXPECT_EQ(sizer.width(), 800);
    EXPECT_EQ(sizer.height(), 480);
    EXPECT_EQ(sizer.xOffsetWin(), 0);
}

TEST(PlatformProbeTest, NamesThePlatformAndItsKind) {
    struct Case {
        const char* runtimeVersion;
        bool mobile;
        const char* line;
    } cases[] = {{"LNX 1,0,0,0", false, "[Platform]   INSTALLED, DESKTOP, LNX"},
                 {"WIN 32,0,0,1", false, "[Platform]   INSTALLED, DESKTOP, WIN"},
                 {"AND 33,1,0,0", true, "[Platform]   INSTALLED, MOBILE, AND"}};
    for (const auto& c : cases) {
        auto services = platform::makeFakeServices();
        // The version text has to be in place before the probe is built, because the probe reads
        // it and logs its line while being constructed. The part before the space names the
        // platform, and AND is the one here that counts as mobile.
        platform::fakeDevice(*services).runtimeVersionText = c.runtimeVersion;
        platform::ScopedServices scope(*services);
        rt::Runtime runtime;
        std::vector<std::string> lines;
        int sink = rt::addLogSink([&](std::string_view l) { lines.emplace_back(l); });
        Platform probe;
        // Removed straight after construction, so exactly one line is expected and the sink's
        // reference to lines does not outlive the vector.
        rt::removeLogSink(sink);
        EXPECT_EQ(probe.mobile(), c.mobile) << c.runtimeVersion;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.line);
    }
}

TEST_F(StartupFixture, SlowConsentServerSettlesWithTheDefaultsAfter150Ticks) {
    // Requests without a scripted answer now stay open instead of failing on the next tick, so
    // only the controller's own time-out can end the wait: tick 152 is still unsettled, tick 153
    // settles.
    platform::fakeHttp(*services).holdUnscripted(true);
    start();
    ticks(2);  // tick 2 starts the controller and its time-out
    ticks(150);
    EXPECT_FALSE(BootUp::instance().isInit());
    ticks(1);
    EXPECT_TRUE(BootUp::instance().isInit()) << "the 151st tick applies the offline defaults";
    EXPECT_GE(indexOf("[PrivacyPolicy] loadDefaultGlobVar()"), 0);
}

TEST_F(StartupFixture, ReturningUserSettlesOnTheTickAfterTheIdentifier) {
    auto& store = platform::fakeStore(*services);
    // Both entries must be stored before start(), because the controller reads them on tick 2.
    // With the settings and an earlier agreement at hand it settles in that same tick, one earlier
    // than a first run, without asking the server.
    store.set("tavEU", "defaultSettingsData", "btnMainConsent.scaleX:'1', onStart:' int_coppa=0;'");
    store.set("tavEU", "level", nlohmann::json::array({{"int_agree", 1}, {"int_iba", 1}, {"int_btn_consent", 1}}));
    start();
    ticks(2);
    EXPECT_TRUE(BootUp::instance().isInit());
    EXPECT_GE(indexOf("[ccccccccccccccccccccc LOADPOPUPSETTINGS]:"), 0);
    for (const auto& url : platform::fakeHttp(*services).urls())
        EXPECT_EQ(url.find("application_id"), std::string::npos) << "no settings request: " << url;
    EXPECT_EQ(root->bar_content()->currentFrame(), 1);
}

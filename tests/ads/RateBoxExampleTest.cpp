/*
 * Checks the rating dialog wrapper against a simulated rater, first alone and then through the
 * main menu. A test sets the rater's options, constructs a box, and reads from the rater which
 * texts, rules and calls reached it. The user's answer comes back the other way: polling the rater
 * delivers the scripted choice, and the box reports it as a log line. The last two tests run the
 * whole start-up instead, with launches and events fed to the rater beforehand or left out.
 */
#include "ads/RateBoxExample.h"

#include <gtest/gtest.h>

#include "app/StartupFixture.h"
#include "localization/LocalizationGAMETITLE.h"
#include "platform/FakeServices.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

// Reaches the dictionaries of a string set, as the text-service tests do.
struct LocalizationTestAccess {
    static void parse(LocalizationDictionary& d, std::string_view text) { d.parseAndFillDic(text); }
    static void parseReserve(LocalizationDictionary& d, std::string_view text) { d.reserveDictionary(text); }
};

namespace {

// Holds fake services and a runtime but no app, so each test constructs its own box, after it has
// set up the rater.
class RateBoxTest : public ::testing::Test {
protected:
    RateBoxTest() {
        services->settings.parentalGate = false;
        sink = rt::addLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    // The sink writes into `lines` through `this`. Removing it in the destructor body comes before
    // the members are destroyed.
    ~RateBoxTest() override { rt::removeLogSink(sink); }

    [[nodiscard]] bool logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    platform::SimulatedAppRater& rater() { return platform::fakeAppRater(*services); }

    std::unique_ptr<platform::Services> services = platform::makeFakeServices();
    platform::ScopedServices scope{*services};
    rt::Runtime runtime;
    std::vector<std::string> lines;
    int sink = 0;
};

// The object itself can still be constructed and queried: it answers false, but does not register
// itself as the instance.
TEST_F(RateBoxTest, UnsupportedRaterLeavesNoInstance) {
    services->appRater = std::make_unique<platform::UnsupportedAppRater>();
    RateBoxExample box;
    EXPECT_TRUE(logged("[RateBox] RateBox is not supported on this platform (not android or ios!)"));
    EXPECT_EQ(RateBoxExample::ins(), nullptr);
    EXPECT_FALSE(box.areRatingConditionsMet());
}

TEST_F(RateBoxTest, WithoutTheStringSetTheDefaultsStandUnchanged) {
    // A string set left over from elsewhere would replace the texts, so its absence is a
    // precondition of this test.
    ASSERT_EQ(LocalizationGAMETITLE::instance(), nullptr);
    RateBoxExample box(std::nullopt, "rate us", "msg", "rate now");
    // The lower-case r survives: the first letter is raised for texts from the string set, not for
    // texts passed in.
    EXPECT_EQ(box.Title, "rate us");
    EXPECT_EQ(box.Message, "msg");
    EXPECT_EQ(box.LabelRate, "rate now");
    EXPECT_EQ(box.AskMeLater, "Not Now");
    EXPECT_EQ(box.NeverAskAgain, "Don't ask again");
    EXPECT_EQ(rater().texts().rateLabel, "rate now");
    EXPECT_EQ(RateBoxExample::ins(), &box);
}

TEST_F(RateBoxTest, LabelsComeFromTheStringSetWithAnUpperCaseFirstLetter) {
    LocalizationGAMETITLE loc;
    // The second text starts with a two-byte letter: C3 A9 is é and C3 89 is É. Raising the first
    // letter therefore has to work on the whole character, not on one byte.
    const std::string texts =
        "IDS_TR_RATE_US=bewerte uns\r\n"
        "IDS_TR_RATE_AND_COMMENT=\xC3\xA9valuez ce jeu, merci\r\n"
        "IDS_TR_RATE_NOW=\r\n"
        "IDS_TR_NOT_NOW=Später\r\n";
    // Both dictionaries get the same texts, so the reserve cannot fill in the empty "rate now"
    // entry or the missing "never ask" key.
    LocalizationTestAccess::parse(loc, texts);
    LocalizationTestAccess::parseReserve(loc, texts);
    RateBoxExample box;
    EXPECT_EQ(box.Title, "Bewerte uns");
    EXPECT_EQ(box.Message, "\xC3\x89valuez ce jeu, merci");
    EXPECT_EQ(box.LabelRate, "Rate Now") << "an empty text gives the default";
    EXPECT_EQ(box.AskMeLater, "Später");
    EXPECT_EQ(box.NeverAskAgain, "Don't ask again") << "a missing key gives the default";
    // The rater must hold the final texts, after defaults and capitals were applied, not the raw
    // entries.
    const auto& given = rater().texts();
    EXPECT_EQ(given.title, box.Title);
    EXPECT_EQ(given.message, box.Message);
    EXPECT_EQ(given.laterLabel, box.AskMeLater);
    EXPECT_EQ(given.neverLabel, box.NeverAskAgain);
}

struct StoreCase {
    platform::InstallingStore store;
    platform::RaterImplementation implementation;
};

class StoreRule : public RateBoxTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreRule, PicksTheImplementation) {
    rater().setOptions({GetParam().store, false, std::nullopt});
    // An empty id is passed on purpose, unlike the default: it must reach the rater as an empty
    // string.
    RateBoxExample box("");
    EXPECT_EQ(rater().implementation(), GetParam().implementation);
    EXPECT_EQ(rater().applicationId(), "");
}

// An unknown store shares the iOS row; both Amazon and Google Play give the Android one.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreRule,
    ::testing::Values(StoreCase{platform::InstallingStore::Amazon, platform::RaterImplementation::Android},
                      StoreCase{platform::InstallingStore::GooglePlay, platform::RaterImplementation::Android},
                      StoreCase{platform::InstallingStore::AppStore, platform::RaterImplementation::Ios},
                      StoreCase{platform::InstallingStore::Unknown, platform::RaterImplementation::Ios}));

TEST_F(RateBoxTest, RulesLaunchesAndTheDialog) {
    // The third option is the answer the simulated user gives once the dialog is shown.
    rater().setOptions({platform::InstallingStore::GooglePlay, false, platform::RaterEvent::RateChosen});
    RateBoxExample box;
    EXPECT_FALSE(rater().autoPrompt());
    const auto& rules = rater().rules();
    EXPECT_EQ(rules.launchesUntilPrompt, 2);
    EXPECT_EQ(rules.significantEventsUntilPrompt, 1);
    // The conditions are met further down without a day passing, so -1 does not hold the prompt
    // back.
    EXPECT_EQ(rules.daysUntilPrompt, -1);
    EXPECT_EQ(rules.daysBeforeReminding, 1);
    // Every activation of the app counts as a launch.
    for (int i = 0; i < 2; ++i) {
        runtime.queueActivate();
        runtime.tick();
    }
    EXPECT_EQ(rater().launches(), 2);
    // Two launches satisfy one rule, but the event count is still 0 and the rules ask for 1. The
    // single increment below tips the answer to true.
    EXPECT_FALSE(box.areRatingConditionsMet());
    box.incrementEventCounter();
    EXPECT_TRUE(logged("[RateBox] incremented event count."));
    EXPECT_TRUE(box.areRatingConditionsMet());
    box.showRatingDialog();
    EXPECT_TRUE(logged("[RateBox] Showing dialog..."));
    EXPECT_EQ(rater().dialogsShown(), 1);
    // The dialog's progress arrives through polls; three are enough for both the showing and the
    // rated message.
    for (int i = 0; i < 3; ++i) rater().poll();
    EXPECT_TRUE(logged("[RateBox] Prompt is showing"));
    EXPECT_TRUE(logged("[RateBox] User did rate!"));
    // Stays false although the rating was just logged, so callers cannot use it to learn of the
    // choice made here.
    EXPECT_FALSE(box.didRateCurrentVersion());
    EXPECT_FALSE(box.areRatingConditionsMet()) << "the extension's answer after rating";
    box.resetRateBox();
    EXPECT_TRUE(logged("[RateBox] Reset."));
    EXPECT_EQ(rater().launches(), 0);
    // Opens the store page directly, with no launches left after the reset, so it does not depend
    // on the prompt rules.
    box.ratingToStore();
    EXPECT_EQ(rater().ratingPagesOpened(), 1);
    box.setAutoPrompt();
    EXPECT_TRUE(rater().autoPrompt());
}

TEST_F(RateBoxTest, InAppReviewIsPreferred) {
    // The same store as in the dialog test; the second option, now true, turns the request into an
    // in-app review.
    rater().setOptions({platform::InstallingStore::GooglePlay, true, std::nullopt});
    RateBoxExample box;
    box.showRatingDialog();
    EXPECT_EQ(rater().inAppReviewsRequested(), 1);
    EXPECT_EQ(rater().dialogsShown(), 0);
}

TEST_F(RateBoxTest, ChoicesAreLogged) {
    // Each round has a fresh box, built after its choice was set. `lines` is not cleared between
    // rounds, so both messages can be checked at the end.
    for (auto choice : {platform::RaterEvent::LaterChosen, platform::RaterEvent::NeverChosen}) {
        rater().setOptions({platform::InstallingStore::GooglePlay, false, choice});
        RateBoxExample box;
        box.showRatingDialog();
        for (int i = 0; i < 3; ++i) rater().poll();
    }
    EXPECT_TRUE(logged("[RateBox] user declined to rate."));
    EXPECT_TRUE(logged("[RateBox] user will never rate!"));
}

// The main menu offers the dialog once per run, when the extension's rules are met.
TEST_F(StartupFixture, MenuOffersTheRatingDialogWhenItsRulesAreMet) {
    services->settings.parentalGate = false;
    auto& rater = platform::fakeAppRater(*services);
    // Two launches and one event are exactly what the rules ask for, and they must be in place
    // before the menu appears.
    rater.reportLaunch();
    rater.reportLaunch();
    rater.reportSignificantEvent();
    start();
    ASSERT_GT(tickUntilFrame2(), 0u);
    ASSERT_TRUE(root->rateBox);
    EXPECT_EQ(root->countPlay, 1);
    const long here = indexOf("mainMenu here");
    ASSERT_GE(here, 0);
    // The order of the two lines shows that the dialog is decided before the menu adds its own
    // event: one reported above plus one from the menu gives the 2 checked below.
    EXPECT_EQ(lines.at(here + 1), "[RateBox] Showing dialog...");
    EXPECT_EQ(lines.at(here + 2), "[RateBox] incremented event count.");
    EXPECT_EQ(rater.dialogsShown(), 1);
    EXPECT_EQ(rater.significantEvents(), 2);
}

// Nothing is reported beforehand, so the rules fail; the menu still counts its event, which lets
// later visits come closer to the prompt.
TEST_F(StartupFixture, MenuCountsTheEventWithoutTheDialogWhenRulesAreNotMet) {
    start();
    ASSERT_GT(tickUntilFrame2(), 0u);
    EXPECT_EQ(indexOf("mainMenu here"), -1);
    EXPECT_GE(indexOf("[RateBox] incremented event count."), 0);
    EXPECT_EQ(platform::fakeAppRater(*services).dialogsShown(), 0);
    EXPECT_EQ(root->countPlay, 1);
}

}  // namespace

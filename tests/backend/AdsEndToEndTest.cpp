// The program headless with the simulated ad network, as a player would meet it: Play on the
// menu, the loading cover, the network's test card, its close button, the game. The screenshots
// of the cover and the card are kept for people to look at when PURRWICK_TEST_SHOTS names a folder.
#include <gtest/gtest.h>

#include <regex>

#include <cairo.h>

#include <algorithm>
#include <filesystem>

#include "support/Process.h"
#include "support/Screenshots.h"

namespace {

using testproc::count;
using testproc::lines;

long countContaining(const std::vector<std::string>& ls, const std::string& part) {
    return std::count_if(ls.begin(), ls.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The colour of one pixel of a PNG, 0xRRGGBB; -1 when the file does not read.
long pixel(const std::string& path, int x, int y) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    long out = -1;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && x < cairo_image_surface_get_width(s) &&
        y < cairo_image_surface_get_height(s)) {
        const auto* row =
            cairo_image_surface_get_data(s) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
        out = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }
    cairo_surface_destroy(s);
    return out;
}

struct AdsEndToEnd : ::testing::Test {
    testproc::TempDir dir;
    std::string log = dir.file("run.log");

    testproc::Outcome run(const std::string& script, std::vector<std::string> more) {
        testproc::writeFile(dir.file("script.txt"), script);
        std::vector<std::string> args{"--headless", "--offline", "--data-dir", dir.file("data"),      "--seed", "3",
                                      "--log",      log,         "--script",   dir.file("script.txt")};
        args.insert(args.end(), more.begin(), more.end());
        return testproc::run(args);
    }
    static std::string shots() { return testsupport::shotFolder().string(); }

    // Script steps: the menu is up and Play is pressed; a screenshot; a dump of the tree; the
    // ad's close button, the cover's fade and a last dump before the end.
    static std::string pressPlay() { return "wait-log \"APP_ID:\" 2000\nwait-log \"[Platform]\" 2000\ntap plyBtn\n"; }
    static std::string screenshot(const std::string& file) { return "screenshot " + file + "\n"; }
    static std::string dump(const std::string& file) { return "dump " + file + "\n"; }
    static std::string closeAdAndDump(const std::string& file) {
        return "tap closeBtn\nwait 90\n" + dump(file) + "quit\n";
    }

    // The lines of the run's log, or of a dump it wrote.
    [[nodiscard]] std::vector<std::string> logLines() const { return lines(testproc::readFile(log)); }
    static std::vector<std::string> dumped(const std::string& file) { return lines(testproc::readFile(file)); }

    // After the ad: neither the card nor the loading view is left on the display list.
    static void expectAdGone(const std::vector<std::string>& tree) {
        EXPECT_EQ(countContaining(tree, "testAdCard"), 0);
        EXPECT_EQ(countContaining(tree, "loadingMessageAd"), 0);
    }
};

TEST_F(AdsEndToEnd, PlayShowsTheCoverAndATestAdAndClosingItStartsTheGameOnce) {
    const std::string cover = shots() + "/ads-cover.png", card = shots() + "/ads-test-card.png";
    const std::string cardTree = dir.file("card.txt"), after = dir.file("after.txt");
    auto o =
        run(pressPlay() + "wait 45\n" + screenshot(cover) + "wait-log \"[AdMob] Interstitial Opened\" 200\nwait 2\n" +
                screenshot(card) + dump(cardTree) + "wait 150\n" + closeAdAndDump(after),
            {"--ads", "simulated", "--set", "classic=1"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const auto logged = logLines();
    EXPECT_EQ(count(logged, "[AdMob] Init AdMob..."), 1);
    EXPECT_EQ(count(logged, "[AdMob] Interstitial Opened"), 1);
    EXPECT_EQ(count(logged, "[AdMob] Interstitial Closed."), 1);
    EXPECT_EQ(count(logged, "[AdMob] closeMcLoading called"), 1);

    const auto shown = dumped(cardTree);
    EXPECT_EQ(countContaining(shown, "TestAdCardMc \"testAdCard\" frame=1/3 visible=1"), 1);
    EXPECT_EQ(countContaining(shown, "TestAdCloseBtnMc \"closeBtn\""), 1);
    EXPECT_EQ(countContaining(shown, "Game \"\""), 0) << "the game waits for the ad";

    const auto game = dumped(after);
    EXPECT_EQ(countContaining(game, "Game \"\""), 1) << "started once";
    expectAdGone(game);
    EXPECT_EQ(countContaining(game, "transitionRec"), 0);

    EXPECT_EQ(pixel(card, 40, 40), 0x2E2340) << "the card covers the window";
    EXPECT_EQ(pixel(card, 1216, 64), 0xFFFFFF) << "its round close button";
    EXPECT_NE(pixel(cover, 640, 20), pixel(card, 640, 20)) << "the cover is not the card";
}

TEST_F(AdsEndToEnd, TheThirdLevelSelectOccasionShowsTheAdAgain) {
    const std::string card = shots() + "/ads-level-select-card.png";
    const std::string cardTree = dir.file("card.txt"), after = dir.file("after.txt");
    // Play's ad, then on level select a press on the locked level 2 (occasion 2) and on level 1
    // (occasion 3): the loading view comes with the network's ad.
    auto o = run(pressPlay() +
                     "wait-log \"[AdMob] Interstitial Opened\" 200\nwait 2\n"
                     "tap closeBtn\n"
                     "wait 90\n"  // the black rectangle fades out two seconds after the close
                     "tap b2\n"
                     "wait 5\n"
                     "tap b1\n"
                     "wait-log \"launch admob in state loading\" 300\n"
                     "wait-log \"[AdMob] Interstitial Opened\" 200\n"
                     "wait 2\n" +
                     screenshot(card) + dump(cardTree) + closeAdAndDump(after),
                 {"--ads", "simulated", "--set", "classic=1"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const auto logged = logLines();
    EXPECT_EQ(count(logged, "[AdMob] Interstitial Opened"), 2);
    EXPECT_EQ(count(logged, "[AdMob] Interstitial Closed."), 2);
    EXPECT_EQ(count(logged, "admob counter : 3"), 1);
    EXPECT_EQ(count(logged, "closed ad"), 1);
    EXPECT_EQ(countContaining(dumped(cardTree), "TestAdCardMc \"testAdCard\" frame=1/3 visible=1"), 1);
    expectAdGone(dumped(after));
    EXPECT_EQ(pixel(card, 40, 40), 0x2E2340);
}

TEST_F(AdsEndToEnd, WithoutFillTheGameStartsWhenTheCoverEnds) {
    const std::string after = dir.file("after.txt");
    auto o = run(pressPlay() + "wait 100\n" + dump(after) + "quit\n",
                 {"--ads", "simulated", "--set", "simulatedAdFill=0", "--set", "simulatedAdError=2"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const auto logged = logLines();
    // The failed preload is tried again while the menu and the cover wait.
    EXPECT_GE(count(logged, "[AdMob] ERROR receiving Interstitial Ad, error code: '2'"), 2);
    EXPECT_EQ(count(logged, "[AdMob] preload failed, retrying in 5000 ms"), 1);
    EXPECT_EQ(count(logged, "[AdMob] Interstitial Opened"), 0);
    EXPECT_EQ(countContaining(dumped(after), "Game \"\""), 1);
}

// Every start counts as a launch for the rating prompt, also for a player who never switches away.
TEST_F(AdsEndToEnd, EveryStartCountsAsALaunch) {
    for (int start = 0; start < 3; ++start) ASSERT_EQ(run("wait 20\nquit\n", {"--ads", "simulated"}).exitCode, 0);
    std::string stored;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.file("data")))
        if (e.path().filename() == "simulatedAppRater.json") stored = testproc::readFile(e.path().string());
    EXPECT_TRUE(std::regex_search(stored, std::regex(R"("launches"\s*:\s*3\b)"))) << stored;
}

TEST_F(AdsEndToEnd, DesktopDefaultHasNoAdsAndPlayGoesStraightOn) {
    const std::string after = dir.file("after.txt");
    auto o = run(pressPlay() + "wait 2\n" + dump(after) + "quit\n", {});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const auto logged = logLines();
    EXPECT_EQ(count(logged, "[AdMob] AdMob is not supported on this platform."), 1);
    EXPECT_EQ(countContaining(logged, "[RateBox]"), 0);
    EXPECT_EQ(countContaining(dumped(after), "Game \"\""), 1);
}

}  // namespace

// The real program, headless, against the devserver: the client authorises once after consent,
// and without a server it logs its failures and the run goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/DevServer.h"

namespace {
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct HeadlessRun {
    std::filesystem::path dir;
    HeadlessRun() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/purrwick-promo-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir = pattern;
    }
    ~HeadlessRun() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // Runs the program until its script ends with quit; the exit code.
    int go(const std::string& consentUrl, const std::string& promoUrl, const std::string& script,
           const std::string& more = "") {
        const auto scriptFile = dir / "run.txt";
        std::ofstream(scriptFile) << script;
        const std::string cmd = std::string(PURRWICK_BINARY) + " --headless --ticks 20000 --data-dir " +
                                (dir / "data").string() + " --log " + (dir / "log.txt").string() + " --consent-url " +
                                consentUrl + " --promo-url " + promoUrl + " --script " + scriptFile.string() + " " +
                                more + " > " + (dir / "out.txt").string() + " 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    [[nodiscard]] std::string log() const { return readAll((dir / "log.txt").string()); }
    [[nodiscard]] std::string file(const std::string& name) const { return (dir / name).string(); }
};
}  // namespace

TEST(PromoEndToEnd, AuthorisesOnceAfterConsentThenRegistered) {
    testsupport::DevServer server({"--scenario", "returning"});
    HeadlessRun run;
    ASSERT_EQ(
        run.go(server.consentUrl(), server.promoUrl(), "wait-log [Tavimo] Registered Device 3000\nwait 300\nquit\n"), 0)
        << run.log();
    auto auth = server.requests("getAuth/index");
    ASSERT_EQ(auth.size(), 1u) << run.log();
    EXPECT_EQ(auth[0].param("install"), "true");
    EXPECT_NE(auth[0].param("age"), "-1");  // interest-based adverts allowed
    EXPECT_EQ(auth[0].param("installed_games"), "null");
    // Any consent request came first.
    for (const auto& r : server.requests()) {
        if (r.route == "consent.php") {
            EXPECT_LT(r.seq, auth[0].seq);
        }
    }

    server.clearRequests();
    ASSERT_EQ(run.go(server.consentUrl(), server.promoUrl(), "wait-log +++INIT 3000\nwait 300\nquit\n"), 0);
    auth = server.requests("getAuth/index");
    ASSERT_EQ(auth.size(), 1u);
    EXPECT_EQ(auth[0].param("install"), "false");
}

TEST(PromoEndToEnd, WithTheServerStoppedTheRunLogsFailuresAndGoesOn) {
    int port = 0;
    {
        testsupport::DevServer gone;
        port = gone.port();
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    HeadlessRun run;
    ASSERT_EQ(run.go(base + "consent/", base + "promo/", "wait-log +++INIT 3000\nwait 400\nquit\n"), 0) << run.log();
    const std::string log = run.log();
    EXPECT_NE(log.find("[Tavimo] \t\t+++INIT [v3.7]"), std::string::npos) << log;
    // The auth request failed and was logged; the main menu came all the same.
    std::size_t failures = 0;
    for (std::size_t at = log.find("[Tavimo] "); at != std::string::npos; at = log.find("[Tavimo] ", at + 1))
        ++failures;
    EXPECT_GE(failures, 3u) << log;
}

// The fourth level start comes with the loading view's second ad occasion: the house
// interstitial of the auth reply. Closing it lets the loading view go on to the level.
TEST(PromoEndToEnd, TheLoadingViewsSecondOccasionShowsTheHouseInterstitial) {
    testsupport::DevServer server({"--scenario", "returning"});
    HeadlessRun run;
    const std::string up = run.file("up.txt"), closed = run.file("closed.txt"), after = run.file("after.txt");
    const std::string nextLevel = "wait 150\ntap nxBtn\n";
    const std::string script =
        "wait-log APP_ID: 2000\nwait-log [Platform] 2000\nwait 30\ntap plyBtn\n"
        "wait-log \"[AdMob] Interstitial Opened\" 300\nwait 2\ntap closeBtn\nwait 90\n"
        // Two presses make the third occasion: the loading view with the network's ad.
        "tap b2\nwait 5\ntap b1\nwait-log \"[AdMob] Interstitial Opened\" 300\nwait 2\ntap closeBtn\n" +
        nextLevel + "wait-log [SAVE]:2 200\n" + nextLevel + "wait-log [SAVE]:3 200\n" + nextLevel +
        "wait-log showInterstitialAds 300\nwait 45\ndump " + up + "\ntap _closeMc\nwait 60\ndump " + closed +
        "\nwait 200\ntap ldMc.plyBtn\nwait 40\ndump " + after + "\nquit\n";
    ASSERT_EQ(run.go(server.consentUrl(), server.promoUrl(), script, "--ads simulated --set TEST_FAST_WIN=1 --set classic=1"), 0)
        << run.log();
    const std::string log = run.log();
    ASSERT_NE(log.find("showInterstitialAds"), std::string::npos) << log;
    EXPECT_NE(log.find(" +[EVENT]:interstitialDisplayed"), std::string::npos);
    EXPECT_NE(log.find(" +[EVENT]:interstitialDismissed"), std::string::npos);
    EXPECT_EQ(server.requests("sendData/interstitialImpression").size(), 1u);
    const std::string shown = readAll(up), gone = readAll(closed), play = readAll(after);
    EXPECT_NE(shown.find("Sprite \"_closeMc\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("Bitmap \"_screenShot\""), std::string::npos);
    EXPECT_EQ(gone.find("_closeMc"), std::string::npos) << gone;
    EXPECT_EQ(gone.find("_screenShot"), std::string::npos);
    // Play on the loading view, and level four is on: the loading view has gone.
    EXPECT_NE(play.find("OsvLoading:OsvLoadingLevel \"\" frame=1/3 visible=0"), std::string::npos) << play;
}

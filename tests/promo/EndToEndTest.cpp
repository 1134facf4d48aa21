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
    int go(const std::string& consentUrl, const std::string& promoUrl, const std::string& script) {
        const auto scriptFile = dir / "run.txt";
        std::ofstream(scriptFile) << script;
        const std::string cmd = std::string(PURRWICK_BINARY) + " --headless --ticks 20000 --data-dir " +
                                (dir / "data").string() + " --log " + (dir / "log.txt").string() + " --consent-url " +
                                consentUrl + " --promo-url " + promoUrl + " --script " + scriptFile.string() + " > " +
                                (dir / "out.txt").string() + " 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    [[nodiscard]] std::string log() const { return readAll((dir / "log.txt").string()); }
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
    for (const auto& r : server.requests())
        if (r.route == "consent.php") EXPECT_LT(r.seq, auth[0].seq);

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

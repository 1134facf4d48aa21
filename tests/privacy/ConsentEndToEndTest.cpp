// The built program, headless, against the local consent server: a bot answers the popups as
// a parent would, and the answers reach the server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/Process.h"

namespace {

using Dump = std::vector<std::string>;

bool has(const Dump& dump, const std::string& part) {
    return std::any_of(dump.begin(), dump.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Starting from a known line finds the first match below it, which is how callers look inside one
// popup. Gives -1 when nothing matches.
long indexOf(const Dump& dump, const std::string& part, long from = 0) {
    for (long i = from; i < static_cast<long>(dump.size()); ++i)
        if (dump[i].find(part) != std::string::npos) return i;
    return -1;
}

// Takes everything up to the last quote of the line, so quotes within the text survive: text="3 x
// 4" gives 3 x 4. The 6 is the length of the opening part. An empty text puts the last quote right
// at that point and gives an empty string.
std::string textOf(const std::string& line) {
    auto at = line.find("text=\"");
    if (at == std::string::npos) return "";
    auto end = line.rfind('"');
    return end > at + 6 ? line.substr(at + 6, end - at - 6) : "";
}

// One run of the game, stepped a tick or a few at a time; while a request is in flight the
// headless clock keeps to real time, so replies arrive on the ticks they would on a device.
class Game {
public:
    // The script name "-" makes the program take its commands from the pipe, so the test can
    // decide each step by what the last dump showed.
    Game(const testsupport::DevServer& server, const std::string& dataDir, const std::string& log)
        : proc_({"--headless", "--script", "-", "--data-dir", dataDir, "--consent-url", server.consentUrl(),
                 "--promo-url", server.promoUrl(), "--log", log, "--seed", "5"}) {}

    Dump step(int ticks = 1) {
        proc_.send("wait " + std::to_string(ticks) + "\ndump -\n");
        Dump dump;
        if (!proc_.readUntilDot(dump, 60)) ended_ = true;
        seen_.insert(seen_.end(), dump.begin(), dump.end());
        return dump;
    }
    // Steps until the dump satisfies `want`; the last dump, empty when it never did.
    Dump until(const std::function<bool(const Dump&)>& want, int maxSteps = 600, int ticks = 1) {
        for (int i = 0; i < maxSteps && !ended_; ++i) {
            Dump d = step(ticks);
            if (want(d)) return d;
        }
        return {};
    }
    void tap(const std::string& path) { proc_.send("tap " + path + "\n"); }
    int quit(std::string* err) {
        proc_.send("quit\n");
        return proc_.finish(err);
    }
    // Every dump line of the run so far.
    [[nodiscard]] const Dump& seen() const { return seen_; }

private:
    testproc::Driven proc_;
    Dump seen_;
    bool ended_ = false;
};

bool atMenu(const Dump& d) { return has(d, "MainMenu:MainMenuMc"); }

// The bot as a parent: "18+" on the age grid, the sum of the parents' task, then "Yes".
void answerAsAParent(Game& game) {
    // A failed assertion returns from this helper only, so the calling test has to ask for a fatal
    // failure before it goes on.
    ASSERT_FALSE(game.until([](const Dump& d) { return has(d, "\"agebtns20_age\""); }).empty()) << "the age gate shows";
    game.tap("agebtns20_age.b1");
    Dump task = game.until([](const Dump& d) { return has(d, "\"prtask_check\""); });
    ASSERT_FALSE(task.empty()) << "the parents' task shows";
    // Later searches start at this line, because other elements in the dump may bear the same
    // short names.
    long at = indexOf(task, "\"prtask_check\"");
    std::string sum = textOf(task[indexOf(task, "\"txt_task\"", at)]);
    int a = 0, b = 0;
    // The task reads like "3 x 4"; both numbers must be found, and the product 12 is then looked
    // for on the buttons.
    ASSERT_EQ(std::sscanf(sum.c_str(), "%d x %d", &a, &b), 2) << sum;
    std::string answer;
    for (int n = 0; n < 6 && answer.empty(); ++n) {
        long button = indexOf(task, "\"b" + std::to_string(n) + "\"", at);
        ASSERT_GE(button, 0);
        // The label is the first text field named "txt" below the button's own line. The loop ends
        // at the first button, b0 to b5, whose label equals the product.
        if (textOf(task[indexOf(task, "TextField \"txt\"", button)]) == std::to_string(a * b))
            answer = "prtask_check.b" + std::to_string(n);
    }
    ASSERT_FALSE(answer.empty()) << "one button holds " << a * b;
    game.tap(answer);
    ASSERT_FALSE(game.until([](const Dump& d) { return has(d, "\"btn_yes\""); }).empty()) << "the agreement shows";
    game.tap("btn_yes");
}

class ConsentEndToEnd : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so no saved answers pass from one
    // test to another.
    testproc::TempDir dir;
};

TEST_F(ConsentEndToEnd, FirstStartAsksSecondStartRemembers) {
    testsupport::DevServer server({"--scenario", "first-start"});
    {
        Game game(server, dir.file("data"), dir.file("log1.txt"));
        answerAsAParent(game);
        if (HasFatalFailure()) return;
        Dump menu = game.until([](const Dump& d) { return atMenu(d) && has(d, "\"btnMainConsent\""); });
        ASSERT_FALSE(menu.empty()) << "start-up goes on to the menu, with the settings button";
        EXPECT_TRUE(has(menu, "BtnConfig:BtnConfigMc"));
        // The consent button reopens the settings, which a grown-up closes again.
        game.tap("btnMainConsent");
        EXPECT_FALSE(game.until([](const Dump& d) { return has(d, "\"prtask_settings\""); }, 100).empty());
        game.tap("btn_close");
        EXPECT_FALSE(game.until([](const Dump& d) { return !has(d, "\"prtask_settings\""); }, 100).empty());
        std::string err;
        EXPECT_EQ(game.quit(&err), 0) << err;
    }
    auto consent = server.requests("consent.php");
    // Checked with an assertion since the next lines index the first two requests: the one asking
    // for settings, then the report of the answers.
    ASSERT_GE(consent.size(), 2u);
    EXPECT_EQ(consent[0].param("application_id"), "com.purrwick.nursery");
    EXPECT_EQ(consent[0].param("os"), "LNX");
    const auto& callback = consent[1];
    const std::vector<std::string> keys = {"int_callback", "str_country",        "int_iba", "int_coppa",
                                           "int_coppa_eu", "int_parental_check", "int_age", "str_content_rating",
                                           "int_agree",    "int_btn_consent"};
    // Compares the order of the keys as well as their names.
    EXPECT_EQ(callback.keys(), keys) << callback.target;
    EXPECT_EQ(callback.param("int_age"), "18");
    EXPECT_EQ(callback.param("int_iba"), "1");
    EXPECT_EQ(callback.param("int_agree"), "1");
    EXPECT_EQ(callback.param("int_parental_check"), "1");
    EXPECT_EQ(callback.param("str_country"), "DE");
    EXPECT_EQ(callback.param("str_content_rating"), "PG");
    // The program has ended by now, so a second report would already be in the list.
    EXPECT_EQ(consent.size(), 2u) << "one report";

    server.clearRequests();
    // Same data folder as the first run, so only the saved answers can make a difference. The
    // request list was emptied to hold this run's requests alone.
    Game again(server, dir.file("data"), dir.file("log2.txt"));
    EXPECT_FALSE(again.until(atMenu).empty());
    // Other requests to the same address are allowed; the application id is what marks one that
    // asks for settings.
    for (const auto& r : server.requests("consent.php"))
        EXPECT_EQ(r.param("application_id"), "") << "no settings request: " << r.target;
    // Looks through every dump of the run, as a popup could have closed before the menu came up.
    EXPECT_FALSE(has(again.seen(), "TavText") || has(again.seen(), "TavAge20Btn")) << "no popup";
    EXPECT_NE(testproc::readFile(dir.file("log2.txt")).find("[ccccccccccccccccccccc LOADPOPUPSETTINGS]:"),
              std::string::npos);
    std::string err;
    EXPECT_EQ(again.quit(&err), 0) << err;
}

// A server that takes its time (1.5 s, well within the game's time-out of 150 ticks at 30 a
// second) still gets its question shown by a plain headless run: the clock keeps to real time
// while the request is in flight, however fast it runs otherwise; wait-idle gives up at its
// limit.
TEST_F(ConsentEndToEnd, ASlowServerIsWaitedForAsInTheWindow) {
    testsupport::DevServer server({"--scenario", "first-start", "--fault", "consent.php=slow:1500"});
    testproc::writeFile(dir.file("s.txt"), "wait 400\ndump " + dir.file("dump.txt") + "\nquit\n");
    const auto common = [&](const std::string& name) {
        return std::vector<std::string>{"--headless", "--data-dir", dir.file("data-" + name), "--log",
                                        dir.file("log-" + name + ".txt"), "--consent-url", server.consentUrl(),
                                        "--promo-url", server.promoUrl(), "--seed", "5", "--script"};
    };
    auto args = common("slow");
    args.push_back(dir.file("s.txt"));
    const auto run = testproc::run(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string dump = testproc::readFile(dir.file("dump.txt"));
    EXPECT_NE(dump.find("\"agebtns20_age\""), std::string::npos) << dump;
    EXPECT_EQ(testproc::readFile(dir.file("log-slow.txt")).find("loadDefaultGlobVar"), std::string::npos);

    // A reply past the game's time-out: wait-idle gives up first.
    testsupport::DevServer never({"--scenario", "first-start", "--fault", "consent.php=slow:20000"});
    testproc::writeFile(dir.file("idle.txt"), "wait 10\nwait-idle 20\nquit\n");
    args = common("idle");
    args[6] = never.consentUrl();
    args.push_back(dir.file("idle.txt"));
    const auto late = testproc::run(args);
    EXPECT_EQ(late.exitCode, 3);
    EXPECT_NE(late.err.find("idle.txt:2: wait-idle: requests or pictures still pending within 20 ticks"),
              std::string::npos)
        << late.err;
}

TEST_F(ConsentEndToEnd, EveryScenarioReachesTheMenu) {
    for (const char* scenario : {"returning", "refuses-ads", "under-age", "defaults"}) {
        // Each scenario gets its own server and data folder, so none starts with the answers of
        // the one before.
        testsupport::DevServer server({"--scenario", scenario});
        const std::string data = dir.file(std::string("data-") + scenario);
        Game game(server, data, dir.file(std::string("log-") + scenario + ".txt"));
        // No tap is sent, so the menu has to come up without any answer from the bot.
        EXPECT_FALSE(game.until(atMenu).empty()) << scenario;
        std::string err;
        EXPECT_EQ(game.quit(&err), 0) << scenario << ": " << err;
        EXPECT_GE(server.requests("consent.php").size(), 1u) << scenario;
    }
}

}  // namespace

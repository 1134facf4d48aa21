// The built program, headless: a tap that would leave the game waits for the grown-ups'
// question, which a bot reads from the dump and answers by tapping the keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/Process.h"
#include "support/Screenshots.h"

namespace {

using Dump = std::vector<std::string>;

std::string textOf(const Dump& dump, const std::string& part) {
    for (const auto& l : dump) {
        if (l.find(part) == std::string::npos) continue;
        const auto at = l.find("text=\"");
        const auto end = l.rfind('"');
        if (at != std::string::npos && end > at + 6) return l.substr(at + 6, end - at - 6);
    }
    return "";
}

// The product the question asks for; -1 when the dump shows none.
int answerIn(const Dump& dump) {
    int a = 0, b = 0;
    const std::string q = textOf(dump, "TextField \"question\"");
    return std::sscanf(q.c_str(), "%d \u00D7 %d =", &a, &b) == 2 ? a * b : -1;
}

class GateRun {
public:
    std::vector<std::string> args(const std::string& log, std::vector<std::string> more = {}) const {
        std::vector<std::string> a = {"--headless",     "--ads", "simulated",   "--offline", "--data-dir",
                                      dir.file("data"), "--log", dir.file(log), "--seed",    "3"};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    // A first run in which the rating extension counts two launches and the menu one event, so
    // the next run's menu offers the rating dialog.
    void prime() const {
        testproc::writeFile(dir.file("prime.txt"), "wait 200\nactivate\nwait 2\nactivate\nwait 2\nquit\n");
        auto a = args("prime.log", {"--script", dir.file("prime.txt")});
        ASSERT_EQ(testproc::run(a).exitCode, 0);
    }
    // A run in which the bot types `typed(answer)` into the question; the run's log.
    std::string answer(const std::string& log, int (*typed)(int)) const {
        testproc::Driven game(args(log, {"--script", "-"}));
        game.send("wait-log [ParentalGate] question 3000\nwait 2\ndump -\n");
        Dump dump;
        EXPECT_TRUE(game.readUntilDot(dump, 60));
        const int answer = answerIn(dump);
        EXPECT_GE(answer, 10) << "the question is readable from the dump";
        for (char d : std::to_string(typed(answer))) game.send(std::string("tap ParentalGate.key") + d + "\nwait 1\n");
        game.send("wait 10\nquit\n");
        EXPECT_EQ(game.finish(), 0);
        return testproc::readFile(dir.file(log));
    }

    testproc::TempDir dir;
};

bool has(const std::string& log, const std::string& line) { return log.find(line) != std::string::npos; }

}  // namespace

TEST(GateEndToEnd, RatingDialogOpensOnlyForTheRightAnswer) {
    GateRun run;
    run.prime();
    const std::string wrong = run.answer("wrong.log", [](int a) { return a + 1; });
    EXPECT_TRUE(has(wrong, "[ParentalGate] wrong answer")) << wrong;
    EXPECT_FALSE(has(wrong, "[RateBox] Prompt is showing")) << wrong;

    const std::string right = run.answer("right.log", [](int a) { return a; });
    EXPECT_TRUE(has(right, "[ParentalGate] answered")) << right;
    EXPECT_TRUE(has(right, "[RateBox] Prompt is showing")) << right;
}

TEST(GateEndToEnd, SettingOffShowsTheDialogWithoutAQuestion) {
    GateRun run;
    run.prime();
    testproc::writeFile(run.dir.file("off.txt"), "wait-log [RateBox] Prompt is showing 3000\nquit\n");
    auto a = run.args("off.log", {"--set", "parentalGate=0", "--script", run.dir.file("off.txt")});
    ASSERT_EQ(testproc::run(a).exitCode, 0);
    const std::string log = testproc::readFile(run.dir.file("off.log"));
    EXPECT_TRUE(has(log, "[RateBox] Prompt is showing")) << log;
    EXPECT_FALSE(has(log, "[ParentalGate]")) << log;
}

// Online, from level selection to the more-games list: a row's tap reports nothing and opens
// nothing until answered; a wrong answer neither.
TEST(GateEndToEnd, MoreGamesRowWaitsForTheAnswer) {
    testsupport::DevServer server({"--scenario", "returning"});
    testproc::TempDir dir;
    testproc::Driven game({"--headless", "--seed", "3", "--data-dir", dir.file("data"), "--log", dir.file("log.txt"),
                           "--consent-url", server.consentUrl(), "--promo-url", server.promoUrl(), "--script", "-"});
    const auto dumped = [&game](const std::string& commands) {
        game.send(commands + "dump -\n");
        Dump dump;
        EXPECT_TRUE(game.readUntilDot(dump, 60));
        return dump;
    };
    // Ticks until every request sent has been answered.
    const auto settle = [&] { dumped("wait-idle 3000\n"); };
    const auto clicks = [&server] { return server.requests("sendData/moreappsClick").size(); };
    const auto opened = [&dir] { return has(testproc::readFile(dir.file("log.txt")), "open link "); };
    const auto type = [&game](int number) {
        for (char d : std::to_string(number)) game.send(std::string("tap ParentalGate.key") + d + "\nwait 1\n");
    };

    Dump dump =
        dumped("wait-log +++INIT 3000\nwait 300\ntap plyBtn\nwait 20\ntap btnMg\nwait 5\ntap btnInstall\nwait 2\n");
    ASSERT_GE(answerIn(dump), 10) << "the row's tap asks first";
    const auto& shots = testsupport::shotFolder();
    dumped("screenshot " + (shots / "parental-gate-more-games.png").string() + "\n");
    settle();
    EXPECT_EQ(clicks(), 0u);
    type(answerIn(dump) + 1);
    settle();
    EXPECT_EQ(clicks(), 0u);
    EXPECT_FALSE(opened());
    EXPECT_TRUE(has(testproc::readFile(dir.file("log.txt")), "[ParentalGate] wrong answer"));

    dump = dumped("tap btnInstall\nwait 2\n");
    ASSERT_GE(answerIn(dump), 10);
    type(answerIn(dump));
    settle();
    EXPECT_EQ(clicks(), 1u);
    EXPECT_TRUE(opened()) << testproc::readFile(dir.file("log.txt"));
    game.send("quit\n");
    EXPECT_EQ(game.finish(), 0);
}

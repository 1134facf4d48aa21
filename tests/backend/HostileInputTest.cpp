// The program run on bad input and broken disks: it refuses clearly or goes on, never hangs,
// never destroys what it was given.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/Process.h"

using testproc::Outcome;
using testproc::TempDir;

namespace {

namespace fs = std::filesystem;

bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

long countOf(const std::string& haystack, const std::string& needle) {
    long n = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (auto at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
    return n;
}

struct HostileInput : ::testing::Test {
    TempDir dir;

    // `data` is a name inside the temporary folder. It can be replaced to point the program at
    // something other than a usable folder.
    std::vector<std::string> demoArgs(std::vector<std::string> more = {}, const std::string& data = "data") {
        std::vector<std::string> args{"--headless", "--scene", "demo", "--data-dir", dir.file(data), "--seed", "7"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
};

TEST_F(HostileInput, OversizedScriptsStopWithFileAndLine) {
    const std::string script = dir.file("script.txt");
    struct Case {
        const char* name;
        std::string text;
        std::string err;
    };
    // The loop stops with the first line that takes the text past 16 MiB (16777216 bytes). The
    // lines are short comments, so only the limit on the whole file can be hit, not the one on a
    // line.
    std::string many;
    for (int i = 0; many.size() <= (16u << 20); ++i)
        many += "# a comment line of the kind a script has " + std::to_string(i) + "\n";
    const Case cases[] = {
        {"LongLine", "wait 1\n" + std::string(70000, 'x') + "\nquit\n", script + ":2: line longer than 65536 bytes"},
        {"LargeFile", many, ": script larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testproc::writeFile(script, c.text);
        Outcome o = testproc::run(demoArgs({"--script", script}));
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_TRUE(contains(o.err, c.err)) << o.err.substr(0, 300);
        // The demo logs this line once its ball has looped, so its absence shows that the scene
        // did not play on before the refusal.
        EXPECT_FALSE(contains(o.out, "demo: loop"));
    }
    // An endless file stops at its first line.
    Outcome o = testproc::run(demoArgs({"--script", "/dev/zero"}));
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(contains(o.err, "/dev/zero:1: line longer than 65536 bytes")) << o.err.substr(0, 300);
}

TEST_F(HostileInput, StandardInputThatCannotBeReadIsAnError) {
    // The second line is 1 MiB of zero bytes without a line break. The string is built with an
    // explicit length because a literal would end at the first zero byte.
    Outcome o = testproc::run(demoArgs({"--script", "-"}), "wait 1\n" + std::string(1 << 20, '\0'));
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(contains(o.err, "<stdin>:2: line longer than 65536 bytes")) << o.err.substr(0, 300);

    // A folder as standard input fails every read.
    fs::create_directory(dir.file("folder"));
    o = testproc::runWithInputFrom(demoArgs({"--script", "-"}), dir.file("folder"));
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(contains(o.err, "<stdin>:1: cannot read the script")) << o.err;
}

// Points far off the stage reach the game's own pointer reading, which keeps them as whole
// numbers: the run goes on (the sanitizer build stops on an unchecked conversion).
TEST_F(HostileInput, PointsBeyondAnyIntegerAreHandled) {
    testproc::writeFile(dir.file("far.txt"),
                        "wait-log APP_ID: 400\nwait-log [Platform] 400\nwait 30\ntap plyBtn\nwait 5\ntap b1\n"
                        "wait 60\nclick 1e19 1e19\nwait 2\nclick -1e19 -1e300\nmove 1e300 -1e300\nwait 2\n"
                        "drag -1e300 1e300 1e300 -1e300 3\nwait 2\ndump -\nquit\n");
    Outcome o = testproc::run({"--headless", "--offline", "--data-dir", dir.file("data"), "--seed", "7", "--script",
                               dir.file("far.txt")});
    EXPECT_EQ(o.exitCode, 0) << o.err.substr(0, 2000);
    EXPECT_TRUE(contains(o.out, "    Game \"\"")) << "the level goes on";
}

TEST_F(HostileInput, ScriptThatIsAFolderIsRefused) {
    fs::create_directory(dir.file("scripts"));
    Outcome o = testproc::run(demoArgs({"--script", dir.file("scripts")}));
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(contains(o.err, "cannot read script " + dir.file("scripts") + ": it is a folder")) << o.err;
}

TEST_F(HostileInput, LogThatIsTheScriptIsRefusedAndTheScriptKept) {
    const std::string script = dir.file("s.txt");
    const std::string text = "wait 1\nquit\n";
    testproc::writeFile(script, text);
    // A hard link is a second name for the same file, so comparing paths, even resolved ones,
    // would not reveal that both are one file.
    fs::create_hard_link(script, dir.file("same.txt"));
    // The same file by its own name, another path to it and another name for it.
    for (const std::string& log : {script, dir.path() + "/./s.txt", dir.file("same.txt")}) {
        SCOPED_TRACE(log);
        Outcome o = testproc::run(demoArgs({"--script", script, "--log", log}));
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_TRUE(contains(o.err, "is the script file")) << o.err;
        // The exit code alone would not show whether the script had been emptied before the
        // refusal, so its content is compared as well.
        EXPECT_EQ(testproc::readFile(script), text);
    }
    // The counterpart: with the same script, a log file of its own is accepted.
    Outcome o = testproc::run(demoArgs({"--script", script, "--log", dir.file("log.txt")}));
    EXPECT_EQ(o.exitCode, 0) << o.err;
}

TEST_F(HostileInput, DataFolderThatCannotKeepProgressSaysSoOnceAndPlays) {
    // A regular file stands where the data folder should be, so creating a folder there fails
    // whoever runs the test, root included.
    testproc::writeFile(dir.file("file"), "not a folder");
    // Thirty ticks are enough for the ball's 24-tick loop to log the line that proves the scene
    // kept running.
    Outcome o = testproc::run(demoArgs({"--ticks", "30"}, "file"));
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(countOf(o.out, "[Store] progress will not be kept: cannot create the folder"), 1) << o.out;
    EXPECT_TRUE(contains(o.out, "demo: loop")) << "the game goes on";
}

TEST_F(HostileInput, SecondCopyOnOneDataFolderRunsWithoutSaving) {
    testproc::Driven first(demoArgs({"--script", "-"}));
    first.send("dump -\n");
    std::vector<std::string> lines;
    // The finished dump proves that the first copy is up and holds the data folder before the
    // second one starts. Without this wait, either could get there first.
    ASSERT_TRUE(first.readUntilDot(lines));
    // As if the first were in the middle of a save.
    const std::string inFlight = dir.file("data/store/.localization.json.tmp-1-0");
    testproc::writeFile(inFlight, "{}");

    Outcome second = testproc::run(demoArgs({"--ticks", "30"}));
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(countOf(second.out, "[Store] progress will not be kept: another copy of the game is using"), 1)
        << second.out;
    // The second copy must not clear away a temporary file that the first may still be writing.
    EXPECT_TRUE(fs::exists(inFlight));
    first.send("quit\n");
    // finish has to come before the third run, which expects to find the folder free.
    EXPECT_EQ(first.finish(), 0);

    // The lock goes with the first copy.
    Outcome third = testproc::run(demoArgs({"--ticks", "1"}));
    EXPECT_FALSE(contains(third.out, "progress will not be kept")) << third.out;
}

// A record in the way of the game's first save: it starts with defaults, never hangs, and
// leaves the record as it found it.
TEST_F(HostileInput, RecordThatCannotBeReadIsLeftAsItIs) {
    fs::create_directories(dir.file("data/store"));
    const std::string record = dir.file("data/store/localization.json");
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here.
    // A program that simply opened the record would hang.
    ASSERT_EQ(::mkfifo(record.c_str(), 0644), 0);
    // Without --scene the default "game" runs, not the demo used by the other tests.
    Outcome o = testproc::run({"--headless", "--data-dir", dir.file("data"), "--ticks", "3"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(countOf(o.out, "[Store] cannot read the record"), 1) << o.out;
    // The status is read without opening the pipe, which would block the test itself.
    EXPECT_EQ(fs::symlink_status(record).type(), fs::file_type::fifo);
    EXPECT_FALSE(fs::exists(record + ".corrupt-1"));

    if (::geteuid() == 0) return;  // root reads whatever the mode says
    fs::remove(record);
    testproc::writeFile(record, R"({"loc":"DE"})");
    fs::permissions(record, fs::perms::none);
    o = testproc::run({"--headless", "--data-dir", dir.file("data"), "--ticks", "3"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(countOf(o.out, "[Store] cannot read the record"), 1) << o.out;
    // The mode has to be restored before the test can read the file back.
    fs::permissions(record, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(testproc::readFile(record), R"({"loc":"DE"})");
    EXPECT_FALSE(fs::exists(record + ".corrupt-1"));
}

}  // namespace

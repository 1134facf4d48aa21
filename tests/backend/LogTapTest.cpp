// The log file under a flood: the same line over and over, and lines far past any real one;
// and no program we start inherits it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Process.h"
#include "backend/LogTap.h"
#include "runtime/Log.h"

namespace {

// getline drops the line break and a closing break adds no empty entry, so the size of the result
// is the number of log lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(LogTap, RepeatedLinesAreCountedAndLongOnesCut) {
    testproc::TempDir dir;
    const std::string path = dir.file("log.txt");
    {
        // The tap lives in an inner scope because the last repeat count is written when it closes,
        // and the file is read after that.
        backend::LogTap tap;
        ASSERT_TRUE(tap.open(path, false, false));
        for (int i = 0; i < 20000; ++i) rt::log("\tint_age = 18");
        rt::log("next");
        rt::log(std::string(400 * 1024, 'q'));
        rt::log("x");
        rt::log("x");
        rt::log("last");
        for (int i = 0; i < 50; ++i) rt::log("at the end");
    }
    const auto lines = linesOf(testproc::readFile(path));
    // In order: 10 copies and a count, "next", the cut line, two "x", "last", then 10 copies and a
    // count, 27 lines in all.
    ASSERT_EQ(lines.size(), 10u + 1 + 1 + 1 + 2 + 1 + 10 + 1) << testproc::readFile(path).size();
    for (int i = 0; i < backend::LogTap::REPEATS_WRITTEN; ++i) EXPECT_EQ(lines[i], "\tint_age = 18");
    EXPECT_EQ(lines[10], "(the line above 19990 more times)");
    EXPECT_EQ(lines[11], "next");
    // The 64 spare bytes leave room for the note about the full length, 400 * 1024 = 409600.
    EXPECT_LT(lines[12].size(), backend::LogTap::MAX_LINE_BYTES + 64);
    EXPECT_NE(lines[12].find("(409600 bytes)"), std::string::npos);
    EXPECT_EQ(lines[13], "x");
    EXPECT_EQ(lines[14], "x");
    EXPECT_EQ(lines.back(), "(the line above 40 more times)") << "told when the log closes";
}

TEST(LogTap, TheLogFileIsWrittenPerLineAndClosedOnExec) {
    testproc::TempDir dir;
    const std::filesystem::path file = dir.file("run.log");
    {
        std::ofstream old(file);
        old << "from an earlier run\n";
    }
    backend::LogTap tap;
    ASSERT_TRUE(tap.open(file.string(), false, false));
    rt::log("first");
    rt::log("second");
    {
        // The tap is still open here, so both lines must have reached the file without waiting for
        // a close, and the earlier run's text must be gone.
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "first\nsecond\n");
    }

    int flags = -1;
    // Each entry is a symlink named after a descriptor; the error_code overload yields an empty
    // path instead of throwing when a link cannot be read.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(entry.path(), ec) == file)
            flags = ::fcntl(std::stoi(entry.path().filename().string()), F_GETFD);
    }
    ASSERT_NE(flags, -1) << "the log file is open";
    EXPECT_TRUE(flags & FD_CLOEXEC);
    EXPECT_FALSE(backend::LogTap().open(dir.file("no/such.log"), false, false));
}

}  // namespace

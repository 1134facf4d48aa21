// The --log file: every line reaches it at once, and no program we start inherits it.
#include "backend/LogTap.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/TempDir.h"
#include "runtime/Log.h"

TEST(LogTap, TheLogFileIsWrittenPerLineAndClosedOnExec) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "run.log";
    {
        std::ofstream old(file);
        old << "from an earlier run\n";
    }
    backend::LogTap tap;
    ASSERT_TRUE(tap.open(file.string(), false, false));
    rt::log("first");
    rt::log("second");
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "first\nsecond\n");
    }

    int flags = -1;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(entry.path(), ec) == file)
            flags = ::fcntl(std::stoi(entry.path().filename().string()), F_GETFD);
    }
    ASSERT_NE(flags, -1) << "the log file is open";
    EXPECT_TRUE(flags & FD_CLOEXEC);
    EXPECT_FALSE(backend::LogTap().open((dir.path() / "no" / "such.log").string(), false, false));
}

#include "platform/Links.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace {

// Each URL is paired with whether it must be accepted. The scheme is matched in any letter case.
// Spaces, control characters, a missing host and excessive length lead to refusal. Shell
// characters do not, since the URL is to be passed on as a plain argument.
const std::vector<std::pair<std::string, bool>> kCases = {
    {"http://example.com/", true},
    {"https://play.example/store?id=com.purrwick", true},
    {"HTTPS://EXAMPLE.COM", true},
    {"https://example.com/$(touch${IFS}pwned);'\"`id`", true},
    {"javascript:alert(1)", false},
    {"JavaScript:alert(1)", false},
    {"file:///etc/passwd", false},
    {"FILE:///etc/passwd", false},
    {"market://details?id=x", false},
    {"http://exa mple.com/", false},
    {"http://example.com/\n--help", false},
    {"https://example.com/\t", false},
    {"-http://example.com/", false},
    {"http://", false},
    {"", false},
    {"https://example.com/" + std::string(9000, 'a'), false},
};

TEST(Links, OnlyWebUrlsAreAccepted) {
    platform::FakeLinks fake;
    std::vector<std::string> reports;
    platform::ReportedLinks reported([&reports](const std::string& line) { reports.push_back(line); });
    std::size_t accepts = 0;
    for (const auto& [url, accepted] : kCases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(platform::isBrowserUrl(url), accepted);
        EXPECT_EQ(fake.open(url), accepted);
        EXPECT_EQ(reported.open(url), accepted);
        if (accepted) {
            // Only accepted URLs produce a line, so reading the last one is valid here and the
            // total must equal the accepts.
            EXPECT_EQ(reports.back(), "open link " + url);
        }
        accepts += accepted ? 1 : 0;
    }
    EXPECT_EQ(fake.refused().size() + fake.opened().size(), kCases.size());
    EXPECT_EQ(reports.size(), accepts);
}

// The opener is a script that records its arguments: accepted URLs must arrive as one
// untouched argument each, refused ones never.
TEST(DesktopLinks, PassesAcceptedUrlsAsOneArgumentAndNothingElse) {
    // The process id keeps runs going on at the same time in separate folders.
    const auto dir = std::filesystem::temp_directory_path() / ("links-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto log = dir / "args";
    const auto opener = dir / "opener";
    {
        // The inner scope closes the script before it is started; Linux refuses to execute a file
        // that is still open for writing.
        std::ofstream script(opener);
        // Logs the argument count and the first argument, so an intact URL gives "1|" followed by
        // the URL. A URL split in two would start with "2|".
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log.string() << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    platform::DesktopLinks links(opener.string());
    std::set<std::string> expected;
    for (const auto& [url, accepted] : kCases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(links.open(url), accepted);
        if (accepted) expected.insert("1|" + url);
    }
    // A set, because the openers are separate processes and may write their lines in any order.
    std::set<std::string> seen;
    // open does not wait for the script's output, so the log is read again until enough lines
    // arrive or ten seconds pass.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen.size() < expected.size() && std::chrono::steady_clock::now() < guard) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(log);
        seen.clear();
        for (std::string line; std::getline(in, line);) seen.insert(line);
    }
    EXPECT_EQ(seen, expected);
    // If a shell had evaluated the URL with the touch command, a file named pwned would exist here
    // or in the working folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    std::filesystem::remove_all(dir);
}

// Descriptors opened without close-on-exec (as a library may) never reach the opener: it reports
// which of them it sees through a FIFO, which also tells the test when it is done.
TEST(DesktopLinks, TheOpenerGetsOnlyTheStandardStreams) {
    const auto dir = std::filesystem::temp_directory_path() / ("links-fds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto fifo = dir / "seen";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int pipeFds[2], pairFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pairFds), 0);
    // High numbers that are unlikely to be in use already. Copies made by dup2 have close-on-exec
    // cleared, so a plain fork and exec would pass them on.
    const std::vector<int> planted = {200, 201, 202, 203};
    ::dup2(pipeFds[0], 200);
    ::dup2(pipeFds[1], 201);
    ::dup2(pairFds[0], 202);
    ::dup2(pairFds[1], 203);
    // Only the four copies stay open, so the script has just those numbers to look for.
    for (int fd : {pipeFds[0], pipeFds[1], pairFds[0], pairFds[1]}) ::close(fd);
    const auto opener = dir / "opener";
    {
        std::ofstream script(opener);
        // Prints each planted number it finds open in its own process, then "end", so a clean
        // result still has one line.
        script << "#!/bin/sh\n{ for n in 200 201 202 203; do [ -e /proc/$$/fd/$n ] && echo $n; done; echo end; } > '"
               << fifo.string() << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ASSERT_TRUE(platform::DesktopLinks(opener.string()).open("https://example.com/"));
    // Opening the pipe waits until the script opens its end, and reading stops when the script
    // closes it.
    std::ifstream in(fifo);
    std::string seen, line;
    while (std::getline(in, line)) seen += line + " ";
    EXPECT_EQ(seen, "end ");
    for (int fd : planted) ::close(fd);
    std::filesystem::remove_all(dir);
}

TEST(DesktopLinks, MissingOpenerIsAFailure) {
    EXPECT_FALSE(platform::DesktopLinks("/nonexistent/opener").open("https://example.com/"));
}

}  // namespace

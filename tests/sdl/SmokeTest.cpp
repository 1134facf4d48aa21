#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "backend/sdl/SdlBackend.h"

namespace {

// A virtual X server of the test program's own. It picks a free display and names it once it
// takes connections (-displayfd), so nothing guesses a number or waits a set time, and it stays
// as it is when a program leaves (-noreset). No wrapper script stands between the test and the
// program's exit code: one that starts and stops the server can lose that code to the signal the
// server sends it after each reset, and leave the server running.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test program that dies takes its server along
            // The server keeps nothing the test runner holds open (a lock, for one): only the
            // standard descriptors and the one it names its display on.
            const int quiet = ::open("/dev/null", O_RDWR);
            ::dup2(quiet, 0);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::dup2(fds[1], 3);
            ::fcntl(3, F_SETFD, 0);
            ::close_range(4, ~0U, 0);
            ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The number and a line end, or nothing if the server fails; a guard so a stuck server
        // cannot hang the test.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && ::poll(&p, 1, 60000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (c == '\n' && !number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when no server could be started.
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// The real program in a window on one virtual X server for the whole suite.
class SdlSmoke : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::system("command -v Xvfb > /dev/null 2>&1") == 0) display = std::make_unique<VirtualDisplay>();
    }
    static void TearDownTestSuite() { display.reset(); }
    void SetUp() override {
        if (!display) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_FALSE(display->name().empty()) << "the virtual X server did not start";
    }
    // The program on that display; leak checks stay with the unit tests, as the X and GL client
    // libraries keep what they allocate.
    static std::string program() {
        return "env DISPLAY=" + display->name() +
               " ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy '" PURRWICK_BINARY "'";
    }
    static inline std::unique_ptr<VirtualDisplay> display;
};

TEST(SdlDisplay, NoDisplayIsReportedWithoutTryingToOpenOne) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(backend::displayAvailable());
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

// The window opens, ticks, draws and ends by itself.
TEST_F(SdlSmoke, TheWindowRunsForSomeTicksAndShowsTheStage) {
    const auto dir = std::filesystem::temp_directory_path() / ("purrwick-sdl-smoke-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto shot = dir / "end.png";
    const std::string command = program() + " --ticks 20 --data-dir '" + dir.string() + "' --screenshot-at-end '" +
                                shot.string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::filesystem::remove_all(dir);
}

// A script in the window on the real clock: a tap, a wait for its log line, a picture of the
// window's frame and a dump, from a file and from standard input alike.
TEST_F(SdlSmoke, AScriptDrivesTheWindow) {
    const auto dir = std::filesystem::temp_directory_path() / ("purrwick-sdl-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const bool fromStdin : {false, true}) {
        const auto shot = dir / "shot.png", dump = dir / "dump.txt", script = dir / "s.txt";
        std::filesystem::remove(shot);
        std::filesystem::remove(dump);
        std::ofstream(script) << "wait 5\ntap demoButton\nwait-log demo: button clicked 30\nscreenshot "
                              << shot.string() << "\ndump " << dump.string() << "\nquit\n";
        const std::string source = fromStdin ? "- < '" + script.string() + "'" : "'" + script.string() + "'";
        const std::string command = program() + " --scene demo --ticks 3000 --data-dir '" + dir.string() +
                                    "' --script " + source + " > '" + (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::stringstream out, tree;
        out << std::ifstream(dir / "out.txt").rdbuf();
        tree << std::ifstream(dump).rdbuf();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << out.str();
        EXPECT_NE(out.str().find("demo: button clicked"), std::string::npos) << out.str();
        EXPECT_TRUE(std::filesystem::exists(shot)) << fromStdin;
        EXPECT_NE(tree.str().find("\"demoButton\""), std::string::npos) << tree.str();
    }
    // A wait for a line that never comes times out as in a headless run.
    std::ofstream(dir / "never.txt") << "wait-log no such line 10\nquit\n";
    const std::string command = program() + " --scene demo --data-dir '" + dir.string() + "' --script '" +
                                (dir / "never.txt").string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status;
    std::filesystem::remove_all(dir);
}

}  // namespace

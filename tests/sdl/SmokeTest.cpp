#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "backend/sdl/SdlBackend.h"

namespace {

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

// The real program in a window on a virtual X server: it opens, ticks, draws and ends by itself.
TEST(SdlSmoke, TheWindowRunsForSomeTicksAndShowsTheStage) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = std::filesystem::temp_directory_path() / ("purrwick-sdl-smoke-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto shot = dir / "end.png";
    // Leak checks stay with the unit tests: the X and GL client libraries keep what they allocate.
    const std::string command =
        "xvfb-run -a -s '-screen 0 1280x800x24' env ASAN_OPTIONS=detect_leaks=0 "
        "SDL_AUDIODRIVER=dummy '" PURRWICK_BINARY "' --ticks 20 --data-dir '" +
        dir.string() + "' --screenshot-at-end '" + shot.string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::filesystem::remove_all(dir);
}

// A script in the window on the real clock: a tap, a wait for its log line, a picture of the
// window's frame and a dump, from a file and from standard input alike.
TEST(SdlSmoke, AScriptDrivesTheWindow) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = std::filesystem::temp_directory_path() / ("purrwick-sdl-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const bool fromStdin : {false, true}) {
        const auto shot = dir / "shot.png", dump = dir / "dump.txt", script = dir / "s.txt";
        std::filesystem::remove(shot);
        std::filesystem::remove(dump);
        std::ofstream(script) << "wait 5\ntap demoButton\nwait-log demo: button clicked 30\nscreenshot " << shot.string()
                              << "\ndump " << dump.string() << "\nquit\n";
        const std::string source = fromStdin ? "- < '" + script.string() + "'" : "'" + script.string() + "'";
        const std::string command = "xvfb-run -a -s '-screen 0 1280x800x24' env ASAN_OPTIONS=detect_leaks=0 "
                                    "SDL_AUDIODRIVER=dummy '" PURRWICK_BINARY "' --scene demo --ticks 3000 --data-dir '" +
                                    dir.string() + "' --script " + source + " > '" + (dir / "out.txt").string() +
                                    "' 2>&1";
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
    const std::string command = "xvfb-run -a -s '-screen 0 1280x800x24' env ASAN_OPTIONS=detect_leaks=0 "
                                "SDL_AUDIODRIVER=dummy '" PURRWICK_BINARY "' --scene demo --data-dir '" +
                                dir.string() + "' --script '" + (dir / "never.txt").string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status;
    std::filesystem::remove_all(dir);
}

}  // namespace

#pragma once
// The program's command line, shared by both backends.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/Settings.h"

namespace backend {

// Exit codes of a run besides the game's own.
constexpr int EXIT_BAD_INPUT = 2;     // bad command line or script line, tap without a match
constexpr int EXIT_WAIT_TIMEOUT = 3;  // wait-log did not see its text
constexpr int EXIT_WRITE_FAILED = 1;  // a screenshot or dump could not be written

struct Options {
    bool headless = false;
    bool realtime = false;  // headless: every tick paced at the frame rate
    std::optional<std::uint64_t> ticks;  // stop after this many ticks
    std::string script;                  // "" none, "-" standard input
    std::string dataDir;                 // "" the per-user data directory
    std::string logFile;                 // "" stdout only
    std::string lang;                    // "" from the environment
    std::optional<std::uint64_t> seed;
    bool offline = false;
    platform::AdsMode ads = platform::AdsMode::None;
    // Defaults of the build with --set, --consent-url and --promo-url applied in order.
    platform::BuildSettings settings;
    std::string scene = "game";
    std::string screenshotAtEnd;
    bool help = false;
};

// Parses the arguments after the program name. Returns false with a one-line reason in
// `error` for an unknown option, a missing value or a value of the wrong form.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);

// What the platform services take from the command line (data folder, network, language, ads,
// build settings), for the stage's 1280 x 768.
[[nodiscard]] platform::PlatformConfig platformConfig(const Options& options);

// The option table printed by --help and after a bad command line.
[[nodiscard]] std::string usage();

}  // namespace backend

#pragma once
// The program's command line, shared by both backends.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Settings.h"

namespace backend {

enum class AdsMode { None, Simulated };

struct Options {
    bool headless = false;
    std::optional<std::uint64_t> ticks;  // stop after this many ticks
    std::string script;                  // "" none, "-" standard input
    std::string dataDir;                 // "" the per-user data directory
    std::string logFile;                 // "" stdout only
    std::string lang;                    // "" from the environment
    std::optional<std::uint64_t> seed;
    bool offline = false;
    AdsMode ads = AdsMode::None;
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

// The option table printed by --help and after a bad command line.
[[nodiscard]] std::string usage();

}  // namespace backend

/*
 * Turns the command line into an Options record and that record into the configuration for the
 * platform services. The argc form drops the program name and passes the rest to the vector form,
 * which reads from left to right and stops at the first error. Results are written to `out` as
 * they are read, so after a failure it still holds the options that came before the bad one.
 */
#include "backend/Options.h"

#include <charconv>

namespace backend {

namespace {

// The number must fill the whole text: "12x" stops at the x and is refused, and so is a value too
// large for 64 bits.
bool parseCount(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text[0] == '+' || text[0] == '-') return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Language codes as devices report them: "en", "pt-BR", "zh_CN".
bool isLanguageCode(const std::string& text) {
    // Only length and characters are checked, not whether such a language exists. Empty text is
    // refused because an empty Options::lang means the environment decides.
    if (text.empty() || text.size() > 16) return false;
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// This text is kept by hand beside parseOptions, so a new option or scene has to be added in both
// places.
std::string usage() {
    return "usage: purrwick [options]\n"
           "  --headless              no window; a virtual clock runs ticks as fast as possible,\n"
           "                          but no faster than real time while a request is in flight\n"
           "  --realtime              headless: tick at the frame rate of real time, as a window does\n"
           "  --ticks N               stop after N ticks\n"
           "  --script FILE|-         run an automation script (- reads standard input)\n"
           "  --data-dir DIR          keep the local store and files under DIR\n"
           "  --log FILE              also write the log to FILE\n"
           "  --lang CODE             the device language (default: from the environment)\n"
           "  --seed N                seed every random draw\n"
           "  --consent-url URL       base URL of the consent server\n"
           "  --promo-url URL         base URL of the promotion service\n"
           "  --offline               no network: every request fails at once\n"
           "  --ads none|simulated    which ad SDK stand-in to use (default: none)\n"
           "  --set NAME=VALUE        override a build setting (repeatable)\n"
           "  --scene demo|game|strings|bunnymark  what the root clip shows (default: game)\n"
           "  --screenshot-at-end FILE.png   write the last frame as a PNG\n"
           "  --help                  show this text\n";
}

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        // Being optional, it tells "--log=" (a value that is empty) from "--log" (no value yet).
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            // The cut is at the first equals sign, so "--set=NAME=VALUE" becomes the option
            // "--set" with the value "NAME=VALUE".
            if (auto eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        // For options without a value: "--headless=1" is an error rather than being quietly
        // accepted.
        auto flag = [&]() {
            if (inlineValue) {
                error = name + " takes no value";
                return false;
            }
            return true;
        };
        std::string value;
        // Takes the inline value if there is one, otherwise the next argument, advancing `i` so
        // that the loop does not read it again as an option. The next argument is taken whatever
        // it looks like, which lets "--script -" work.
        auto needValue = [&]() {
            if (inlineValue) {
                value = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };

        if (name == "--headless") {
            if (!flag()) return false;
            out.headless = true;
        } else if (name == "--realtime") {
            if (!flag()) return false;
            out.realtime = true;
        } else if (name == "--offline") {
            if (!flag()) return false;
            out.offline = true;
        } else if (name == "--help" || name == "-h") {
            if (!flag()) return false;
            out.help = true;
        } else if (name == "--ticks" || name == "--seed") {
            if (!needValue()) return false;
            // Parsed into a local first, so a refused number leaves the option unset. Zero is
            // accepted and differs from an absent option, since both fields are optional.
            std::uint64_t n = 0;
            if (!parseCount(value, n)) {
                error = name + ": expected a whole number, got \"" + value + "\"";
                return false;
            }
            (name == "--ticks" ? out.ticks : out.seed) = n;
        } else if (name == "--script" || name == "--data-dir" || name == "--log" || name == "--screenshot-at-end") {
            if (!needValue()) return false;
            // In Options an empty string stands for "not given", so an empty value here would be
            // silently ignored instead of reported.
            if (value.empty()) {
                error = name + " needs a non-empty value";
                return false;
            }
            if (name == "--script")
                out.script = value;
            else if (name == "--data-dir")
                out.dataDir = value;
            else if (name == "--log")
                out.logFile = value;
            else
                out.screenshotAtEnd = value;
        } else if (name == "--lang") {
            if (!needValue()) return false;
            if (!isLanguageCode(value)) {
                error = "--lang: expected a language code such as en or pt-BR, got \"" + value + "\"";
                return false;
            }
            out.lang = value;
        } else if (name == "--consent-url" || name == "--promo-url") {
            if (!needValue()) return false;
            std::string why;
            // These two are shorthands that write to the same settings object as --set, under
            // fixed setting names. The reason for a refusal comes back in `why` and gets the
            // option's name in front.
            if (!out.settings.set(name == "--consent-url" ? "consentBaseUrl" : "promoBaseUrl", value, why)) {
                error = name + ": " + why;
                return false;
            }
        } else if (name == "--ads") {
            if (!needValue()) return false;
            if (value == "none")
                out.ads = platform::AdsMode::None;
            else if (value == "simulated")
                out.ads = platform::AdsMode::Simulated;
            else {
                error = "--ads: expected none or simulated, got \"" + value + "\"";
                return false;
            }
        } else if (name == "--set") {
            if (!needValue()) return false;
            std::string why;
            // The assignment is passed on whole; taking the name and value apart is left to the
            // settings.
            if (!out.settings.setAssignment(value, why)) {
                error = "--set: " + why;
                return false;
            }
        } else if (name == "--scene") {
            if (!needValue()) return false;
            // Checked here so that a misspelt scene ends the parse with a message. The comparison
            // is exact, including case.
            if (value != "demo" && value != "game" && value != "strings" && value != "bunnymark") {
                error = "--scene: expected demo, game, strings or bunnymark, got \"" + value + "\"";
                return false;
            }
            out.scene = value;
        } else {
            // Uses the argument as typed, not `name`, which may have lost its "=value" part. Bare
            // words without leading dashes end up here too.
            error = "unknown option \"" + args[i] + "\"";
            return false;
        }
    }
    return true;
}

platform::PlatformConfig platformConfig(const Options& options) {
    platform::PlatformConfig config;
    // The configuration keeps its own default folder unless one was given; the other fields are
    // copied as they are.
    if (!options.dataDir.empty()) config.dataDir = options.dataDir;
    config.offline = options.offline;
    config.headless = options.headless;
    config.languageOverride = options.lang;
    config.ads = options.ads;
    config.settings = options.settings;
    return config;
}

bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name; with no further arguments the list is empty and
    // parsing succeeds with `out` unchanged.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseOptions(args, out, error);
}

}  // namespace backend

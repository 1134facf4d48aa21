// purrwick-devserver: serves the consent and promotion requests of the game on a local port.
#include "DevServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Printed to stdout for --help, and to stderr after an unknown option or a missing value; a
// rejected value gets only its own one-line message. The defaults quoted here are plain text, so
// they have to be kept in step with the initial values of Options by hand.
const char* kUsage =
    "usage: purrwick-devserver [options]\n"
    "  --port N              port on 127.0.0.1 (default 47100); 0 picks a free one\n"
    "  --host ADDR           address to listen on (default 127.0.0.1, loopback only)\n"
    "  --scenario NAME       popup description: first-start (default), returning, refuses-ads,\n"
    "                        under-age, defaults\n"
    "  --description FILE    serve this popup description instead (the scenario \"custom\")\n"
    "  --game-key KEY        the game key the promotion routes accept\n"
    "  --record FILE         also write every request received to FILE, one JSON object a line\n"
    "  --cookie-bar on|off   what cookie.privacy.php answers in \"ans\" (default on)\n"
    "  --banner-version N    \"banner_version\" of the auth reply (default 2)\n"
    "  --banner-align N      \"banner_align\" of the auth reply (default 0)\n"
    "  --more-games N        games in the more-games list (default all)\n"
    "  --fault ROUTE=KIND[:N]  fail a route: KIND slow[:ms], 500, close, malformed, oversized[:bytes];\n"
    "                        ROUTE is consent.php, getAuth/index, ..., a prefix ending in *, or *\n"
    "  --quiet               no line per request on stderr\n"
    "  --client-timeout-ms N a connection that sends no whole request in N ms is closed (5000)\n"
    "  --record-limit N      the record keeps the newest N requests (2000) and counts the rest\n"
    "  --page DIR            also serve the browser build in DIR under /play/\n"
    "The first line on stdout is \"listening on HOST:PORT\". Control routes: /control/status.\n";

bool isLoopback(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "::1"; }

// Accepts a whole decimal text from -1000000 to 1000000. "80x" fails because strtol stops at the
// x, and an overflowing text fails because strtol clamps it to a limit of long, outside the range.
// Empty text needs its own test, since there the end pointer already rests on the terminator.
// Callers narrow the range further where they need to.
std::optional<int> number(const std::string& text) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < -1000000 || v > 1000000) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

// Exit status is 2 for a bad command line, 1 when the address cannot be bound, and 0 after --help
// or once the server has run and ended.
int main(int argc, char** argv) {
    devserver::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (name == "--quiet") {
            options.quiet = true;
            continue;
        }
        // The options without a value are dealt with above, so from here on the next argument is
        // taken as the value, even if it begins with dashes.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n%s", name.c_str(), kUsage);
            return 2;
        }
        std::string value = argv[++i];
        // Returns the exit status so that a branch can report and leave main in one statement.
        auto fail = [&](const std::string& why) {
            std::fprintf(stderr, "%s %s: %s\n", name.c_str(), value.c_str(), why.c_str());
            return 2;
        };
        if (name == "--port") {
            auto n = number(value);
            if (!n || *n < 0 || *n > 65535) return fail("expected a port number 0 to 65535");
            options.port = *n;
        } else if (name == "--host") {
            options.host = value;
        } else if (name == "--scenario") {
            const auto& names = devserver::scenarioNames();
            if (std::find(names.begin(), names.end(), value) == names.end()) return fail("unknown scenario");
            options.scenario = value;
        } else if (name == "--description") {
            // The file is read once, at startup, in binary mode so its bytes stay unaltered. This
            // branch and --scenario both set options.scenario, so the later of the two on the
            // command line decides it.
            std::ifstream in(value, std::ios::binary);
            if (!in) return fail("cannot read the file");
            std::stringstream text;
            text << in.rdbuf();
            options.customDescription = text.str();
            options.scenario = "custom";
        } else if (name == "--game-key") {
            options.gameKey = value;
        } else if (name == "--page") {
            options.pageDir = value;
        } else if (name == "--record") {
            options.recordFile = value;
        } else if (name == "--cookie-bar") {
            if (value != "on" && value != "off") return fail("expected on or off");
            options.cookieBar = value == "on";
        } else if (name == "--banner-version" || name == "--banner-align" || name == "--more-games") {
            // The conditional below yields the chosen field itself, not a copy, which works
            // because the three fields share one type. Negative numbers pass here.
            auto n = number(value);
            if (!n) return fail("expected a number");
            (name == "--banner-version" ? options.bannerVersion
             : name == "--banner-align" ? options.bannerAlign
                                        : options.moreGames) = *n;
        } else if (name == "--client-timeout-ms" || name == "--record-limit") {
            auto n = number(value);
            if (!n || *n < 1) return fail("expected a number from 1");
            if (name == "--record-limit")
                options.recordLimit = static_cast<std::size_t>(*n);
            else
                options.clientTimeoutMs = *n;
        } else if (name == "--fault") {
            auto f = devserver::parseFaultRule(value);
            if (!f) return fail("expected ROUTE=KIND[:N]");
            // Repeated --fault options add up in command-line order, whereas a repeated
            // single-value option replaces the earlier one.
            options.faults.push_back(*f);
        } else {
            std::fprintf(stderr, "unknown option %s\n%s", name.c_str(), kUsage);
            return 2;
        }
    }
    if (!options.pageDir.empty() && !std::filesystem::is_directory(options.pageDir)) {
        std::fprintf(stderr, "--page %s is not a folder (make web builds build-web/)\n", options.pageDir.c_str());
        return 2;
    }
    if (!isLoopback(options.host)) {
        std::fprintf(stderr, "warning: listening on %s, reachable from other machines\n", options.host.c_str());
    }

    // Stop cleanly on SIGINT/SIGTERM: a thread waits for them, so no work happens in a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before any thread starts: new threads inherit this mask, and sigwait needs the
    // signals blocked. One that arrives before the waiter runs stays pending instead of killing
    // the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Without this, writing to a connection the client has closed could end the whole process; now
    // the write fails with an error.
    std::signal(SIGPIPE, SIG_IGN);

    devserver::DevServer server(options);
    std::string error;
    // Binding precedes the waiter thread, so this early return leaves no thread to join.
    if (!server.bind(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Prints server.port() rather than options.port, because port 0 asks for a free one.
    std::printf("listening on %s:%d\n", options.host.c_str(), server.port());
    // Stdout is usually fully buffered when piped, so a script waiting for this line would
    // otherwise not see it.
    std::fflush(stdout);

    // Captures the server and the signal set by reference, so both must outlive the thread; the
    // join below ensures that.
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    });
    // Keeps the main thread busy until the waiter calls stop() or listening ends by itself.
    server.run();
    // run() also ends when listening fails; wake the waiter so it can be joined.
    pthread_kill(waiter.native_handle(), SIGTERM);
    // Destroying a thread that is still joinable would terminate the program.
    waiter.join();
    return 0;
}

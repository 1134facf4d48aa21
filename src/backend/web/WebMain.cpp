// The page's program: reads the page's address as the command line, seeds the random source,
// registers the game's classes and hands the page's backend the game's root factory and sounds.
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/Random.h"
#include "app/Registration.h"
#include "app/Root.h"
#include "art/sound/SoundBank.h"
#include "backend/web/PageCalls.h"
#include "backend/web/WebBackend.h"
#include "runtime/Log.h"

namespace {

backend::WebBackend* page = nullptr;
std::string dumpText;

std::string takeText(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void* pw_alloc(int bytes) { return std::malloc(static_cast<std::size_t>(bytes > 0 ? bytes : 1)); }
EMSCRIPTEN_KEEPALIVE void pw_release(void* p) { std::free(p); }

EMSCRIPTEN_KEEPALIVE int pw_frame(double now) { return page ? page->frame(now) : 0; }

EMSCRIPTEN_KEEPALIVE double pw_frame_wait() { return page ? page->stillWait() : 0; }

EMSCRIPTEN_KEEPALIVE int pw_script(const char* text) { return page ? page->script(text ? text : "") : 0; }

EMSCRIPTEN_KEEPALIVE const char* pw_dump() {
    dumpText = page ? page->dump() : std::string();
    return dumpText.c_str();
}

EMSCRIPTEN_KEEPALIVE void pw_flush() {
    if (page) page->leave();
}

}  // extern "C"

int main() {
    // Every log line also reaches window.purrwick.log().
    rt::addLogSink([](std::string_view line) { pw_log_line(std::string(line).c_str()); });

    std::vector<std::string> ignored;
    std::vector<std::string> args = backend::argumentsFromPage(takeText(pw_page_params()), ignored);
    backend::Options options;
    std::string error;
    if (!backend::parseOptions(args, options, error)) {
        // A bad address still plays: with the defaults, and the reason in the log.
        rt::log("purrwick: " + error + ": the page's other parameters are ignored");
        options = backend::Options();
    }
    for (const std::string& name : ignored) rt::log("purrwick: the page parameter \"" + name + "\" is not known");
    if (options.lang.empty()) {
        // The browser's language, when it names one the options accept.
        backend::Options probe;
        std::string why;
        if (backend::parseOptions({"--lang", takeText(pw_language())}, probe, why)) options.lang = probe.lang;
    }
    // Lines are kept for the scripts' wait-log, which may come at any time.
    options.script = "page";
    if (!options.seed) options.seed = rt::freshSeed();  // the session seeds its random source with it
    app::registerAll();

    page = new backend::WebBackend(options, app::createRoot, {art::soundNames(), art::synthesize});
    if (!page->startError().empty()) rt::log("purrwick: " + page->startError());
    pw_page_start(options.headless ? 1 : 0);
    return 0;
}

#include "backend/headless/HeadlessBackend.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <thread>

#include "backend/DesktopPlatform.h"
#include "backend/Dump.h"
#include "runtime/Stage.h"

namespace backend {

HeadlessBackend::HeadlessBackend(const Options& options, const RootFactory& makeRoot)
    : options_(options), session_(options, makeRoot, audio_, desktopPlatform()), renderer_(rt::Stage::WIDTH, rt::Stage::HEIGHT) {}

// A tick limit of 0 is over before the first tick; with no limit set, only an exit request ends
// the run.
bool HeadlessBackend::finished() const {
    return session_.runtime().exitRequested() || (options_.ticks && session_.runtime().tickCount() >= *options_.ticks);
}

bool HeadlessBackend::step() {
    if (finished()) return false;
    pace();
    session_.runtime().tick();
    return true;
}

// A time-out the game counts in ticks then lasts as long as in a window, so a reply from a real
// server arrives in time; with nothing in flight the clock runs free.
void HeadlessBackend::pace() {
    if (!options_.realtime && !session_.networkBusy()) {
        pacer_.reset();
        return;
    }
    const double fps = session_.runtime().stage().frameRate();
    const auto now = FramePacer::Clock::now();
    // The request started during the tick just run: the next one is a frame after it.
    if (!pacer_) pacer_.emplace(options_.realtime ? now : now + FramePacer::period(fps));
    std::this_thread::sleep_until(pacer_->due());
    pacer_->ticked(FramePacer::Clock::now(), fps);
}

bool HeadlessBackend::screenshot(const std::string& path) {
    renderer_.render(session_.runtime().stage());
    return renderer_.writePng(path);
}

void HeadlessBackend::dump(std::ostream& out) const { dumpTree(session_.runtime().stage(), out); }

// Standard output is flushed first so that earlier dumps come before the message when both streams
// share a destination. Returning the code lets run() report and leave in one statement.
int HeadlessBackend::fail(int code, const std::string& message) {
    std::cout.flush();
    std::cerr << message << std::endl;
    exitCode_ = code;
    return code;
}

bool HeadlessBackend::runScript(ScriptFeed& feed) {
    ScriptRunner runner(*this, feed);
    for (;;) {
        const ScriptRunner::Next next = runner.advance();
        if (next != ScriptRunner::Next::Tick) {
            exitCode_ = runner.exitCode();
            return next == ScriptRunner::Next::Ended;
        }
        if (!step()) {
            runner.interrupted();
            exitCode_ = runner.exitCode();
            return false;
        }
        runner.ticked();
    }
}

int HeadlessBackend::run() {
    if (!session_.startError().empty()) return fail(EXIT_BAD_INPUT, session_.startError());

    bool goOn = true;
    if (options_.script == "-") {
        ScriptSource source(std::cin, "<stdin>");
        SourceFeed feed(source);
        goOn = runScript(feed);
        // Standard input reads through stdio, whose read errors look like its end.
        if (goOn && std::ferror(stdin)) {
            fail(EXIT_BAD_INPUT,
                 source.name() + ":" + std::to_string(source.lineNumber() + 1) + ": cannot read the script");
            goOn = false;
        }
    } else if (!options_.script.empty()) {
        std::string text, error;
        if (!readScriptFile(options_.script, text, error)) return fail(EXIT_BAD_INPUT, error);
        std::istringstream in(std::move(text));
        ScriptSource source(in, options_.script);
        SourceFeed feed(source);
        goOn = runScript(feed);
    }

    // Without a script the run goes on until --ticks or the game's exit; a script run ends with
    // its script unless --ticks asks for more.
    const bool scripted = !options_.script.empty();
    if (exitCode_ == 0 && goOn && (!scripted || options_.ticks)) {
        while (step()) {}
    }

    // Written after a failed script too: the last picture shows where the run got stuck.
    if (!options_.screenshotAtEnd.empty() && !screenshot(options_.screenshotAtEnd) && exitCode_ == 0)
        fail(EXIT_WRITE_FAILED, "cannot write screenshot " + options_.screenshotAtEnd);
    std::cout.flush();
    if (exitCode_ != 0) return exitCode_;
    return session_.runtime().exitRequested() ? session_.runtime().exitCode() : 0;
}

int runHeadless(const Options& options, const RootFactory& makeRoot) {
    HeadlessBackend backend(options, makeRoot);
    return backend.run();
}

}  // namespace backend

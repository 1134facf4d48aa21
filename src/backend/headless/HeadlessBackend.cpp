#include "backend/headless/HeadlessBackend.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "backend/DesktopPlatform.h"
#include "backend/headless/Dump.h"
#include "runtime/Stage.h"

namespace backend {

HeadlessBackend::HeadlessBackend(const Options& options, const RootFactory& makeRoot)
    : options_(options), session_(options, makeRoot, audio_, desktopPlatform()), renderer_(rt::Stage::WIDTH, rt::Stage::HEIGHT) {}

bool HeadlessBackend::finished() const {
    return session_.runtime().exitRequested() || (options_.ticks && session_.runtime().tickCount() >= *options_.ticks);
}

bool HeadlessBackend::step() {
    if (finished()) return false;
    session_.runtime().tick();
    return true;
}

bool HeadlessBackend::screenshot(const std::string& path) {
    renderer_.render(session_.runtime().stage());
    return renderer_.writePng(path);
}

void HeadlessBackend::dump(std::ostream& out) const { dumpTree(session_.runtime().stage(), out); }

int HeadlessBackend::fail(int code, const std::string& message) {
    std::cout.flush();
    std::cerr << message << std::endl;
    exitCode_ = code;
    return code;
}

HeadlessBackend::Flow HeadlessBackend::execute(const ScriptCommand& cmd, const ScriptSource& source) {
    rt::Runtime& rt = session_.runtime();
    switch (cmd.op) {
    case ScriptOp::Wait:
        for (std::uint64_t i = 0; i < cmd.ticks; ++i) {
            if (!step()) return Flow::Stop;
        }
        return Flow::Continue;
    case ScriptOp::Click:
        rt.queuePointerDown(cmd.x1, cmd.y1);
        rt.queuePointerUp(cmd.x1, cmd.y1);
        return Flow::Continue;
    case ScriptOp::Down: rt.queuePointerDown(cmd.x1, cmd.y1); return Flow::Continue;
    case ScriptOp::Up: rt.queuePointerUp(cmd.x1, cmd.y1); return Flow::Continue;
    case ScriptOp::Move: rt.queuePointerMove(cmd.x1, cmd.y1); return Flow::Continue;
    case ScriptOp::Drag: {
        // The press and the first step share a tick, the last step and the release too:
        // the drag takes exactly TICKS ticks.
        rt.queuePointerDown(cmd.x1, cmd.y1);
        for (std::uint64_t i = 1; i <= cmd.ticks; ++i) {
            const double f = static_cast<double>(i) / static_cast<double>(cmd.ticks);
            const double x = cmd.x1 + (cmd.x2 - cmd.x1) * f, y = cmd.y1 + (cmd.y2 - cmd.y1) * f;
            rt.queuePointerMove(x, y);
            if (i == cmd.ticks) rt.queuePointerUp(x, y);
            if (!step()) return Flow::Stop;
        }
        return Flow::Continue;
    }
    case ScriptOp::Tap: {
        auto target = findByPath(rt.stage(), cmd.text);
        if (!target) {
            fail(EXIT_BAD_INPUT, source.where() + "tap " + cmd.text + ": no visible object matches");
            return Flow::Stop;
        }
        const rt::Rect b = target->getBounds(nullptr);
        rt::Point at = b.empty() ? target->localToGlobal({0, 0}) : rt::Point{b.x + b.width / 2, b.y + b.height / 2};
        rt.queuePointerDown(at.x, at.y);
        rt.queuePointerUp(at.x, at.y);
        return Flow::Continue;
    }
    case ScriptOp::Key:
        rt.queueKeyDown(cmd.key);
        rt.queueKeyUp(cmd.key);
        return Flow::Continue;
    case ScriptOp::Deactivate: rt.queueDeactivate(); return Flow::Continue;
    case ScriptOp::Activate: rt.queueActivate(); return Flow::Continue;
    case ScriptOp::Screenshot:
        if (!screenshot(cmd.text)) {
            fail(EXIT_WRITE_FAILED, source.where() + "cannot write screenshot " + cmd.text);
            return Flow::Stop;
        }
        return Flow::Continue;
    case ScriptOp::Dump:
        if (cmd.text == "-") {
            dump(std::cout);
            std::cout << ".\n";
            std::cout.flush();
        } else {
            std::ofstream out(cmd.text, std::ios::out | std::ios::trunc);
            if (out) dump(out);
            if (!out || !out.flush()) {
                fail(EXIT_WRITE_FAILED, source.where() + "cannot write dump " + cmd.text);
                return Flow::Stop;
            }
        }
        return Flow::Continue;
    case ScriptOp::WaitLog: {
        std::uint64_t waited = 0;
        while (!session_.log().takeLineContaining(cmd.text)) {
            // Reaching --ticks or the game's exit while waiting is a time-out too: the text
            // was never seen.
            if (waited == cmd.ticks || !step()) {
                fail(EXIT_WAIT_TIMEOUT, source.where() + "wait-log \"" + cmd.text + "\": not seen within " +
                                            std::to_string(waited) + " ticks");
                return Flow::Stop;
            }
            ++waited;
        }
        return Flow::Continue;
    }
    case ScriptOp::Quit: return Flow::Stop;
    }
    return Flow::Continue;
}

HeadlessBackend::Flow HeadlessBackend::runScript(ScriptSource& source) {
    while (auto cmd = source.next()) {
        if (session_.runtime().exitRequested()) return Flow::Stop;
        if (execute(*cmd, source) == Flow::Stop) return Flow::Stop;
    }
    if (!source.error().empty()) {
        fail(EXIT_BAD_INPUT, source.where() + source.error());
        return Flow::Stop;
    }
    return Flow::Continue;
}

int HeadlessBackend::run() {
    if (!session_.startError().empty()) return fail(EXIT_BAD_INPUT, session_.startError());

    Flow flow = Flow::Continue;
    if (options_.script == "-") {
        ScriptSource source(std::cin, "<stdin>");
        flow = runScript(source);
        // Standard input reads through stdio, whose read errors look like its end.
        if (flow == Flow::Continue && std::ferror(stdin)) {
            fail(EXIT_BAD_INPUT,
                 source.name() + ":" + std::to_string(source.lineNumber() + 1) + ": cannot read the script");
            flow = Flow::Stop;
        }
    } else if (!options_.script.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(options_.script, ec))
            return fail(EXIT_BAD_INPUT, "cannot read script " + options_.script + ": it is a folder");
        std::ifstream file(options_.script, std::ios::binary);
        if (!file) return fail(EXIT_BAD_INPUT, "cannot read script " + options_.script);
        // The whole file is checked first, so a bad line stops the run before it starts; what
        // passed is kept (at most the size cap), as a pipe cannot be read twice.
        std::string text;
        {
            ScriptSource source(file, options_.script, MAX_SCRIPT_FILE_BYTES);
            source.copyTo(&text);
            while (source.next()) {}
            if (!source.error().empty()) return fail(EXIT_BAD_INPUT, source.where() + source.error());
        }
        std::istringstream in(std::move(text));
        ScriptSource source(in, options_.script);
        flow = runScript(source);
    }

    // Without a script the run goes on until --ticks or the game's exit; a script run ends with
    // its script unless --ticks asks for more.
    const bool scripted = !options_.script.empty();
    if (exitCode_ == 0 && flow == Flow::Continue && (!scripted || options_.ticks)) {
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

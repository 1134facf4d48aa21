#include "backend/headless/HeadlessBackend.h"

#include <iostream>
#include <sstream>

#include "backend/headless/Dump.h"
#include "render/PangoTextEngine.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"

namespace backend {

LogTap::~LogTap() {
    if (sink_) rt::removeLogSink(sink_);
}

bool LogTap::open(const std::string& logFile, bool echoToStdout, bool keepLines) {
    echo_ = echoToStdout;
    keep_ = keepLines;
    if (!logFile.empty()) {
        file_.open(logFile, std::ios::out | std::ios::trunc);
        if (!file_) return false;
    }
    if (!sink_) sink_ = rt::addLogSink([this](std::string_view line) { write(line); });
    return true;
}

void LogTap::write(std::string_view line) {
    if (echo_) {
        std::cout << line << '\n';
        std::cout.flush();
    }
    if (file_.is_open()) {
        file_ << line << '\n';
        file_.flush();
    }
    if (keep_) lines_.emplace_back(line);
}

bool LogTap::takeLineContaining(const std::string& text) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].find(text) != std::string::npos) {
            lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return true;
        }
    }
    // Nothing kept can match any more: drop it so a long run does not pile up lines.
    lines_.clear();
    return false;
}

HeadlessBackend::HeadlessBackend(const Options& options, const RootFactory& makeRoot) : options_(options) {
    if (!log_.open(options.logFile, true, !options.script.empty())) {
        startError_ = "cannot open log file " + options.logFile;
        return;
    }
    // Text is measured by the one engine the renderer draws with, from the first line of code on.
    (void)render::PangoTextEngine::shared();
    services_ = platform::makeDesktopServices(platformConfig(options));
    platform::setServices(services_.get());
    runtime_ = std::make_unique<rt::Runtime>();
    runtime_->setAudioSink(&audio_);
    runtime_->addPollHook([this] { services_->poll(); });
    runtime_->stage().setFrameRate(options.settings.frameRate);
    renderer_ = std::make_unique<render::Renderer>(rt::Stage::WIDTH, rt::Stage::HEIGHT);
    root_ = makeRoot(options.scene);
    if (root_) runtime_->stage().addChild(root_);
}

HeadlessBackend::~HeadlessBackend() {
    // The tree goes before the renderer and the sinks it may still use.
    root_.reset();
    runtime_.reset();
    if (platform::services() == services_.get()) platform::setServices(nullptr);
}

bool HeadlessBackend::finished() const {
    return runtime_->exitRequested() || (options_.ticks && runtime_->tickCount() >= *options_.ticks);
}

bool HeadlessBackend::step() {
    if (finished()) return false;
    runtime_->tick();
    return true;
}

bool HeadlessBackend::screenshot(const std::string& path) {
    renderer_->render(runtime_->stage());
    return renderer_->writePng(path);
}

void HeadlessBackend::dump(std::ostream& out) const { dumpTree(runtime_->stage(), out); }

int HeadlessBackend::fail(int code, const std::string& message) {
    std::cout.flush();
    std::cerr << message << std::endl;
    exitCode_ = code;
    return code;
}

HeadlessBackend::Flow HeadlessBackend::execute(const ScriptCommand& cmd, const ScriptSource& source) {
    rt::Runtime& rt = *runtime_;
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
            while (!log_.takeLineContaining(cmd.text)) {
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
        if (runtime_->exitRequested()) return Flow::Stop;
        if (execute(*cmd, source) == Flow::Stop) return Flow::Stop;
    }
    if (!source.error().empty()) {
        fail(EXIT_BAD_INPUT, source.where() + source.error());
        return Flow::Stop;
    }
    return Flow::Continue;
}

int HeadlessBackend::run() {
    if (!startError_.empty()) return fail(EXIT_BAD_INPUT, startError_);

    Flow flow = Flow::Continue;
    if (options_.script == "-") {
        ScriptSource source(std::cin, "<stdin>");
        flow = runScript(source);
    } else if (!options_.script.empty()) {
        std::ifstream file(options_.script);
        std::stringstream text;
        text << file.rdbuf();
        if (!file) return fail(EXIT_BAD_INPUT, "cannot read script " + options_.script);
        // The whole file is checked first, so a bad line stops the run before it starts.
        {
            std::istringstream check(text.str());
            ScriptSource source(check, options_.script);
            while (source.next()) {
            }
            if (!source.error().empty()) return fail(EXIT_BAD_INPUT, source.where() + source.error());
        }
        std::istringstream in(text.str());
        ScriptSource source(in, options_.script);
        flow = runScript(source);
    }
    if (exitCode_ != 0) return exitCode_;

    // Without a script the run goes on until --ticks or the game's exit; a script run ends with
    // its script unless --ticks asks for more.
    const bool scripted = !options_.script.empty();
    if (flow == Flow::Continue && (!scripted || options_.ticks)) {
        while (step()) {
        }
    }

    if (!options_.screenshotAtEnd.empty() && !screenshot(options_.screenshotAtEnd))
        return fail(EXIT_WRITE_FAILED, "cannot write screenshot " + options_.screenshotAtEnd);
    std::cout.flush();
    return runtime_->exitRequested() ? runtime_->exitCode() : 0;
}

int runHeadless(const Options& options, const RootFactory& makeRoot) {
    HeadlessBackend backend(options, makeRoot);
    return backend.run();
}

}  // namespace backend

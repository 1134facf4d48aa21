#pragma once
// The headless backend: a virtual clock ticking as fast as it can, scripted input, and the
// same frame buffer a window would show, written out as PNG on request.
#include <cstdint>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/headless/Options.h"
#include "backend/headless/Script.h"
#include "platform/Services.h"
#include "render/Renderer.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"

namespace backend {

// Makes the root display object of a scene ("demo", "game").
using RootFactory = std::function<std::shared_ptr<rt::DisplayObject>(const std::string& scene)>;

// Exit codes of a run besides the game's own.
constexpr int EXIT_BAD_INPUT = 2;      // bad command line or script line, tap without a match
constexpr int EXIT_WAIT_TIMEOUT = 3;   // wait-log did not see its text
constexpr int EXIT_WRITE_FAILED = 1;   // a screenshot or dump could not be written

// Sends every log line to stdout and, when asked, to a file (flushed per line so that a killed
// run keeps its log); keeps the lines a script has not yet waited for.
class LogTap {
public:
    LogTap() = default;
    ~LogTap();
    LogTap(const LogTap&) = delete;
    LogTap& operator=(const LogTap&) = delete;

    // False when the file cannot be opened for writing.
    bool open(const std::string& logFile, bool echoToStdout, bool keepLines);
    // The first kept line containing text; it and every line before it are dropped, so the next
    // wait only sees what came after.
    bool takeLineContaining(const std::string& text);

private:
    void write(std::string_view line);
    int sink_ = 0;
    bool echo_ = true;
    bool keep_ = false;
    std::ofstream file_;
    std::vector<std::string> lines_;
};

class HeadlessBackend {
public:
    HeadlessBackend(const Options& options, const RootFactory& makeRoot);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // Runs the script and the ticks the options ask for; returns the exit code.
    int run();

    // One tick, unless the run is over (--ticks reached or the game asked to exit). Returns
    // whether it ticked.
    bool step();
    [[nodiscard]] bool finished() const;

    // Draws the current picture and writes it; false on a write failure.
    bool screenshot(const std::string& path);
    void dump(std::ostream& out) const;

    [[nodiscard]] rt::Runtime& runtime() { return *runtime_; }
    [[nodiscard]] const rt::RecordingAudioSink& audio() const { return audio_; }

private:
    enum class Flow { Continue, Stop };
    // Runs one command; on a failure sets exitCode_ and stops.
    Flow execute(const ScriptCommand& cmd, const ScriptSource& source);
    Flow runScript(ScriptSource& source);
    int fail(int code, const std::string& message);

    const Options& options_;
    LogTap log_;
    rt::RecordingAudioSink audio_;  // outlives the runtime, whose objects may stop sounds
    std::unique_ptr<platform::Services> services_;  // outlives the game that calls them
    std::unique_ptr<rt::Runtime> runtime_;
    std::unique_ptr<render::Renderer> renderer_;
    std::shared_ptr<rt::DisplayObject> root_;
    std::string startError_;
    int exitCode_ = 0;
};

// The headless run of the program: returns its exit code.
int runHeadless(const Options& options, const RootFactory& makeRoot);

}  // namespace backend

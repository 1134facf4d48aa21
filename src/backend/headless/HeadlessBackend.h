#pragma once
// The headless backend: a virtual clock ticking as fast as it can, scripted input, and the
// same frame buffer a window would show, written out as PNG on request.
#include <iosfwd>
#include <memory>
#include <string>

#include "backend/headless/Options.h"
#include "backend/headless/Script.h"
#include "backend/headless/Session.h"
#include "render/Renderer.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"

namespace backend {

// Exit codes of a run besides the game's own.
constexpr int EXIT_BAD_INPUT = 2;     // bad command line or script line, tap without a match
constexpr int EXIT_WAIT_TIMEOUT = 3;  // wait-log did not see its text
constexpr int EXIT_WRITE_FAILED = 1;  // a screenshot or dump could not be written

class HeadlessBackend {
public:
    HeadlessBackend(const Options& options, const RootFactory& makeRoot);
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

    [[nodiscard]] rt::Runtime& runtime() { return session_.runtime(); }
    [[nodiscard]] const rt::RecordingAudioSink& audio() const { return audio_; }

private:
    enum class Flow { Continue, Stop };
    // Runs one command; on a failure sets exitCode_ and stops.
    Flow execute(const ScriptCommand& cmd, const ScriptSource& source);
    Flow runScript(ScriptSource& source);
    int fail(int code, const std::string& message);

    const Options& options_;
    rt::RecordingAudioSink audio_;  // outlives the session's runtime, whose objects may stop sounds
    Session session_;
    render::Renderer renderer_;
    int exitCode_ = 0;
};

// The headless run of the program: returns its exit code.
int runHeadless(const Options& options, const RootFactory& makeRoot);

}  // namespace backend

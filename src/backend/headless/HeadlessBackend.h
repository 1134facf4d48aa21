#pragma once
// The headless backend: a virtual clock ticking as fast as it can, scripted input, and the
// same frame buffer a window would show, written out as PNG on request.
#include <iosfwd>
#include <memory>
#include <string>

#include "backend/Options.h"
#include "backend/Session.h"
#include "backend/headless/Script.h"
#include "render/Renderer.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"

namespace backend {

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

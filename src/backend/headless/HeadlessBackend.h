#pragma once
// The headless backend: a virtual clock ticking as fast as it can, scripted input, and the
// same frame buffer a window would show, written out as PNG on request.
#include <iosfwd>
#include <memory>
#include <string>

#include "backend/FramePacer.h"
#include "backend/Options.h"
#include "backend/ScriptRunner.h"
#include "backend/Session.h"
#include "render/Renderer.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"

namespace backend {

class HeadlessBackend : private ScriptHost {
public:
    HeadlessBackend(const Options& options, const RootFactory& makeRoot);
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // Runs the script and the ticks the options ask for; returns the exit code.
    int run();

    // One tick, unless the run is over (--ticks reached or the game asked to exit). Returns
    // whether it ticked. While a request is in flight (always, with --realtime) it first waits
    // until a frame of real time has passed since the tick before, or since the request started.
    bool step();
    [[nodiscard]] bool finished() const;

    // Draws the current picture and writes it; false on a write failure.
    bool screenshot(const std::string& path);
    void dump(std::ostream& out) const;

    [[nodiscard]] rt::Runtime& runtime() override { return session_.runtime(); }
    [[nodiscard]] const rt::RecordingAudioSink& audio() const { return audio_; }

private:
    // Runs the script to its end; false when the run stops with it (quit, a failure, the end of
    // the ticks).
    bool runScript(ScriptFeed& feed);
    void pace();
    int fail(int code, const std::string& message);

    LogTap& log() override { return session_.log(); }
    bool networkIdle() override { return session_.networkIdle(); }
    bool writeScreenshot(const std::string& path) override { return screenshot(path); }

    const Options& options_;
    rt::RecordingAudioSink audio_;  // outlives the session's runtime, whose objects may stop sounds
    Session session_;
    render::Renderer renderer_;
    std::optional<FramePacer> pacer_;  // while ticks are paced
    int exitCode_ = 0;
};

// The headless run of the program: returns its exit code.
int runHeadless(const Options& options, const RootFactory& makeRoot);

}  // namespace backend

#pragma once
// What every backend sets up for one run of the program, in the order it needs.
#include <functional>
#include <memory>
#include <string>

#include "backend/LogTap.h"
#include "backend/Options.h"
#include "platform/Services.h"
#include "runtime/Context.h"
#include "runtime/DisplayObject.h"
#include "runtime/Runtime.h"
#include "runtime/Sound.h"

namespace backend {

// Makes the root display object of a scene ("demo", "game").
using RootFactory = std::function<std::shared_ptr<rt::DisplayObject>(const std::string& scene)>;

// What a backend brings to its session: the drawing (the text engine that measures, the stage
// drawer) and the outside-world services of its platform. The desktop's is in DesktopPlatform.h.
struct SessionPlatform {
    std::function<void()> installDrawing;
    std::function<std::unique_ptr<platform::Services>(const platform::PlatformConfig&)> makeServices;
};

// The run's context, the log, the random seed, the text engine, the platform services (kept in
// the context, polled every tick), the runtime with the build's frame rate and the audio sink,
// and the root on the stage.
// The audio sink belongs to the caller and must outlive the session.
class Session {
public:
    Session(const Options& options, const RootFactory& makeRoot, rt::AudioSink& audio,
            const SessionPlatform& platform);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Empty when the session started; else why not (the log file could not be opened).
    [[nodiscard]] const std::string& startError() const { return startError_; }

    [[nodiscard]] rt::Runtime& runtime() const { return *runtime_; }
    [[nodiscard]] LogTap& log() { return log_; }
    [[nodiscard]] platform::Services& services() { return *services_; }

    // A request waits for a server or a picture for its decode: ticks must not outrun real time.
    [[nodiscard]] bool networkBusy() const;
    // Nothing in flight and nothing waiting to be delivered.
    [[nodiscard]] bool networkIdle() const;

private:
    rt::Context context_;                           // the run's state: built first, ended last
    LogTap log_;                                    // first in, last out: teardown may still log
    std::unique_ptr<platform::Services> services_;  // outlive the game that calls them
    std::unique_ptr<rt::Runtime> runtime_;
    std::shared_ptr<rt::DisplayObject> root_;
    std::string startError_;
};

}  // namespace backend

#include "backend/Session.h"

#include <sys/stat.h>

#include "platform/Http.h"
#include "platform/Images.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/Stage.h"

namespace backend {

namespace {

// Same device and inode: also through another name, a link or a relative path.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

Session::Session(const Options& options, const RootFactory& makeRoot, rt::AudioSink& audio,
                 const SessionPlatform& platform) {
    // Set up in full even then, so that every part is there when the caller reports the error.
    // Opening the log replaces its file, which must not be the script about to be read.
    if (!options.logFile.empty() && options.script != "-" && sameFile(options.logFile, options.script))
        startError_ = "--log " + options.logFile + " is the script file: refusing to overwrite it";
    else if (!log_.open(options.logFile, true, !options.script.empty()))
        startError_ = "cannot open log file " + options.logFile;
    // A run repeats with its seed: the draws come from this context's source.
    if (options.seed) rt::seedRandom(*options.seed);
    // Text is measured by the engine the backend draws with, from the first line of game code on.
    platform.installDrawing();
    platform::PlatformConfig config = platformConfig(options);
    config.report = [](const std::string& line) { rt::log(line); };
    services_ = platform.makeServices(config);
    platform::setServices(services_.get());
    runtime_ = std::make_unique<rt::Runtime>();
    runtime_->setAudioSink(&audio);
    runtime_->stage().setFrameRate(options.settings.frameRate);
    runtime_->addPollHook([this] { services_->poll(); });
    root_ = makeRoot(options.scene);
    if (root_) runtime_->stage().addChild(root_);
    // A start brings the app to the front like every return to it; the activation comes on
    // the second tick, once the root's first frame has set up the services that count it.
    runtime_->schedule(0, false, [rt = runtime_.get()] { rt->queueActivate(); });
}

bool Session::networkBusy() const {
    return services_->http->inFlightCount() > 0 || services_->images->pendingCount() > 0;
}

bool Session::networkIdle() const {
    return services_->http->pendingCount() == 0 && services_->images->pendingCount() == 0;
}

Session::~Session() {
    root_.reset();
    runtime_.reset();
    if (platform::services() == services_.get()) platform::setServices(nullptr);
}

}  // namespace backend

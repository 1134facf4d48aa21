#include "backend/Session.h"

#include "render/PangoTextEngine.h"
#include "runtime/Stage.h"

namespace backend {

Session::Session(const Options& options, const RootFactory& makeRoot, rt::AudioSink& audio) {
    // Set up in full even then, so that every part is there when the caller reports the error.
    if (!log_.open(options.logFile, true, !options.script.empty()))
        startError_ = "cannot open log file " + options.logFile;
    // Text is measured by the engine the renderer draws with, from the first line of game code on.
    (void)render::PangoTextEngine::shared();
    services_ = platform::makeDesktopServices(platformConfig(options));
    platform::setServices(services_.get());
    runtime_ = std::make_unique<rt::Runtime>();
    runtime_->setAudioSink(&audio);
    runtime_->stage().setFrameRate(options.settings.frameRate);
    runtime_->addPollHook([this] { services_->poll(); });
    root_ = makeRoot(options.scene);
    if (root_) runtime_->stage().addChild(root_);
}

Session::~Session() {
    root_.reset();
    runtime_.reset();
    if (platform::services() == services_.get()) platform::setServices(nullptr);
}

}  // namespace backend

#pragma once
// Shared set-up of the consent targets: the registered game on fake services, quiet logs, and
// one popup interpreter on the stage per input, disposed of afterwards.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Registration.h"
#include "platform/FakeServices.h"
#include "privacy/CtrlEU.h"
#include "privacy/PrivacyPolicy.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace consentfuzz {

struct World {
    World() {
        platform::setServices(services.get());
        app::registerAll();
        rt::addLogSink([](std::string_view) {});
        runtime.addPollHook([this] { services->poll(); });
    }
    std::unique_ptr<platform::Services> services = platform::makeFakeServices();
    rt::Runtime runtime;
};

inline World& world() {
    static World w;
    return w;
}

// Runs fn(interpreter, runtime) with a fresh interpreter on the stage, then clears the stage.
template <class Fn>
void withInterpreter(Fn fn) {
    rt::Runtime& runtime = world().runtime;
    auto ctrl = std::make_shared<CtrlEU>(false);
    runtime.stage().addChild(ctrl);
    fn(*ctrl, runtime);
    ctrl->dispose();
    runtime.stage().removeChildren();
}

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace consentfuzz

// Popup descriptions from the consent server: any text applies without a crash, builds only
// known elements, and leaves the interpreter usable for the next one.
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

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto ctrl = std::make_shared<CtrlEU>(false);
    world.runtime.stage().addChild(ctrl);
    ctrl->parse(text);
    world.runtime.tick();
    ctrl->showSettings();
    world.runtime.tick();
    ctrl->dispose();
    world.runtime.stage().removeChildren();
    return 0;
}

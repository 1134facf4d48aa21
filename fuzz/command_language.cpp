// Command lists from popup descriptions: any text runs without a crash against a popup that
// holds one element of every kind.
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

const char* const POPUPS =
    "popup_group:{ popup_a:{ ctrl_c:{ }, pic_p:{ defPic:'BmpBgHoney' }, vec_v:{ defPic:'VecBgBlue' }, "
    "txt_t:{ text:'Hi <a onPress=[int_l=1;]>there</a>' }, btn_b:{ }, scroll_s:{ }, prtask_t:{ }, agebtns9_a:{ }, "
    "agebtns20_g:{ } }, popup_b:{ txt_x:{ text:'B' } }, popup_parents_flag:{ btn_ok:{ } } }";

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
    ctrl->parse(POPUPS);
    ctrl->parseCmdList(text);
    // The same list as every element's per-frame list.
    ctrl->parseCmdList("ctrl_c.onEf=cmd_" + text.substr(0, text.find_first_of(" \t;")) + "; ");
    world.runtime.tick();
    ctrl->dispose();
    world.runtime.stage().removeChildren();
    return 0;
}

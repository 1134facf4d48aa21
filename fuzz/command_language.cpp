// Command lists from popup descriptions: any text runs without a crash against a popup that
// holds one element of every kind.
// fuzz-max-len: 1048576
#include <cstddef>
#include <cstdint>
#include <string>

#include "ConsentFuzz.h"

namespace {

const char* const POPUPS =
    "popup_group:{ popup_a:{ ctrl_c:{ }, pic_p:{ defPic:'BmpBgHoney' }, vec_v:{ defPic:'VecBgBlue' }, "
    "txt_t:{ text:'Hi <a onPress=[int_l=1;]>there</a>' }, btn_b:{ }, scroll_s:{ }, prtask_t:{ }, agebtns9_a:{ }, "
    "agebtns20_g:{ } }, popup_b:{ txt_x:{ text:'B' } }, popup_parents_flag:{ btn_ok:{ } } }";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = consentfuzz::text(data, size);
    consentfuzz::withInterpreter([&](CtrlEU& ctrl, rt::Runtime& runtime) {
        ctrl.parse(POPUPS);
        ctrl.parseCmdList(text);
        // The same list as every element's per-frame list.
        ctrl.parseCmdList("ctrl_c.onEf=cmd_" + text.substr(0, text.find_first_of(" \t;")) + "; ");
        runtime.tick();
    });
    return 0;
}

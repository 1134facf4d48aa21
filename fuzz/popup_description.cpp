// Popup descriptions from the consent server: any text applies without a crash, builds only
// known elements, and leaves the interpreter usable for the next one.
// fuzz-max-len: 1048576
#include <cstddef>
#include <cstdint>

#include "ConsentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    consentfuzz::withInterpreter([&](CtrlEU& ctrl, rt::Runtime& runtime) {
        ctrl.parse(consentfuzz::text(data, size));
        runtime.tick();
        ctrl.showSettings();
        runtime.tick();
    });
    return 0;
}

// The privacy page as the privacy view shows it: any page cleans, converts and lays out with the
// real text engine without a crash, into a text of finite height.
// fuzz-max-len: 1048576
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ConsentFuzz.h"
#include "privacy/PrivacyHtml.h"
#include "render/PangoTextEngine.h"
#include "runtime/TextField.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool installed = [] {
        (void)consentfuzz::world();
        render::PangoTextEngine::measureWith();
        return true;
    }();
    (void)installed;
    auto& policy = PrivacyPolicy::INS();
    policy.updText(privacyhtml::clean(consentfuzz::text(data, size)));
    auto tf = policy.txt();
    if (!tf) std::abort();
    if (!std::isfinite(tf->textHeight()) || tf->textHeight() < 0) {
        std::fprintf(stderr, "text height %g\n", tf->textHeight());
        std::abort();
    }
    return 0;
}

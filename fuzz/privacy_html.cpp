// The privacy page from the consent server: any HTML cleans and converts without a crash, and
// the result is markup the text field reads.
// fuzz-max-len: 1048576
#include <cstddef>
#include <cstdint>
#include <string>

#include "privacy/PrivacyHtml.h"
#include "runtime/TextField.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string html(reinterpret_cast<const char*>(data), size);
    const std::string rich = privacyhtml::toRichText(privacyhtml::clean(html), "#FF9715");
    rt::TextField field;
    field.setHtmlText(rich);
    (void)field.text();
    return 0;
}

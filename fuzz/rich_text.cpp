// Rich text from outside (server texts): any markup parses without a crash, and what the field
// writes back as markup reads back to the same runs.
// fuzz-max-len: 262144
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/TextField.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string html(reinterpret_cast<const char*>(data), size);
    rt::TextField field;
    field.setBoxSize(200, 50);
    field.setHtmlText(html);
    (void)field.text();
    (void)field.numLines();
    const std::string written = field.htmlText();
    rt::TextField again;
    again.setHtmlText(written);
    if (again.text() != field.text()) std::abort();
    return 0;
}

// The length-prefixed text files of the consent controller: any bytes read as a text or as
// none, and a text read back writes the same counted bytes.
// fuzz-max-len: 65600
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "privacy/LengthPrefixedText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    auto text = ptx::decode(bytes);
    if (!text) return 0;
    if (size == 0) return text->empty() ? 0 : (std::abort(), 0);
    auto again = ptx::encode(*text);
    if (!again || again->size() > size || !std::equal(again->begin(), again->end(), bytes.begin())) std::abort();
    return 0;
}

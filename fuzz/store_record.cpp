// The store's reading of a record file: whatever the file holds, reading gives an object
// or nothing, and a read record survives writing and reading again unchanged.
// fuzz-max-len: 1048640
#include "platform/MemoryStore.h"
#include "platform/Store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = platform::parseRecord(text);
    if (parsed) {
        if (!parsed->is_object()) std::abort();
        const std::string written = platform::serializeRecord(*parsed);
        auto again = platform::parseRecord(written);
        if (!again || platform::serializeRecord(*again) != written) std::abort();
    }
    platform::MemoryStore store({{"Purrwick", text}});
    platform::Store::Value* record = store.record("Purrwick");
    if (!record || !record->is_object()) std::abort();
    store.set("Purrwick", "levelMax", 3);
    if (!store.flush("Purrwick")) std::abort();
    return 0;
}

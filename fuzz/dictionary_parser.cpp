// Feeds arbitrary bytes to the dictionary parser as the text of an embedded file, then looks up
// every parsed key, a few fixed keys and keys taken from the input, with and without a reserve.
// fuzz-max-len: 262144
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "localization/LocalizationDictionary.h"

namespace {

class FuzzDictionary : public LocalizationDictionary {
public:
    void load(std::string_view bytes, bool traceConstants) {
        _generateConstByTrace = traceConstants;
        parseAndFillDic(textOfFile(bytes));
    }
    void reserve(std::string_view bytes) { reserveDictionary(bytes); }
    void check(const std::vector<std::string>& keys) const { checkForError(keys); }
    // Keys; aborts when a value kept a backslash or a lookup disagrees with the map.
    [[nodiscard]] std::vector<std::string> checkedKeys() const {
        std::vector<std::string> out;
        for (const auto& [k, v] : _dic) {
            if (v.find('\\') != std::string::npos) std::abort();
            if (!v.empty() && getTxt(k) != v) std::abort();
            out.push_back(k);
        }
        return out;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool trace = size > 0 && (data[0] & 1) != 0;

    FuzzDictionary dic;
    dic.load(bytes, trace);
    std::vector<std::string> keys = dic.checkedKeys();
    (void)dic.getTxt("IDS_TR_PLAY");
    (void)dic.getTxt("");

    // The second half as the reserve: lookups then fall through to it.
    dic.reserve(bytes.substr(size / 2));
    for (const auto& k : keys) (void)dic.getTxt(k);
    for (std::size_t i = 0; i + 8 <= size && i < 64; i += 8) (void)dic.getTxt(std::string(bytes.substr(i, 8)));
    keys.push_back("IDS_TR_PLAY");
    keys.push_back("IDS_TR_PLAY");
    dic.check(keys);

    // Parsing again must start from an empty map.
    dic.load(bytes.substr(0, size / 3), false);
    return 0;
}

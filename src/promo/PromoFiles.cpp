#include "promo/PromoFiles.h"

namespace promo {

std::optional<std::vector<std::uint8_t>> encodeText(std::string_view text) {
    if (text.size() > MAX_TEXT_BYTES) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() + 2);
    out.push_back(static_cast<std::uint8_t>(text.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(text.size() & 0xFF));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

std::optional<std::string> decodeText(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::string();
    if (bytes.size() < 2) return std::nullopt;
    const std::size_t count = (static_cast<std::size_t>(bytes[0]) << 8) | bytes[1];
    if (bytes.size() - 2 < count) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes.data() + 2), count);
}

std::string readTextFile(platform::Files& files, platform::FileRoot root, std::string_view path) {
    if (!files.exists(root, path)) return {};
    auto bytes = files.readFile(root, path);
    if (!bytes) return {};
    return decodeText(*bytes).value_or(std::string());
}

bool writeTextFile(platform::Files& files, platform::FileRoot root, std::string_view path, std::string_view text) {
    auto bytes = encodeText(text);
    if (!bytes) return false;
    return files.writeFile(root, path, std::span<const std::uint8_t>(*bytes)).ok();
}

bool probeExternalStorage(platform::Files& files, std::string_view dir) {
    const std::string path = std::string(dir) + "/support.tss";
    return files.createEmptyFile(platform::FileRoot::Documents, path).ok();
}

}  // namespace promo

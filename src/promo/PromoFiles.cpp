/*
 * Reads and writes the caches' small text files and tests the documents directory by creating a
 * marker file. Reading turns each failure into an empty text, so callers cannot tell an empty file
 * from an absent one.
 */
#include "promo/PromoFiles.h"

namespace promo {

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

// Success leaves the marker file in place.
bool probeExternalStorage(platform::Files& files, std::string_view dir) {
    const std::string path = std::string(dir) + "/support.tss";
    return files.createEmptyFile(platform::FileRoot::Documents, path).ok();
}

}  // namespace promo

/*
 * Turns a text into counted bytes and back, and does the same against the private file root, where
 * decode checks the count before it copies anything.
 */
#include "privacy/LengthPrefixedText.h"

#include "platform/Files.h"

namespace ptx {

std::optional<std::vector<std::uint8_t>> encode(std::string_view text) {
    if (text.size() > MAX_BYTES) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() + 2);
    // High byte first: 300 bytes of text give the prefix 01 2C.
    out.push_back(static_cast<std::uint8_t>(text.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(text.size() & 0xFF));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

std::optional<std::string> decode(std::span<const std::uint8_t> bytes) {
    // A file of zero bytes counts as an empty text, whereas a single byte is half a count and
    // fails.
    if (bytes.empty()) return std::string();
    if (bytes.size() < 2) return std::nullopt;
    const std::size_t count = (static_cast<std::size_t>(bytes[0]) << 8) | bytes[1];
    // Subtracting is sound because at least two bytes are known to be present here.
    if (bytes.size() - 2 < count) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes.data() + 2), count);
}

std::optional<std::string> readPrivate(platform::Files& files, std::string_view path) {
    if (!files.exists(platform::FileRoot::Private, path)) return std::string();
    // Existence was checked first, so a failed read is reported as none and not mistaken for a
    // missing file.
    auto bytes = files.readFile(platform::FileRoot::Private, path);
    if (!bytes) return std::nullopt;
    return decode(*bytes);
}

bool writePrivate(platform::Files& files, std::string_view path, std::string_view text) {
    auto bytes = encode(text);
    if (!bytes) return false;
    return files.writeFile(platform::FileRoot::Private, path, std::span<const std::uint8_t>(*bytes)).ok();
}

}  // namespace ptx

#pragma once
// The promotion caches' text files (a 16-bit big-endian byte count, then that many bytes of
// UTF-8) and the storage probe that picks where the caches live.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "privacy/LengthPrefixedText.h"

namespace promo {

// The same length-prefixed form as the consent layer's stored texts.
constexpr std::size_t MAX_TEXT_BYTES = ptx::MAX_BYTES;

[[nodiscard]] inline std::optional<std::vector<std::uint8_t>> encodeText(std::string_view text) {
    return ptx::encode(text);
}
[[nodiscard]] inline std::optional<std::string> decodeText(std::span<const std::uint8_t> bytes) {
    return ptx::decode(bytes);
}

// A missing, unreadable or short file reads as "".
[[nodiscard]] std::string readTextFile(platform::Files& files, platform::FileRoot root, std::string_view path);
// False when the text is too long for the format or the write fails.
bool writeTextFile(platform::Files& files, platform::FileRoot root, std::string_view path, std::string_view text);

// True when the empty file "support.tss" can be made under dir in the documents directory:
// the caches of dir then live there, otherwise in the private directory.
bool probeExternalStorage(platform::Files& files, std::string_view dir);

}  // namespace promo

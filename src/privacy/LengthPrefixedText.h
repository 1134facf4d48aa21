#pragma once
// One text per file: an unsigned 16-bit big-endian byte count, then that many bytes of UTF-8.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Files;
}

namespace ptx {

constexpr std::size_t MAX_BYTES = 65535;

// The file's bytes for a text; none when the text does not fit the count.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> encode(std::string_view text);
// The text of a file's bytes; none when the bytes are shorter than their count says. Bytes
// after the counted text are ignored.
[[nodiscard]] std::optional<std::string> decode(std::span<const std::uint8_t> bytes);

// A missing file reads as "", an unreadable or short one as none.
[[nodiscard]] std::optional<std::string> readPrivate(platform::Files& files, std::string_view path);
// False when the text is too long for the format or the write fails.
bool writePrivate(platform::Files& files, std::string_view path, std::string_view text);

}  // namespace ptx

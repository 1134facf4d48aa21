#pragma once
// Bytes as base64 text (the standard alphabet, padded), for storage that holds text only.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::string toBase64(std::span<const std::uint8_t> bytes);
// None for text that is not padded base64 of the standard alphabet.
std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text);

}  // namespace platform

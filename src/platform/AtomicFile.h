#pragma once

#include "platform/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Writes the whole file through a temporary file in the same directory (synced, then
// renamed over the target), so readers see the old or the new content, never a part.
Status writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Reads a whole regular file of at most maxBytes.
Result<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes);

// True for the names writeFileAtomically uses for its temporary files.
[[nodiscard]] bool isTemporaryFileName(std::string_view fileName);

}  // namespace platform

#pragma once

#include "platform/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The three places the game keeps files in.
enum class FileRoot { Private, Documents, Home };

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;
};

// File storage under the three roots. Paths are relative to the root, '/' separated; an
// absolute path or a ".." component is refused with an error value, so no path from
// outside can leave its root.
class Files {
public:
    using Bytes = std::vector<std::uint8_t>;

    virtual ~Files() = default;

    virtual Result<Bytes> readFile(FileRoot root, std::string_view path) = 0;
    // Replaces the file as a whole (temporary file, then rename); creates missing folders.
    virtual Status writeFile(FileRoot root, std::string_view path, std::span<const std::uint8_t> bytes) = 0;
    Status writeFile(FileRoot root, std::string_view path, std::string_view text);
    [[nodiscard]] virtual bool exists(FileRoot root, std::string_view path) = 0;
    virtual Status createDirectories(FileRoot root, std::string_view path) = 0;
    // Creates the file empty, or empties it when it exists.
    virtual Status createEmptyFile(FileRoot root, std::string_view path) = 0;
    // Removes a file or an empty folder; removing what is not there succeeds.
    virtual Status remove(FileRoot root, std::string_view path) = 0;
    // The entries of a folder, sorted by name; "" names the root itself.
    virtual Result<std::vector<DirectoryEntry>> list(FileRoot root, std::string_view path) = 0;
};

// Checks and normalises a caller's relative path: drops "." and empty components, refuses
// absolute paths, "..", backslashes and control characters. "" stays "" (the root).
Result<std::string> normalizeRelativePath(std::string_view path);

}  // namespace platform

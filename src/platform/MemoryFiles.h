#pragma once

#include "platform/Files.h"

#include <map>
#include <set>
#include <utility>

namespace platform {

// In-memory file storage for tests; folders are implied by the files in them or made
// with createDirectories.
class MemoryFiles : public Files {
public:
    Result<Bytes> readFile(FileRoot root, std::string_view path) override;
    Status writeFile(FileRoot root, std::string_view path, std::span<const std::uint8_t> bytes) override;
    using Files::writeFile;
    [[nodiscard]] bool exists(FileRoot root, std::string_view path) override;
    Status createDirectories(FileRoot root, std::string_view path) override;
    Status createEmptyFile(FileRoot root, std::string_view path) override;
    Status remove(FileRoot root, std::string_view path) override;
    Result<std::vector<DirectoryEntry>> list(FileRoot root, std::string_view path) override;

    // Makes every write to the root fail, as a read-only or missing documents folder does.
    void setWritable(FileRoot root, bool writable);

private:
    using Key = std::pair<FileRoot, std::string>;
    [[nodiscard]] bool isDirectory(FileRoot root, const std::string& path) const;
    Status makeParents(FileRoot root, const std::string& path);

    std::map<Key, Bytes> files_;
    std::set<Key> directories_;
    std::set<FileRoot> readOnly_;
};

}  // namespace platform

#pragma once

#include "platform/Files.h"

#include <filesystem>
#include <optional>

namespace platform {

// Files on the local disk. With a data folder the three roots are <data>/private,
// <data>/documents and <data>/home; otherwise <XDG data home>/purrwick/private,
// <XDG data home>/purrwick/documents and ~. Writes never pass through a symlink below a root.
class DesktopFiles : public Files {
public:
    explicit DesktopFiles(const std::optional<std::filesystem::path>& dataDir);
    DesktopFiles(std::filesystem::path privateDir, std::filesystem::path documentsDir, std::filesystem::path homeDir);

    [[nodiscard]] const std::filesystem::path& rootDirectory(FileRoot root) const;

    Result<Bytes> readFile(FileRoot root, std::string_view path) override;
    Status writeFile(FileRoot root, std::string_view path, std::span<const std::uint8_t> bytes) override;
    using Files::writeFile;
    [[nodiscard]] bool exists(FileRoot root, std::string_view path) override;
    Status createDirectories(FileRoot root, std::string_view path) override;
    Status createEmptyFile(FileRoot root, std::string_view path) override;
    Status remove(FileRoot root, std::string_view path) override;
    Result<std::vector<DirectoryEntry>> list(FileRoot root, std::string_view path) override;

    // The per-user base folder without a data folder: $XDG_DATA_HOME/purrwick or
    // ~/.local/share/purrwick.
    [[nodiscard]] static std::filesystem::path defaultBaseDirectory();
    [[nodiscard]] static std::filesystem::path homeDirectory();

private:
    Result<std::filesystem::path> resolve(FileRoot root, std::string_view path) const;

    std::filesystem::path private_;
    std::filesystem::path documents_;
    std::filesystem::path home_;
};

}  // namespace platform

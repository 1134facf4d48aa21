#pragma once
// Where tests write the pictures they take: a folder of this test process's own under the system's
// temporary folder, removed when the process ends, so that tests can run side by side. Set
// PURRWICK_TEST_SHOTS to a folder to keep them for a look.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace testsupport {

class ShotFolder {
public:
    ShotFolder() {
        if (const char* keep = std::getenv("PURRWICK_TEST_SHOTS"); keep && *keep) {
            path_ = std::filesystem::absolute(keep);
            std::filesystem::create_directories(path_);
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "purrwick-shots-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        owned_ = true;
    }
    ~ShotFolder() {
        std::error_code ignored;
        if (owned_) std::filesystem::remove_all(path_, ignored);
    }
    ShotFolder(const ShotFolder&) = delete;
    ShotFolder& operator=(const ShotFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool owned_ = false;
};

// The folder, made on first use (absolute).
inline const std::filesystem::path& shotFolder() {
    static ShotFolder folder;
    return folder.path();
}

// The absolute path of a picture called `name` in the folder.
inline std::string shotPath(const std::string& name) { return (shotFolder() / name).string(); }

}  // namespace testsupport

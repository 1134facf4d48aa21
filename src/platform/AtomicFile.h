#pragma once

#include "platform/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// An open file descriptor, closed with its owner.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd();
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    [[nodiscard]] int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

// Writes the file `name` of the open folder dirFd as writeFileAtomically does; a symlink of
// that name is replaced, never followed.
Status writeFileAtomicallyIn(int dirFd, const std::string& name, std::string_view bytes);

// Writes the whole file through a temporary file in the same directory (synced, then
// renamed over the target), so readers see the old or the new content, never a part.
Status writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// What reading a file found. The kind of file is checked before it is opened, and it is
// opened without blocking, so a named pipe or a device in its place never hangs the caller.
struct FileRead {
    enum class Outcome {
        Read,        // data holds the whole file
        Missing,     // nothing there
        NotRegular,  // a folder, pipe, socket or device
        TooLarge,    // more than maxBytes
        Failed,      // permissions or an I/O error; error says which
    };
    Outcome outcome = Outcome::Failed;
    std::string data;
    std::string error;
};
[[nodiscard]] FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// Reads a whole regular file of at most maxBytes.
Result<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes);

// True for the names writeFileAtomically uses for its temporary files.
[[nodiscard]] bool isTemporaryFileName(std::string_view fileName);

}  // namespace platform

/*
 * Reads and replaces whole files through raw POSIX descriptors, returning failures as values. A
 * write fills a uniquely named sibling file, syncs it and renames it over the target; the
 * path-based writer just opens the parent folder and passes it to the descriptor-based one. A read
 * checks kind and size by path, checks them again on the open descriptor, and still counts bytes
 * as they arrive. Fd owns each descriptor, so early returns close it.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>

namespace platform {

namespace {

constexpr std::string_view kTempMarker = ".tmp-";

std::string errnoText(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

// write() may take fewer bytes than asked, so this loops until nothing is left. Empty input
// succeeds without a call, and err is set only when false is returned.
bool writeAll(int fd, std::string_view bytes, int& err) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal arrived before any byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

Fd::~Fd() {
    if (fd_ >= 0) ::close(fd_);
}

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        // release() leaves -1 in the source, so just one of the two objects closes the descriptor.
        fd_ = other.release();
    }
    return *this;
}

bool isTemporaryFileName(std::string_view fileName) {
    // Both parts are needed: ".save.tmp-812-0" matches, "save.tmp-812-0" does not.
    return !fileName.empty() && fileName.front() == '.' && fileName.find(kTempMarker) != std::string_view::npos;
}

Status writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    // A bare name such as "a.txt" has an empty parent, which open() would refuse.
    const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() < 0) return Status::failure(errnoText("cannot open folder", errno));
    return writeFileAtomicallyIn(dirFd.get(), target.filename().string(), bytes);
}

Status writeFileAtomicallyIn(int dirFd, const std::string& name, std::string_view bytes) {
    // Shared by all calls in the process; together with the process id it keeps simultaneous
    // writers on different temporary names.
    static std::atomic<unsigned> counter{0};
    // Built by appending: "." + string trips a false overlap warning of this compiler.
    std::string tempName(1, '.');
    tempName += name;
    tempName += kTempMarker;
    tempName += std::to_string(::getpid());
    tempName += '-';
    tempName += std::to_string(counter++);

    // O_EXCL fails on an existing name instead of reusing it. Creating it in the target's folder
    // keeps the rename within one file system.
    Fd fd(::openat(dirFd, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.get() < 0) return Status::failure(errnoText("cannot create temporary file", errno));

    int err = 0;
    bool ok = writeAll(fd.get(), bytes, err);
    // The content must reach the disk before the rename, or a crash could leave the new name on
    // incomplete data.
    if (ok && ::fsync(fd.get()) != 0) {
        err = errno;
        ok = false;
    }
    // Released first so that the destructor does not close it twice. A close error is recorded
    // only if nothing failed earlier, so err keeps the first cause.
    if (::close(fd.release()) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (ok && ::renameat(dirFd, tempName.c_str(), dirFd, name.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlinkat(dirFd, tempName.c_str(), 0);
        return Status::failure(errnoText("cannot write file", err));
    }
    // Make the rename itself durable; a failure here does not undo the write.
    ::fsync(dirFd);
    return Status::success();
}

FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    using Outcome = FileRead::Outcome;
    const auto result = [](Outcome outcome, std::string error = {}) {
        FileRead r;
        r.outcome = outcome;
        r.error = std::move(error);
        return r;
    };
    const auto kindOf = [&](const struct stat& st) -> std::optional<FileRead> {
        if (!S_ISREG(st.st_mode)) return result(Outcome::NotRegular, "not a regular file");
        // A file of exactly maxBytes passes.
        if (static_cast<std::size_t>(st.st_size) > maxBytes) return result(Outcome::TooLarge, "file too large");
        return std::nullopt;
    };

    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        // ENOTDIR means a parent in the path is not a folder, so the file cannot exist there
        // either.
        if (errno == ENOENT || errno == ENOTDIR) return result(Outcome::Missing, errnoText("no file", errno));
        return result(Outcome::Failed, errnoText("cannot stat file", errno));
    }
    if (auto refused = kindOf(st)) return *refused;
    // Non-blocking in case the file was swapped for a pipe since the check.
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT) return result(Outcome::Missing, errnoText("no file", errno));
        return result(Outcome::Failed, errnoText("cannot open file", errno));
    }
    if (::fstat(fd.get(), &st) != 0) return result(Outcome::Failed, errnoText("cannot stat file", errno));
    // The path may lead to a different file than at the first check; this one judges what was
    // really opened.
    if (auto refused = kindOf(st)) return *refused;

    FileRead read = result(Outcome::Read);
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return result(Outcome::Failed, errnoText("cannot read file", errno));
        }
        if (n == 0) break;
        // The file can grow after its size was checked, so the limit is tested before each chunk
        // is added.
        if (read.data.size() + static_cast<std::size_t>(n) > maxBytes)
            return result(Outcome::TooLarge, "file too large");
        read.data.append(buffer, static_cast<std::size_t>(n));
    }
    return read;
}

Result<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes) {
    FileRead read = readRegularFile(file, maxBytes);
    if (read.outcome != FileRead::Outcome::Read) return Result<std::string>::failure(std::move(read.error));
    return std::move(read.data);
}

}  // namespace platform

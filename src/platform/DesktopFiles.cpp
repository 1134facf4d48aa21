/*
 * Serves file operations below three root folders fixed at construction. Each operation first
 * passes its root and relative path through one resolver and gives up if that rejects the path.
 * Reading and writing then go to the bounded reader and the atomic writer, while the rest use
 * std::filesystem or plain descriptors. The filesystem calls take error codes, so disk errors come
 * back as values instead of exceptions.
 */
#include "platform/DesktopFiles.h"

#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace fs = std::filesystem;

namespace {

// 64 << 20 is 67108864 bytes; a longer file makes readFile fail instead of being cut short.
constexpr std::size_t kMaxReadBytes = 64u << 20;

std::string describe(const std::error_code& ec) { return ec.message(); }

}  // namespace

// HOME counts only as an absolute path, so an empty or relative value falls through to the user
// database, and then to /tmp.
fs::path DesktopFiles::homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// A relative XDG_DATA_HOME is ignored. With /data the result is /data/purrwick.
fs::path DesktopFiles::defaultBaseDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "purrwick";
    return homeDirectory() / ".local" / "share" / "purrwick";
}

// With a data folder neither the environment nor the user database is consulted. No folder is
// created here; the writing methods do that when needed.
DesktopFiles::DesktopFiles(const std::optional<fs::path>& dataDir)
    : DesktopFiles(dataDir ? *dataDir / "private" : defaultBaseDirectory() / "private",
                   dataDir ? *dataDir / "documents" : homeDirectory() / "Documents",
                   dataDir ? *dataDir / "home" : homeDirectory()) {}

DesktopFiles::DesktopFiles(fs::path privateDir, fs::path documentsDir, fs::path homeDir)
    : private_(std::move(privateDir)), documents_(std::move(documentsDir)), home_(std::move(homeDir)) {}

const fs::path& DesktopFiles::rootDirectory(FileRoot root) const {
    switch (root) {
    case FileRoot::Private: return private_;
    case FileRoot::Documents: return documents_;
    case FileRoot::Home: break;
    }
    // Reached for Home. The reference points into this object and is valid only as long as it
    // lives.
    return home_;
}

Result<fs::path> DesktopFiles::resolve(FileRoot root, std::string_view path) const {
    auto rel = normalizeRelativePath(path);
    if (!rel) return Result<fs::path>::failure(rel.error());
    // Joining an empty path would add a trailing separator, turning "/a" into "/a/". The methods
    // that compare the result with the root to protect it would then miss the match.
    return rel->empty() ? rootDirectory(root) : rootDirectory(root) / *rel;
}

Result<Files::Bytes> DesktopFiles::readFile(FileRoot root, std::string_view path) {
    auto file = resolve(root, path);
    if (!file) return Result<Bytes>::failure(file.error());
    auto data = readWholeFile(*file, kMaxReadBytes);
    if (!data) return Result<Bytes>::failure(data.error());
    return Bytes(data->begin(), data->end());
}

Status DesktopFiles::writeFile(FileRoot root, std::string_view path, std::span<const std::uint8_t> bytes) {
    auto file = resolve(root, path);
    if (!file) return Status::failure(file.error());
    // An empty relative path resolves to the root folder itself, which cannot be a file to write.
    if (*file == rootDirectory(root)) return Status::failure("no file name given");
    std::error_code ec;
    fs::create_directories(file->parent_path(), ec);
    if (ec) return Status::failure("cannot create folder: " + describe(ec));
    return writeFileAtomically(*file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// True for folders as well as files. A rejected path or a failed lookup gives false, so false does
// not prove that nothing is there.
bool DesktopFiles::exists(FileRoot root, std::string_view path) {
    auto file = resolve(root, path);
    std::error_code ec;
    return file && fs::exists(*file, ec);
}

// Succeeds when the folder already exists, and an empty path creates the root itself.
Status DesktopFiles::createDirectories(FileRoot root, std::string_view path) {
    auto dir = resolve(root, path);
    if (!dir) return Status::failure(dir.error());
    std::error_code ec;
    fs::create_directories(*dir, ec);
    if (ec) return Status::failure("cannot create folder: " + describe(ec));
    if (!fs::is_directory(*dir, ec)) return Status::failure("not a folder");
    return Status::success();
}

// Empties an existing file in place, unlike writeFile, which puts a new file over the old one.
Status DesktopFiles::createEmptyFile(FileRoot root, std::string_view path) {
    auto file = resolve(root, path);
    if (!file) return Status::failure(file.error());
    if (*file == rootDirectory(root)) return Status::failure("no file name given");
    std::error_code ec;
    fs::create_directories(file->parent_path(), ec);
    if (ec) return Status::failure("cannot create folder: " + describe(ec));
    // Without blocking: a named pipe in its place fails at once instead of waiting for a reader.
    int fd = ::open(file->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) return Status::failure(std::string("cannot create file: ") + std::strerror(errno));
    struct stat st {};
    // The open call does not truncate, so the kind of file is known before anything is emptied. A
    // failed fstat also counts as not regular.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool emptied = regular && ::ftruncate(fd, 0) == 0;
    // Saved before close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (!regular) return Status::failure("cannot create file: not a regular file");
    if (!emptied) return Status::failure(std::string("cannot create file: ") + std::strerror(err));
    return Status::success();
}

// Removing something that does not exist succeeds, because fs::remove reports no error for it. A
// folder goes only when empty.
Status DesktopFiles::remove(FileRoot root, std::string_view path) {
    auto file = resolve(root, path);
    if (!file) return Status::failure(file.error());
    if (*file == rootDirectory(root)) return Status::failure("a root folder cannot be removed");
    std::error_code ec;
    fs::remove(*file, ec);
    if (ec) return Status::failure("cannot remove: " + describe(ec));
    return Status::success();
}

Result<std::vector<DirectoryEntry>> DesktopFiles::list(FileRoot root, std::string_view path) {
    using R = Result<std::vector<DirectoryEntry>>;
    auto dir = resolve(root, path);
    if (!dir) return R::failure(dir.error());
    std::error_code ec;
    std::vector<DirectoryEntry> entries;
    // An error while opening or advancing ends the loop and is reported below, so a partial
    // listing is never returned.
    for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (isTemporaryFileName(name)) continue;
        // Kept apart from ec so that one entry whose type cannot be read, perhaps because it just
        // vanished, is listed as no folder instead of ending the whole listing.
        std::error_code typeEc;
        entries.push_back({name, it->is_directory(typeEc)});
    }
    if (ec) return R::failure("cannot list folder: " + describe(ec));
    // The disk's own order is unspecified. This one compares bytes, so "B" comes before "a".
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries;
}

}  // namespace platform

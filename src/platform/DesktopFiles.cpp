/*
 * Maps three roots to folders on disk and reads, writes, creates, removes and lists what lies
 * below them. Each operation first normalizes the given path and gives up if that fails. Those
 * that change the disk then walk from the root folder by folder with openFolder and act on the
 * last name relative to the descriptor it returns. Reading, existence checks and listing use the
 * joined path directly. The root folders are fixed at construction, either below one given data
 * folder or from the user's environment.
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

// 64 * 1,048,576 = 67,108,864 bytes; a larger file fails to read and is not cut short.
constexpr std::size_t kMaxReadBytes = 64u << 20;

std::string describe(const std::error_code& ec) { return ec.message(); }

std::string errnoText(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

// The folder `rel` below `rootDir`, opened one name at a time and never through a symlink, so
// what is written stays inside the root whatever was planted in it; missing folders are made
// when create is set. The root folder itself may be a link: the player chose where it points.
Result<Fd> openFolder(const fs::path& rootDir, const fs::path& rel, bool create) {
    if (create) {
        std::error_code ec;
        fs::create_directories(rootDir, ec);
        if (ec) return Result<Fd>::failure("cannot create folder: " + describe(ec));
    }
    Fd dir(::open(rootDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return Result<Fd>::failure(errnoText("cannot open folder", errno));
    // For "a/b" this opens "a" from the root, then "b" from the descriptor of "a".
    for (const auto& part : rel) {
        const std::string name = part.string();
        // A file directly in the root has "." as its relative parent, so nothing is walked and the
        // root's own descriptor is returned.
        if (name.empty() || name == ".") continue;
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int fd = ::openat(dir.get(), name.c_str(), flags);
        if (fd < 0 && errno == ENOENT && create) {
            // EEXIST means someone else made the name in the meantime. The second open uses the
            // same flags, so anything but a real folder is still refused.
            if (::mkdirat(dir.get(), name.c_str(), 0755) != 0 && errno != EEXIST)
                return Result<Fd>::failure(errnoText("cannot create folder", errno));
            fd = ::openat(dir.get(), name.c_str(), flags);
        }
        if (fd < 0) {
            // createDirectories compares against this exact text, so the two must change together.
            if (errno == ELOOP || errno == ENOTDIR) return Result<Fd>::failure("cannot open folder: not a folder");
            return Result<Fd>::failure(errnoText("cannot open folder", errno));
        }
        // The assignment closes the parent, which is safe to do only now that the child is open.
        dir = Fd(fd);
    }
    return dir;
}

}  // namespace

fs::path DesktopFiles::homeDirectory() {
    // A relative HOME is ignored, since it would depend on the working directory; the user
    // database is asked next.
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

fs::path DesktopFiles::defaultBaseDirectory() {
    // Used only when absolute: "/data" gives "/data/purrwick", while an unset, empty or relative
    // value falls back to the home folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "purrwick";
    return homeDirectory() / ".local" / "share" / "purrwick";
}

// With a data folder "/d" the roots are "/d/private", "/d/documents" and "/d/home", so the user's
// real home is not used.
DesktopFiles::DesktopFiles(const std::optional<fs::path>& dataDir)
    : DesktopFiles(dataDir ? *dataDir / "private" : defaultBaseDirectory() / "private",
                   // The shared caches live with our own data, never among the player's documents.
                   dataDir ? *dataDir / "documents" : defaultBaseDirectory() / "documents",
                   dataDir ? *dataDir / "home" : homeDirectory()) {}

DesktopFiles::DesktopFiles(fs::path privateDir, fs::path documentsDir, fs::path homeDir)
    : private_(std::move(privateDir)), documents_(std::move(documentsDir)), home_(std::move(homeDir)) {}

const fs::path& DesktopFiles::rootDirectory(FileRoot root) const {
    switch (root) {
    case FileRoot::Private: return private_;
    case FileRoot::Documents: return documents_;
    case FileRoot::Home: break;
    }
    return home_;
}

Result<fs::path> DesktopFiles::resolve(FileRoot root, std::string_view path) const {
    auto rel = normalizeRelativePath(path);
    if (!rel) return Result<fs::path>::failure(rel.error());
    // Joining an empty path would add a trailing separator, and the callers' comparison with
    // rootDirectory(root) would no longer match.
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
    // A path that normalizes to nothing names the root itself, so there is no file to write.
    if (*file == rootDirectory(root)) return Status::failure("no file name given");
    // The parent is made relative to the root again so openFolder can walk it: "saves/a.dat" gives
    // "saves". Missing folders are created on the way.
    auto dir = openFolder(rootDirectory(root), file->parent_path().lexically_relative(rootDirectory(root)), true);
    if (!dir) return Status::failure(dir.error());
    return writeFileAtomicallyIn(dir->get(), file->filename().string(),
                                 std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool DesktopFiles::exists(FileRoot root, std::string_view path) {
    auto file = resolve(root, path);
    std::error_code ec;
    // With an error code the check does not throw; a path that cannot be examined counts as
    // absent.
    return file && fs::exists(*file, ec);
}

Status DesktopFiles::createDirectories(FileRoot root, std::string_view path) {
    auto rel = normalizeRelativePath(path);
    if (!rel) return Status::failure(rel.error());
    // Here the last name is a folder too, so the whole path is walked; folders that already exist
    // are accepted.
    auto dir = openFolder(rootDirectory(root), *rel, true);
    if (!dir) return Status::failure(dir.error() == "cannot open folder: not a folder" ? "not a folder" : dir.error());
    return Status::success();
}

Status DesktopFiles::createEmptyFile(FileRoot root, std::string_view path) {
    auto file = resolve(root, path);
    if (!file) return Status::failure(file.error());
    if (*file == rootDirectory(root)) return Status::failure("no file name given");
    auto dir = openFolder(rootDirectory(root), file->parent_path().lexically_relative(rootDirectory(root)), true);
    if (!dir) return Status::failure(dir.error());
    // Without blocking: a named pipe in its place fails at once instead of waiting for a reader.
    // Never through a symlink: what it points to would be emptied.
    int fd = ::openat(dir->get(), file->filename().c_str(),
                      O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0644);
    if (fd < 0 && errno == ELOOP) return Status::failure("cannot create file: not a regular file");
    if (fd < 0) return Status::failure(std::string("cannot create file: ") + std::strerror(errno));
    struct stat st {};
    // The open does not truncate, so nothing is emptied until the descriptor is known to be a
    // regular file.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool emptied = regular && ::ftruncate(fd, 0) == 0;
    // Saved because close() may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (!regular) return Status::failure("cannot create file: not a regular file");
    if (!emptied) return Status::failure(std::string("cannot create file: ") + std::strerror(err));
    return Status::success();
}

Status DesktopFiles::remove(FileRoot root, std::string_view path) {
    auto file = resolve(root, path);
    if (!file) return Status::failure(file.error());
    if (*file == rootDirectory(root)) return Status::failure("a root folder cannot be removed");
    // Folders are not created here, so removing from a missing folder leaves no new ones behind.
    auto dir = openFolder(rootDirectory(root), file->parent_path().lexically_relative(rootDirectory(root)), false);
    if (!dir) {
        // Nothing to remove where the folder is missing.
        std::error_code ec;
        if (!fs::exists(file->parent_path(), ec)) return Status::success();
        return Status::failure("cannot remove: " + dir.error());
    }
    const std::string name = file->filename().string();
    // A name that is already gone counts as removed. A symlink is removed itself, not what it
    // points to.
    if (::unlinkat(dir->get(), name.c_str(), 0) == 0 || errno == ENOENT) return Status::success();
    // Unlinking a folder gives EISDIR, and the second call removes it only if it is empty;
    // otherwise its error is reported below.
    if (errno == EISDIR && ::unlinkat(dir->get(), name.c_str(), AT_REMOVEDIR) == 0) return Status::success();
    return Status::failure(errnoText("cannot remove", errno));
}

Result<std::vector<DirectoryEntry>> DesktopFiles::list(FileRoot root, std::string_view path) {
    using R = Result<std::vector<DirectoryEntry>>;
    auto dir = resolve(root, path);
    if (!dir) return R::failure(dir.error());
    std::error_code ec;
    std::vector<DirectoryEntry> entries;
    // A failing step sets ec and ends the loop, so the check afterwards tells an error from a
    // normal end, and no partial list is returned.
    for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (isTemporaryFileName(name)) continue;
        // A separate error code, so an entry whose type cannot be read is listed as no folder
        // instead of ending the listing.
        std::error_code typeEc;
        entries.push_back({name, it->is_directory(typeEc)});
    }
    if (ec) return R::failure("cannot list folder: " + describe(ec));
    // The file system gives no fixed order. Names compare by character code, so "B" comes before
    // "a".
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries;
}

}  // namespace platform

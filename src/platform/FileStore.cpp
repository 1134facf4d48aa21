/*
 * Keeps each record as a JSON file in a single directory that is locked while the store lives. The
 * constructor runs openDirectory, and its answer decides once whether writeRecord may write at
 * all; reading goes on either way. readRecord sorts what it finds into usable, absent, corrupt and
 * unreadable, and the names it notes as unreadable are later refused by writeRecord.
 */
#include "platform/FileStore.h"

#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

namespace {

constexpr const char* kTag = "[Store] ";

std::filesystem::path recordPath(const std::filesystem::path& dir, const std::string& name) {
    return dir / (name + ".json");
}

// Keeps a corrupt record for inspection instead of overwriting it on the next flush.
std::filesystem::path moveAside(const std::filesystem::path& file) {
    std::error_code ec;
    // Takes the first free number: with "a.json.corrupt-1" present, "a.json" becomes
    // "a.json.corrupt-2". An empty path tells the caller that the file was not moved, because the
    // rename failed or all 999 names were taken.
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(file, aside, ec);
        return ec ? std::filesystem::path() : aside;
    }
    return {};
}

std::string quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

}  // namespace

FileStore::FileStore(std::filesystem::path directory, Reporter report)
    : directory_(std::move(directory)), report_(std::move(report)) {
    const std::string problem = openDirectory();
    saving_ = problem.empty();
    // The parameter hides the method of the same name and has already been moved from, hence the
    // explicit this.
    if (!saving_) this->report(std::string(kTag) + "progress will not be kept: " + problem);
}

FileStore::~FileStore() {
    // Closing the descriptor releases the lock; it is still -1 when the folder could not be
    // opened.
    if (lockFd_ >= 0) ::close(lockFd_);
}

void FileStore::report(const std::string& line) const {
    if (report_) report_(line);
}

// The steps build on each other: the folder must exist to be opened, be open to be locked, and be
// locked before leftovers are deleted, since otherwise another store's write in progress could
// lose its temporary file.
std::string FileStore::openDirectory() {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    if (ec) return "cannot create the folder " + quoted(directory_) + ": " + ec.message();
    // Never through a link planted in the data folder: the records stay inside it.
    lockFd_ = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // ENOTDIR also arises for a plain file at this path, so the link is confirmed before it is
    // named as the reason.
    if (lockFd_ < 0 && (errno == ELOOP || errno == ENOTDIR) && std::filesystem::is_symlink(directory_, ec)) return "the folder " + quoted(directory_) + " is a symbolic link";
    if (lockFd_ < 0) return "cannot open the folder " + quoted(directory_) + ": " + std::strerror(errno);
    // LOCK_NB returns at once instead of waiting for the holder. The lock belongs to this open of
    // the folder, so a second store on it in the same process is refused too.
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return "another copy of the game is using " + quoted(directory_);
        return "cannot lock the folder " + quoted(directory_) + ": " + std::strerror(errno);
    }
    // Holding the lock, every temporary file here is left by a write that never reached its rename.
    for (const auto& entry : std::filesystem::directory_iterator(directory_, ec)) {
        if (isTemporaryFileName(entry.path().filename().string())) {
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
        }
    }
    // A real write tells what permission bits cannot: a read-only disk, or a folder that
    // only root may write (and root may).
    const std::filesystem::path probe = directory_ / (".probe.tmp-" + std::to_string(::getpid()));
    // O_EXCL makes the probe a new file or a failure, so it cannot open or follow something
    // already there.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // The lock stays held after this failure, until the destructor closes the descriptor.
    if (fd < 0) return "cannot write in the folder " + quoted(directory_) + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

Store::Value FileStore::readRecord(const std::string& name) {
    using Outcome = FileRead::Outcome;
    const auto file = recordPath(directory_, name);
    FileRead read = readRegularFile(file, MAX_RECORD_BYTES);
    // Cases that break go on to the corrupt handling below; the others return here. A missing file
    // is the normal first run and is not reported.
    switch (read.outcome) {
    case Outcome::Missing: return Value::object();
    case Outcome::Read:
        if (auto parsed = parseRecord(read.data)) return std::move(*parsed);
        break;
    case Outcome::TooLarge: break;
    case Outcome::NotRegular:
    case Outcome::Failed:
        // The name stays in the set as long as the store lives, so saving the defaults cannot
        // replace the file, even if it becomes readable later.
        unreadable_.insert(name);
        report(std::string(kTag) + "cannot read the record " + quoted(file) + " (" + read.error +
               "): defaults are used and the file is left as it is");
        return Value::object();
    }
    const auto aside = moveAside(file);
    report(std::string(kTag) + "the record " + quoted(file) + " is corrupt" +
           (aside.empty() ? std::string() : ", moved aside as " + quoted(aside.filename())));
    return Value::object();
}

bool FileStore::writeRecord(const std::string& name, const Value& record) {
    // Both were told when they arose.
    if (!saving_ || unreadable_.count(name) != 0) return false;
    const std::string text = serializeRecord(record);
    // Checked before writing because readRecord treats a file over this limit as corrupt: saving
    // it would lose the record at the next start.
    if (text.size() > MAX_RECORD_BYTES) {
        report(std::string(kTag) + "cannot save the record \"" + name + "\": larger than " +
               std::to_string(MAX_RECORD_BYTES) + " bytes");
        return false;
    }
    // Passes the locked folder's descriptor and a bare file name, so the target is the folder that
    // was locked, whatever its path names by now.
    const Status written = writeFileAtomicallyIn(lockFd_, recordPath(directory_, name).filename().string(), text);
    if (!written) report(std::string(kTag) + "cannot save the record \"" + name + "\": " + written.error());
    return written.ok();
}

}  // namespace platform

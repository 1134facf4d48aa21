/*
 * Files and folders live in two flat collections keyed by root and normalized relative path, with
 * no tree behind them. Operations that take a path normalize it first and stop if that is refused.
 * Those that change something then check the read-only set and whether a file or folder already
 * holds the place. Listing rebuilds the hierarchy by comparing parent paths, so writing has to
 * record each folder above a new file.
 */
#include "platform/MemoryFiles.h"

#include <algorithm>

namespace platform {

namespace {

// "a/b/c" gives "a/b", and "a" gives the empty string, which stands for the root itself.
std::string parentOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

void MemoryFiles::setWritable(FileRoot root, bool writable) {
    if (writable)
        readOnly_.erase(root);
    else
        readOnly_.insert(root);
}

// The root counts as a folder although it is not stored in directories_.
bool MemoryFiles::isDirectory(FileRoot root, const std::string& path) const {
    return path.empty() || directories_.count({root, path}) > 0;
}

// Climbs from the parent to the root: for "a/b/c.txt" it adds "a/b", then "a". Folders already
// present are unaffected, and the path itself is left to the caller.
Status MemoryFiles::makeParents(FileRoot root, const std::string& path) {
    for (std::string dir = parentOf(path); !dir.empty(); dir = parentOf(dir)) {
        if (files_.count({root, dir})) return Status::failure("a file stands where a folder is needed");
        directories_.insert({root, dir});
    }
    return Status::success();
}

Result<Files::Bytes> MemoryFiles::readFile(FileRoot root, std::string_view path) {
    auto rel = normalizeRelativePath(path);
    if (!rel) return Result<Bytes>::failure(rel.error());
    auto it = files_.find({root, *rel});
    // Only files_ is searched, so asking for a folder ends here too.
    if (it == files_.end()) return Result<Bytes>::failure("no such file: " + *rel);
    return it->second;
}

Status MemoryFiles::writeFile(FileRoot root, std::string_view path, std::span<const std::uint8_t> bytes) {
    auto rel = normalizeRelativePath(path);
    if (!rel) return Status::failure(rel.error());
    if (rel->empty()) return Status::failure("no file name given");
    if (readOnly_.count(root)) return Status::failure("folder is not writable");
    // Keeps one path from being both a file and a folder.
    if (isDirectory(root, *rel)) return Status::failure("a folder stands there");
    if (auto made = makeParents(root, *rel); !made) return made;
    // Replaces the whole earlier content when the file exists.
    files_[{root, *rel}] = Bytes(bytes.begin(), bytes.end());
    return Status::success();
}

bool MemoryFiles::exists(FileRoot root, std::string_view path) {
    auto rel = normalizeRelativePath(path);
    return rel && (isDirectory(root, *rel) || files_.count({root, *rel}) > 0);
}

Status MemoryFiles::createDirectories(FileRoot root, std::string_view path) {
    auto rel = normalizeRelativePath(path);
    if (!rel) return Status::failure(rel.error());
    // Must come before the insertion below: a stored empty path would make the root list itself,
    // as parentOf("") is empty too. It also lets this request succeed on a read-only root.
    if (rel->empty()) return Status::success();
    if (readOnly_.count(root)) return Status::failure("folder is not writable");
    if (files_.count({root, *rel})) return Status::failure("a file stands there");
    if (auto made = makeParents(root, *rel); !made) return made;
    directories_.insert({root, *rel});
    return Status::success();
}

Status MemoryFiles::createEmptyFile(FileRoot root, std::string_view path) {
    return writeFile(root, path, std::span<const std::uint8_t>());
}

Status MemoryFiles::remove(FileRoot root, std::string_view path) {
    auto rel = normalizeRelativePath(path);
    if (!rel) return Status::failure(rel.error());
    if (rel->empty()) return Status::failure("a root folder cannot be removed");
    if (readOnly_.count(root)) return Status::failure("folder is not writable");
    if (directories_.count({root, *rel})) {
        auto inside = list(root, *rel);
        if (inside && !inside->empty()) return Status::failure("folder is not empty");
        directories_.erase({root, *rel});
        return Status::success();
    }
    // Erasing a missing key does nothing, so removing a path that does not exist succeeds.
    files_.erase({root, *rel});
    return Status::success();
}

Result<std::vector<DirectoryEntry>> MemoryFiles::list(FileRoot root, std::string_view path) {
    using R = Result<std::vector<DirectoryEntry>>;
    auto rel = normalizeRelativePath(path);
    if (!rel) return R::failure(rel.error());
    if (!isDirectory(root, *rel)) return R::failure("no such folder: " + *rel);
    std::vector<DirectoryEntry> entries;
    for (const auto& [key, bytes] : files_) {
        // Matches direct children only. Listing "a" cuts two characters from "a/b.txt" to leave
        // "b.txt"; at the root there is no slash to skip, so nothing is cut.
        if (key.first == root && parentOf(key.second) == *rel)
            entries.push_back({key.second.substr(rel->empty() ? 0 : rel->size() + 1), false});
    }
    for (const auto& key : directories_) {
        if (key.first == root && parentOf(key.second) == *rel)
            entries.push_back({key.second.substr(rel->empty() ? 0 : rel->size() + 1), true});
    }
    // Files and folders were gathered separately; sorting mixes them into one order by name.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries;
}

}  // namespace platform

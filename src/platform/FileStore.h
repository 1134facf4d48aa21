#pragma once

#include "platform/Store.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace platform {

// The desktop store: one file "<name>.json" per record in a directory. A flush writes a
// temporary file next to it, syncs it and renames it over the old one, so a crash leaves
// either the old or the new record. A file that was read but does not hold a JSON object
// (or is larger than MAX_RECORD_BYTES) reads as an empty record and is moved aside as
// "<name>.json.corrupt-<n>". A file that cannot be read at all (permissions, an I/O error,
// not a regular file) also reads as empty but is left where it is and never overwritten.
//
// The store holds an advisory lock on its directory for its lifetime. When another store
// holds it, or the directory cannot be created or written, the store still reads but
// saves nothing (canSave() is false).
class FileStore : public Store {
public:
    // Receives one line for each problem worth telling the user about.
    using Reporter = std::function<void(const std::string& line)>;

    explicit FileStore(std::filesystem::path directory, Reporter report = {});
    ~FileStore() override;
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    [[nodiscard]] const std::filesystem::path& directory() const { return directory_; }
    [[nodiscard]] bool canSave() const override { return saving_; }

protected:
    Value readRecord(const std::string& name) override;
    bool writeRecord(const std::string& name, const Value& record) override;

private:
    // Empty when the directory is ours to write in; else why not.
    std::string openDirectory();
    void report(const std::string& line) const;

    std::filesystem::path directory_;
    Reporter report_;
    int lockFd_ = -1;
    bool saving_ = false;
    std::set<std::string, std::less<>> unreadable_;  // left as found, never written
};

}  // namespace platform

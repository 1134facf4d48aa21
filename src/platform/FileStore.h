#pragma once

#include "platform/Store.h"

#include <filesystem>

namespace platform {

// The desktop store: one file "<name>.json" per record in a directory. A flush writes a
// temporary file next to it, syncs it and renames it over the old one, so a crash leaves
// either the old or the new record. A file that does not hold a JSON object reads as an
// empty record and is moved aside as "<name>.json.corrupt-<n>".
class FileStore : public Store {
public:
    explicit FileStore(std::filesystem::path directory);

    [[nodiscard]] const std::filesystem::path& directory() const { return directory_; }

protected:
    Value readRecord(const std::string& name) override;
    bool writeRecord(const std::string& name, const Value& record) override;

private:
    std::filesystem::path directory_;
};

}  // namespace platform

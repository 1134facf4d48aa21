#include "platform/FileStore.h"

#include "platform/AtomicFile.h"

#include <cstdio>
#include <system_error>

namespace platform {

namespace {

constexpr std::size_t kMaxRecordBytes = 16u << 20;

std::filesystem::path recordPath(const std::filesystem::path& dir, const std::string& name) {
    return dir / (name + ".json");
}

// Keeps an unreadable record for inspection instead of overwriting it on the next flush.
void moveAside(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(file, aside, ec);
        return;
    }
}

}  // namespace

FileStore::FileStore(std::filesystem::path directory) : directory_(std::move(directory)) {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    // Temporary files left by a write that never reached its rename.
    for (const auto& entry : std::filesystem::directory_iterator(directory_, ec)) {
        if (isTemporaryFileName(entry.path().filename().string())) {
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

Store::Value FileStore::readRecord(const std::string& name) {
    const auto file = recordPath(directory_, name);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return Value::object();
    auto text = readWholeFile(file, kMaxRecordBytes);
    if (text) {
        if (auto parsed = parseRecord(*text)) return std::move(*parsed);
    }
    moveAside(file);
    return Value::object();
}

bool FileStore::writeRecord(const std::string& name, const Value& record) {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    return writeFileAtomically(recordPath(directory_, name), serializeRecord(record)).ok();
}

}  // namespace platform

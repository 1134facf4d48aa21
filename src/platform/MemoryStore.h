#pragma once

#include "platform/Store.h"

#include <map>
#include <string>

namespace platform {

// In-memory store for tests. Flushed records are kept as their stored text, so a fresh
// MemoryStore over the same texts behaves like a restart.
class MemoryStore : public Store {
public:
    MemoryStore() = default;
    explicit MemoryStore(std::map<std::string, std::string> storedTexts) : stored_(std::move(storedTexts)) {}

    // Stored text per record name, as last flushed.
    [[nodiscard]] const std::map<std::string, std::string>& storedTexts() const { return stored_; }
    // Makes every later flush fail (a full disk).
    void setFailWrites(bool fail) { failWrites_ = fail; }
    [[nodiscard]] int flushCount() const { return flushCount_; }

protected:
    Value readRecord(const std::string& name) override;
    bool writeRecord(const std::string& name, const Value& record) override;

private:
    std::map<std::string, std::string> stored_;
    bool failWrites_ = false;
    int flushCount_ = 0;
};

}  // namespace platform

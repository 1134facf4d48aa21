/*
 * Passes records through their JSON text in both directions, and text that does not parse reads as
 * an empty record.
 */
#include "platform/MemoryStore.h"

namespace platform {

Store::Value MemoryStore::readRecord(const std::string& name) {
    auto it = stored_.find(name);
    if (it == stored_.end()) return Value::object();
    return parseRecord(it->second).value_or(Value::object());
}

bool MemoryStore::writeRecord(const std::string& name, const Value& record) {
    // A refused write leaves the earlier text and the flush count unchanged.
    if (failWrites_) return false;
    std::string text = serializeRecord(record);
    if (text.size() > MAX_RECORD_BYTES) return false;
    stored_[name] = std::move(text);
    ++flushCount_;
    return true;
}

}  // namespace platform

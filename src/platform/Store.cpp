/*
 * Keeps named JSON records in memory in front of a backing store that subclasses read and write.
 * Each access goes through record(), which checks the name and loads on first use; set() and
 * clear() change only that cached copy until flush() writes the record whole.
 */
#include "platform/Store.h"

#include "platform/Json.h"

namespace platform {

bool Store::isValidName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

Store::Value* Store::record(std::string_view name) {
    if (!isValidName(name)) return nullptr;
    auto it = cache_.find(name);
    if (it == cache_.end()) {
        std::string key(name);
        Value loaded = readRecord(key);
        // Anything but an object is cached as an empty map, so it is not read again and a later
        // flush() writes over it.
        if (!loaded.is_object()) loaded = Value::object();
        it = cache_.emplace(std::move(key), std::move(loaded)).first;
    }
    return &it->second;
}

std::optional<Store::Value> Store::get(std::string_view name, std::string_view key) {
    Value* rec = record(name);
    if (!rec || !rec->is_object()) return std::nullopt;
    auto it = rec->find(key);
    if (it == rec->end()) return std::nullopt;
    // A stored null comes back as a Value holding null, unlike the none of a missing key.
    return *it;
}

bool Store::set(std::string_view name, std::string_view key, Value value) {
    Value* rec = record(name);
    if (!rec) return false;
    // Indexing a list, number or text by a text key would throw.
    if (!rec->is_object()) *rec = Value::object();
    (*rec)[std::string(key)] = std::move(value);
    return true;
}

bool Store::clear(std::string_view name) {
    Value* rec = record(name);
    if (!rec) return false;
    *rec = Value::object();
    return true;
}

bool Store::flush(std::string_view name) {
    Value* rec = record(name);
    if (!rec) return false;
    // A caller may have replaced the whole record through the pointer.
    if (!rec->is_object()) *rec = Value::object();
    return writeRecord(std::string(name), *rec);
}

std::optional<nlohmann::json> parseRecord(std::string_view text) {
    // Both limits come before parsing, so oversized or too deeply nested text never builds a tree.
    if (text.size() > MAX_RECORD_BYTES || !jsonNestingWithin(text, MAX_JSON_DEPTH)) return std::nullopt;
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

std::string serializeRecord(const nlohmann::json& record) {
    // The default error handler would throw on invalid UTF-8.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform

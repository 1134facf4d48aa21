#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// No record of the game comes near this; a larger one is refused, so that a stray big file
// cannot cost a start-up many times its size.
constexpr std::size_t MAX_RECORD_BYTES = 1u << 20;

// The local store: named records, each a map of typed values (null, bool, number, text,
// list, map). A record is read once and then kept; changes reach the disk on flush().
class Store {
public:
    using Value = nlohmann::json;

    virtual ~Store() = default;

    // The record's map of values, read on first use (a missing or unreadable record is an
    // empty map). nullptr when the name is not a valid record name. The pointer stays valid
    // for the store's lifetime.
    Value* record(std::string_view name);
    // One value of a record; none when the record, the name or the key is missing.
    [[nodiscard]] std::optional<Value> get(std::string_view name, std::string_view key);
    // Sets one value in the cached record; false for an invalid record name.
    bool set(std::string_view name, std::string_view key, Value value);
    // Removes every value of the record (in the cache; flush to persist).
    bool clear(std::string_view name);
    // Writes the cached record to its backing store; false when that fails (the previous
    // stored version then stays intact and the cache keeps the new values).
    bool flush(std::string_view name);
    // False when nothing will be saved in this run (told once when that became known).
    [[nodiscard]] virtual bool canSave() const { return true; }

    // Record names are [A-Za-z0-9_.-]{1,100}, not starting with '.'.
    [[nodiscard]] static bool isValidName(std::string_view name);

protected:
    // Reads a record from the backing store; an empty object when there is none.
    virtual Value readRecord(const std::string& name) = 0;
    virtual bool writeRecord(const std::string& name, const Value& record) = 0;

private:
    std::map<std::string, Value, std::less<>> cache_;
};

// Parses the stored text of a record: a JSON object of at most MAX_RECORD_BYTES, nested at
// most 256 deep. None for anything else; never throws.
[[nodiscard]] std::optional<nlohmann::json> parseRecord(std::string_view text);
// The stored text of a record; invalid UTF-8 in texts is replaced, never thrown on.
[[nodiscard]] std::string serializeRecord(const nlohmann::json& record);

}  // namespace platform

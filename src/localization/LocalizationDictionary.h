#pragma once
// Parses one dictionary text (key=value lines) into a map and answers lookups, falling back to
// an optional reserve dictionary.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LocalizationDictionary {
public:
    static constexpr const char* errMsg = "[!!!LOCALISATION ERROR!!!] ";

    LocalizationDictionary() = default;
    virtual ~LocalizationDictionary();
    LocalizationDictionary(const LocalizationDictionary&) = delete;
    LocalizationDictionary& operator=(const LocalizationDictionary&) = delete;

    // The key's non-empty text; otherwise logs the absence and asks the reserve, or returns
    // what the map holds (an empty text, or none for an absent key).
    [[nodiscard]] std::optional<std::string> getTxt(const std::string& key) const;

    // Bytes of an embedded file as text: UTF-8, a leading byte-order mark dropped.
    [[nodiscard]] static std::string textOfFile(std::string_view bytes);

protected:
    friend struct LocalizationTestAccess;

    // Empties the map, then parses the whole text.
    void parseAndFillDic(std::string_view text);
    // Parses an embedded file into the reserve dictionary, creating it on first use.
    void reserveDictionary(std::string_view file);
    // Logs duplicate keys, keys without text and texts without key. Changes nothing.
    void checkForError(const std::vector<std::string>& keys) const;

    std::map<std::string, std::string> _dic;
    std::unique_ptr<LocalizationDictionary> _reserveDictionary;
    // When set before a parse, the parse logs a constant declaration per entry; reset by it.
    bool _generateConstByTrace = false;
};

/*
 * Turns dictionary text into a map from key to text and answers lookups from it. File bytes go
 * through textOfFile, which yields well-formed UTF-8, before parseAndFillDic splits them into
 * lines; getTxt then reads the map and, for a missing or empty text, the reserve dictionary, which
 * is filled by the same parser. checkForError compares the map with a key list, so it is useful
 * only after a parse.
 */
#include "localization/LocalizationDictionary.h"

#include <algorithm>

#include "localization/Utf8.h"
#include "runtime/Log.h"

namespace {
constexpr std::string_view BOM = "\xEF\xBB\xBF";

// Input shorter than the mark, even empty, is returned unchanged, because substr clamps its
// length.
std::string_view withoutBom(std::string_view s) {
    if (s.substr(0, BOM.size()) == BOM) s.remove_prefix(BOM.size());
    return s;
}
}  // namespace

LocalizationDictionary::~LocalizationDictionary() = default;

std::string LocalizationDictionary::textOfFile(std::string_view bytes) { return locutf8::repaired(withoutBom(bytes)); }

void LocalizationDictionary::parseAndFillDic(std::string_view text) {
    _dic.clear();
    text = withoutBom(text);
    int lineNo = 0;
    std::size_t start = 0;
    // The piece after the last LF is parsed too, so an empty text still counts as one (skipped)
    // line.
    while (true) {
        const std::size_t lf = text.find('\n', start);
        const std::string_view line =
            text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        ++lineNo;
        // The length test includes the CR and must come first: it keeps front() from being called
        // on an empty line. "a=b" plus CR has 4 units and is skipped; "a=bc" plus CR has 5 and is
        // parsed.
        const bool skipped = locutf8::utf16Length(line) <= 4 || line.front() == '/' || line.front() == ' ';
        if (!skipped) {
            // The first '=' splits the line, so a value may itself contain '='. Nothing is trimmed
            // from the key.
            const std::size_t eq = line.find('=');
            if (eq == std::string_view::npos) {
                rt::log(std::string(errMsg) + "sign '=' not exist in line:" + std::to_string(lineNo));
            } else {
                std::string key(line.substr(0, eq));
                // The line's last character is the CR of its CR LF ending.
                std::string_view rest = line.substr(eq + 1);
                std::string value(rest.substr(0, locutf8::lastCodePointStart(rest)));
                // A backslash in the file stands for a line break, since a real one would end the
                // entry.
                std::replace(value.begin(), value.end(), '\\', '\n');
                if (_generateConstByTrace) rt::log("static constexpr const char* " + key + " = \"" + key + "\";");
                // A key that occurs twice keeps its later text. The log above must run first, as
                // the move empties the key.
                _dic.insert_or_assign(std::move(key), std::move(value));
            }
        }
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    _generateConstByTrace = false;
}

std::optional<std::string> LocalizationDictionary::getTxt(const std::string& key) const {
    const auto it = _dic.find(key);
    if (it != _dic.end() && !it->second.empty()) return it->second;
    rt::log(std::string(errMsg) + "::getTxt text is absent: " + key);
    // The reserve's answer is final, even when it is none and this map holds an empty text.
    if (_reserveDictionary) return _reserveDictionary->getTxt(key);
    if (it != _dic.end()) return it->second;
    return std::nullopt;
}

void LocalizationDictionary::reserveDictionary(std::string_view file) {
    if (!_reserveDictionary) _reserveDictionary = std::make_unique<LocalizationDictionary>();
    _reserveDictionary->parseAndFillDic(textOfFile(file));
}

void LocalizationDictionary::checkForError(const std::vector<std::string>& keys) const {
    // Searching only the entries before i reports each repeat once: for a, b, a only the last a is
    // logged.
    for (std::size_t i = keys.size(); i-- > 0;) {
        if (std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i), keys[i]) !=
            keys.begin() + static_cast<std::ptrdiff_t>(i))
            rt::log(std::string(errMsg) + "same constant value: " + keys[i] + " " + keys[i]);
    }
    for (std::size_t i = keys.size(); i-- > 0;) {
        const auto it = _dic.find(keys[i]);
        if (it == _dic.end() || it->second.empty())
            rt::log(std::string(errMsg) + "text absent for constant: " + keys[i]);
    }
    for (const auto& [key, value] : _dic) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            rt::log(std::string(errMsg) + "useless text: " + key);
    }
}

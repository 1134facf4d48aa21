// Checks the embedded dictionary files byte by byte: layout, keys per string set, and that
// every language really carries its own texts. Independent of the game's dictionary parser on
// purpose, so a parser that forgives a broken file cannot hide it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "assets/Assets.h"

namespace {

// Splits every embedded dictionary into lines, collecting the entries it can read and a list of
// layout problems side by side, so that one fault does not hide the next. The tests then compare
// those entries with the key list of the file's string set and with the English file of the same
// set. Key lists, suffixes and the table of permitted English texts are the fixed expectations,
// and the file names are built from them. The last two tests feed hand-made faults to the scanner
// and the key check, since the other tests rely on both.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Compared with the whole line once its CR LF is cut off, so a trailing space is enough to make it
// no marker.
constexpr std::string_view kEndMarker = "// end of document DO NOT REMOVE THAT LINE";
constexpr std::string_view kFolder = "dictionaries/";

// File suffixes in the order of the language table.
const std::vector<std::string> kSuffixes = {"EN",  "UK", "RU", "FR", "AR", "MX", "BR", "PT", "NL",
                                            "ZH",  "DE", "ES", "IT", "JA", "PL", "SV", "TR", "KO",
                                            "ARA", "MS", "TH", "DA", "FI", "HU", "NB", "HI", "CS"};

// Both suffixes may repeat the EN texts; the test for leftover English skips them.
bool isEnglish(const std::string& suffix) { return suffix == "EN" || suffix == "UK"; }

const std::vector<std::string> kGameTitleKeys = {"IDS_TR_PLAY",
                                                 "IDS_TR_MORE_GAMES",
                                                 "IDS_TR_NEXT",
                                                 "IDS_TR_SKIP",
                                                 "IDS_TR_PLAY_MORE",
                                                 "IDS_TR_SHOW",
                                                 "IDS_TR_RESET",
                                                 "IDS_TR_REPLAY",
                                                 "IDS_TR_PRINT",
                                                 "IDS_TR_SAVE",
                                                 "IDS_TR_MORE_GIRL_GAMES",
                                                 "IDS_TR_HELP",
                                                 "IDS_TR_MENU",
                                                 "IDS_TR_START",
                                                 "IDS_TR_TIME",
                                                 "IDS_TR_SCORE",
                                                 "IDS_TR_HINT",
                                                 "IDS_TR_HINTS",
                                                 "IDS_TR_COOKING_GAMES",
                                                 "IDS_TR_DRESS_UP_GAMES",
                                                 "IDS_TR_TIMES_UP",
                                                 "IDS_TR_WELL_DONE",
                                                 "IDS_TR_BACK",
                                                 "IDS_TR_TRY_AGAIN",
                                                 "IDS_TR_ON",
                                                 "IDS_TR_OFF",
                                                 "IDS_TR_DONE",
                                                 "IDS_TR_PLAY_AGAIN",
                                                 "IDS_TR_HAPPINESS_BAR",
                                                 "IDS_TR_RANDOM",
                                                 "IDS_TR_RATE_US",
                                                 "IDS_TR_RATE_AND_COMMENT",
                                                 "IDS_TR_RATE_NOW",
                                                 "IDS_TR_NOT_NOW",
                                                 "IDS_TR_DO_NOT_ASK_AGAIN",
                                                 "IDS_TR_WALLPAPER_SUCCESS",
                                                 "IDS_TR_LOADING",
                                                 "IDS_TR_PLEASE_WAIT",
                                                 "IDS_TR_EXIT_THE_GAME",
                                                 "IDS_TR_YES",
                                                 "IDS_TR_NO",
                                                 "IDS_TR_RESUME_THE_GAME",
                                                 "IDS_TR_LEAVE_THE_GAME",
                                                 "IDS_TR_TAP_HERE_TO_RESUME",
                                                 "IDS_TR_TAP",
                                                 "IDS_TR_LEVEL",
                                                 "IDS_TR_RATE_DO_YOU_LIKE_THIS_GAME",
                                                 "IDS_TR_RATE_SORRY_TEXT",
                                                 "IDS_TR_RATE_LEAVE_YOUR_MESSAGE",
                                                 "IDS_TR_CANCEL",
                                                 "IDS_TR_SEND",
                                                 "IDS_TR_THANK_YOU",
                                                 "IDS_TR_RATE_US_IF_YOU_LIKE_THIS_GAME",
                                                 "IDS_TR_RATE_SEND_COMMENT",
                                                 "IDS_TR_RATE_TYPE_YOUR_MESSAGE",
                                                 "IDS_TR_HISTORY",
                                                 "IDS_TR_LOAD",
                                                 "IDS_TR_WALLPAPER",
                                                 "IDS_TR_PHOTO_ALBUM",
                                                 "IDS_TR_OK",
                                                 "IDS_TR_CLOSE",
                                                 "IDS_TR_EASY",
                                                 "IDS_TR_HARD",
                                                 "IDS_TR_MEDIUM",
                                                 "IDS_TR_CHOOSE_A_SLOT",
                                                 "IDS_TR_CONTINUE",
                                                 "IDS_TR_STORE",
                                                 "IDS_TR_MARKET",
                                                 "IDS_TR_CHOOSE_AN_IMAGE",
                                                 "IDS_TR_BACKGROUND",
                                                 "IDS_TR_FANTASTIC",
                                                 "IDS_TR_FABULOUS",
                                                 "IDS_TR_GREAT_JOB",
                                                 "IDS_TR_VERY_GOOD",
                                                 "IDS_TR_NICE",
                                                 "IDS_TR_AMAZING",
                                                 "IDS_TR_AWESOME",
                                                 "IDS_TR_EXCELLENT",
                                                 "IDS_TR_GREAT_WORK",
                                                 "IDS_TR_VERY_NICE",
                                                 "IDS_TR_OVERWRITE",
                                                 "IDS_TR_GAMEOVER"};

// The order counts, because checkKeys compares it with the file. IDS_TR_GAMEOVER is last in
// kGameTitleKeys but fourth here, so the loop leaves it out; otherwise the list would hold it
// twice and no file could match.
std::vector<std::string> pwkKeys() {
    std::vector<std::string> keys = {"IDS_TR_GAMENAME", "IDS_TR_BONUS", "IDS_TR_CONGRATULATIONS", "IDS_TR_GAMEOVER"};
    for (const auto& k : kGameTitleKeys)
        if (k != "IDS_TR_GAMEOVER") keys.push_back(k);
    return keys;
}

struct StringSet {
    std::string name;
    std::vector<std::string> keys;
};

// Built on the first call and kept for the whole run. DictFile holds pointers to these elements,
// so the vector must not be changed or returned by value.
const std::vector<StringSet>& stringSets() {
    static const std::vector<StringSet> sets = {
        {"LocalizationGAMETITLE", kGameTitleKeys},
        {"LocPWK", pwkKeys()},
        {"LocTAVIMO", {"IDS_TR_NEW", "IDS_TR_INSTALL", "IDS_TR_MORE_GAMES"}},
    };
    return sets;
}

// Set "LocPWK" with suffix "DE" gives "dictionaries/LocPWK_DE.txt".
std::string fileName(const std::string& set, const std::string& suffix) {
    return std::string(kFolder) + set + "_" + suffix + ".txt";
}

// Texts allowed to equal the English one, because the word is the same in that language.
struct SameAsEnglish {
    std::string suffix;
    std::string key;
};
// An entry covers its key in every set that has it: FR with IDS_TR_MENU excuses both the
// LocalizationGAMETITLE and the LocPWK file. Other languages need their own entry.
const std::vector<SameAsEnglish> kSameAsEnglish = {
    // "Bonus" is the ordinary word in these languages.
    {"FR", "IDS_TR_BONUS"},
    {"NL", "IDS_TR_BONUS"},
    {"DE", "IDS_TR_BONUS"},
    {"IT", "IDS_TR_BONUS"},
    {"PL", "IDS_TR_BONUS"},
    {"SV", "IDS_TR_BONUS"},
    {"TR", "IDS_TR_BONUS"},
    {"MS", "IDS_TR_BONUS"},
    {"DA", "IDS_TR_BONUS"},
    {"FI", "IDS_TR_BONUS"},
    {"NB", "IDS_TR_BONUS"},
    {"CS", "IDS_TR_BONUS"},
    // "Menu" is spelled the same in these languages.
    {"FR", "IDS_TR_MENU"},
    {"BR", "IDS_TR_MENU"},
    {"PT", "IDS_TR_MENU"},
    {"NL", "IDS_TR_MENU"},
    {"IT", "IDS_TR_MENU"},
    {"PL", "IDS_TR_MENU"},
    {"MS", "IDS_TR_MENU"},
    {"DA", "IDS_TR_MENU"},
    // Danish and Norwegian: "Start" and "Send" are the native imperatives.
    {"DA", "IDS_TR_START"},
    {"NB", "IDS_TR_START"},
    {"DA", "IDS_TR_SEND"},
    {"NB", "IDS_TR_SEND"},
    // Spanish and Italian "No".
    {"AR", "IDS_TR_NO"},
    {"MX", "IDS_TR_NO"},
    {"ES", "IDS_TR_NO"},
    {"IT", "IDS_TR_NO"},
    // German children's games say "Level".
    {"DE", "IDS_TR_LEVEL"},
};

// The game name passes in every language and "OK" passes under every key; anything else needs an
// exact pair of suffix and key in kSameAsEnglish.
bool mayEqualEnglish(const std::string& suffix, const std::string& key, const std::string& value) {
    if (key == "IDS_TR_GAMENAME" || value == "OK") return true;  // brand name; universal OK
    return std::any_of(kSameAsEnglish.begin(), kSameAsEnglish.end(),
                       [&](const SameAsEnglish& s) { return s.suffix == suffix && s.key == key; });
}

// Length in UTF-16 code units of well-formed UTF-8: one per sequence, two for 4-byte ones.
std::size_t utf16Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        // Counts every byte that is not a continuation byte, that is, one per sequence. "é" (C3
        // A9) adds 1 for C3 and nothing for A9.
        if ((c & 0xC0) != 0x80) ++n;
        // The lead byte of a 4-byte sequence is counted a second time, for the surrogate pair it
        // needs in UTF-16.
        if (c >= 0xF0) ++n;
    }
    return n;
}

// Walks the text one sequence at a time: the lead byte gives the length and the first bits, and
// each continuation byte adds six more. C3 A9 starts with 3 and becomes 3 * 64 + 0x29 = 0xE9.
// Empty text is valid.
bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        // Smallest code point that really needs a sequence of this length, used below to refuse
        // overlong forms.
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
            min = 0x10000;
        } else
            return false;
        // A sequence cut off by the end of the text; checked first so that the loop below cannot
        // read past it.
        if (i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // C0 AF decodes to 0x2F, which is below 0x80 and should have been a single byte.
        if (len > 1 && cp < min) return false;  // overlong
        // Refuses values past the end of Unicode and the surrogate range: ED A0 80 has the right
        // shape but decodes to 0xD800.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

struct Entry {
    std::string key;
    std::string value;
    // Counted from 1 over all lines of the file, comments included, so it matches what an editor
    // shows.
    int line;
};

// Both lists are filled in the same pass: a file with problems still yields the entries that could
// be read, and the tests for keys and values look at those alone.
struct Scan {
    std::vector<Entry> entries;
    std::vector<std::string> problems;
};

// Reads a file as it must be laid out: mark, one KEY=value per line, CR LF, end marker last.
// Anything the parser would silently skip or misread is reported instead.
Scan scanDictionary(std::string_view bytes) {
    Scan scan;
    auto problem = [&](int line, const std::string& what) {
        scan.problems.push_back(line > 0 ? "line " + std::to_string(line) + ": " + what : what);
    };
    std::string_view text = bytes;
    if (text.substr(0, kBom.size()) == kBom)
        text.remove_prefix(kBom.size());
    else
        problem(0, "no byte-order mark");
    // Reported once for the whole file, and the scan goes on; the steps below work on bytes and
    // can cope with broken sequences.
    if (!isValidUtf8(text)) problem(0, "not valid UTF-8");

    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Each piece keeps its line feed, so the next loop can check the ending. Text that ends in a
    // line feed produces no empty last line, and empty text produces no lines at all.
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(start));
            // The line has just been added, so the size is already its number counted from 1.
            problem(static_cast<int>(lines.size()), "not ended by CR LF");
            break;
        }
        lines.push_back(text.substr(start, lf + 1 - start));
        start = lf + 1;
    }

    bool markerSeen = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        std::string_view line = lines[i];
        // A last line without a line feed was reported while splitting, so it is passed over here
        // and not reported twice for the same reason.
        if (!line.empty() && line.back() == '\n') {
            line.remove_suffix(1);
            if (line.empty() || line.back() != '\r')
                problem(n, "not ended by CR LF");
            else
                line.remove_suffix(1);
        }
        // The CR of a proper ending is gone by now, so whatever is left is out of place; "a\r\r\n"
        // still has one. The line is read on regardless and may yield an entry.
        if (line.find('\r') != std::string_view::npos) problem(n, "stray CR inside the line");
        // Comes before the other checks, so that after the marker even a comment, a blank line or
        // a second marker is reported.
        if (markerSeen) {
            problem(n, "text after the end marker");
            continue;
        }
        // Must stand before the comment check: the marker starts with '/' itself and would be
        // passed over as a comment. A marker with a typing error ends up exactly there and shows
        // as a missing end marker.
        if (line == kEndMarker) {
            markerSeen = true;
            continue;
        }
        if (!line.empty() && line.front() == '/') continue;  // comment
        // Lines of up to three UTF-16 units count as blank: "ab=" has 3, and 3 + 1 <= 4, while
        // "ab=c" has 4 and goes on. Empty lines are caught here too. Short comments are not, as
        // they were passed over just above.
        if (utf16Length(line) + 1 <= 4 || (!line.empty() && line.front() == ' ')) {
            problem(n, "would be skipped as blank");
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problem(n, "has no '='");
            continue;
        }
        // Splits at the first '='; later ones belong to the value. Nothing is trimmed, so
        // "IDS_TR_NO =nej" keeps the space in its key and checkKeys reports it as unknown. An
        // empty value is let through here and left to NoValueIsEmpty.
        scan.entries.push_back({std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)), n});
    }
    if (!markerSeen) problem(0, "missing end marker as the last line");
    return scan;
}

// Compares the keys of a file with its set in both directions, then their order. The result is
// empty when the file has exactly the expected keys in the expected sequence.
std::vector<std::string> checkKeys(const std::vector<Entry>& entries, const std::vector<std::string>& keys) {
    std::vector<std::string> problems;
    const std::set<std::string> known(keys.begin(), keys.end());
    std::set<std::string> seen;
    std::vector<std::string> order;
    for (const auto& e : entries) {
        // An unknown key is not marked as seen, so a misspelt one is reported twice: once as not
        // in the set, and once as the missing key it should have been.
        if (!known.count(e.key)) {
            problems.push_back("line " + std::to_string(e.line) + ": key not in the set: '" + e.key + "'");
        } else if (!seen.insert(e.key).second) {
            // The insertion fails from the second occurrence on; the first one keeps its place in
            // the order.
            problems.push_back("line " + std::to_string(e.line) + ": duplicated key " + e.key);
        } else {
            order.push_back(e.key);
        }
    }
    for (const auto& k : keys)
        if (!seen.count(k)) problems.push_back("missing key " + k);
    // Looked at only when nothing else is wrong. Then both lists hold the same keys once each and
    // can differ in sequence alone; with a missing or repeated key they would always differ, and
    // the message would add nothing.
    if (problems.empty() && order != keys) problems.push_back("keys not in the order of the set");
    return problems;
}

std::string join(const std::vector<std::string>& items) {
    std::string out;
    // Every item starts on a new line of its own, so the result can follow directly after a path
    // in a failure message.
    for (const auto& s : items) out += "\n  " + s;
    return out;
}

// Every expected file that is embedded, with its set, suffix and bytes.
struct DictFile {
    // Points into the static list of stringSets(), which outlives every DictFile.
    const StringSet* set;
    std::string suffix;
    std::string path;
    std::string_view bytes;
};

std::vector<DictFile> embeddedFiles() {
    std::vector<DictFile> files;
    for (const auto& set : stringSets()) {
        for (const auto& suffix : kSuffixes) {
            const std::string path = fileName(set.name, suffix);
            // An absent file is left out without a word here; the completeness test names it. The
            // loop variable is a reference, so &set is the address of the element in the static
            // list and not of a copy.
            if (auto bytes = assets::find(path)) files.push_back({&set, suffix, path, *bytes});
        }
    }
    return files;
}

std::map<std::string, std::string> valuesOf(const std::vector<Entry>& entries) {
    std::map<std::string, std::string> out;
    // For a repeated key the last value wins; the repetition itself is reported by checkKeys.
    for (const auto& e : entries) out[e.key] = e.value;
    return out;
}

}  // namespace

TEST(DictionaryFiles, EveryLanguageOfEverySetIsEmbeddedAndNothingElse) {
    // The listing and the expected names are compared both ways, so a misnamed file shows up
    // twice: as missing under its right name and as unexpected under its wrong one.
    const auto listed = assets::list(kFolder);
    const std::set<std::string> embedded(listed.begin(), listed.end());
    std::set<std::string> expected;
    for (const auto& set : stringSets())
        for (const auto& suffix : kSuffixes) expected.insert(fileName(set.name, suffix));
    // Three sets times 27 suffixes. A suffix entered twice would collapse in the set and fall
    // short of this number, which must change whenever a language or a set is added.
    EXPECT_EQ(expected.size(), 81u);
    for (const auto& path : expected) EXPECT_TRUE(embedded.count(path)) << "missing dictionary " << path;
    for (const auto& path : embedded)
        EXPECT_TRUE(expected.count(path)) << "unexpected file " << path << " (misnamed dictionary?)";
}

TEST(DictionaryFiles, LayoutIsMarkCrLfEntriesAndEndMarker) {
    const auto files = embeddedFiles();
    // Without this, a build with no dictionaries would pass, as the loop would have nothing to
    // check.
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        const Scan scan = scanDictionary(f.bytes);
        EXPECT_TRUE(scan.problems.empty()) << f.path << join(scan.problems);
        // The first entry stands right behind the mark, not on a later line.
        if (!scan.entries.empty()) {
            EXPECT_EQ(scan.entries.front().line, 1) << f.path;
        }
    }
}

TEST(DictionaryFiles, KeysAreExactlyThoseOfTheirSet) {
    for (const auto& f : embeddedFiles()) {
        // Layout problems of the scan are ignored here, since the layout test reports them.
        const auto problems = checkKeys(scanDictionary(f.bytes).entries, f.set->keys);
        EXPECT_TRUE(problems.empty()) << f.path << join(problems);
    }
}

TEST(DictionaryFiles, NoValueIsEmpty) {
    for (const auto& f : embeddedFiles()) {
        for (const auto& e : scanDictionary(f.bytes).entries)
            EXPECT_FALSE(e.value.empty()) << f.path << " line " << e.line << ": " << e.key << " is empty";
    }
}

TEST(DictionaryFiles, OtherLanguagesDoNotShipEnglishTexts) {
    for (const auto& set : stringSets()) {
        const auto english = assets::find(fileName(set.name, "EN"));
        // Stops the whole test, later sets included, because without the English file there is
        // nothing to compare with.
        ASSERT_TRUE(english) << set.name << " has no English file";
        const auto en = valuesOf(scanDictionary(*english).entries);
        for (const auto& suffix : kSuffixes) {
            if (isEnglish(suffix)) continue;
            const auto bytes = assets::find(fileName(set.name, suffix));
            if (!bytes) continue;  // reported by the completeness test
            for (const auto& e : scanDictionary(*bytes).entries) {
                const auto it = en.find(e.key);
                // Goes on only with texts that match English byte for byte; a difference in case
                // or spacing already counts as a translation.
                if (it == en.end() || it->second != e.value) continue;
                EXPECT_TRUE(mayEqualEnglish(suffix, e.key, e.value))
                    << fileName(set.name, suffix) << " line " << e.line << ": " << e.key
                    << " is still the English text \"" << e.value << "\"";
            }
        }
    }
}

// Every language breaks its lines where English does ("\\" is a line break on screen) and keeps
// the trailing ellipsis of a text that English ends with one.
TEST(DictionaryFiles, EveryLanguageKeepsTheLineBreaksAndEllipsesOfEnglish) {
    constexpr std::string_view dots = "...";
    // The single character is accepted as well as three dots. It takes several bytes in UTF-8,
    // which is why it is compared as a string.
    constexpr std::string_view ellipsis = "\u2026";
    const auto endsWith = [](std::string_view s, std::string_view end) {
        // The length is checked first, as the subtraction would wrap around for a text shorter
        // than the ending.
        return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
    };
    for (const auto& set : stringSets()) {
        const auto english = assets::find(fileName(set.name, "EN"));
        ASSERT_TRUE(english) << set.name << " has no English file";
        const auto en = valuesOf(scanDictionary(*english).entries);
        // English is not skipped: EN is compared with itself and passes, while UK is really
        // checked.
        for (const auto& suffix : kSuffixes) {
            const auto bytes = assets::find(fileName(set.name, suffix));
            if (!bytes) continue;  // reported by the completeness test
            for (const auto& e : scanDictionary(*bytes).entries) {
                const auto it = en.find(e.key);
                if (it == en.end()) continue;
                // Compares the number of breaks, not their places, since words fall differently in
                // each language.
                EXPECT_EQ(std::count(e.value.begin(), e.value.end(), '\\'),
                          std::count(it->second.begin(), it->second.end(), '\\'))
                    << fileName(set.name, suffix) << " " << e.key << " \"" << e.value << "\" breaks unlike \""
                    << it->second << "\"";
                // Works in one direction: a translation may end in dots where English does not.
                if (endsWith(it->second, dots)) {
                    EXPECT_TRUE(endsWith(e.value, dots) || endsWith(e.value, ellipsis))
                        << fileName(set.name, suffix) << " " << e.key << " \"" << e.value << "\" lost its \"...\"";
                }
            }
        }
    }
}

// The checks above are only as good as the scanner; make sure it sees the faults.
TEST(DictionaryScan, ReportsEachKindOfBrokenFile) {
    const std::string bom(kBom);
    const std::string end = std::string(kEndMarker) + "\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;  // substring of a problem, or "" for a clean file
    };
    // Each case breaks one thing in an otherwise good file. In "no final line break" the marker is
    // still recognised, but its ending is reported. In "broken UTF-8" the lead byte C3 is followed
    // by the CR, which is no continuation byte.
    const std::vector<Case> cases = {
        {"clean", bom + "IDS_TR_YES=ja\r\nIDS_TR_NO=nej\r\n" + end, ""},
        {"no mark", "IDS_TR_YES=ja\r\n" + end, "byte-order mark"},
        {"bare LF", bom + "IDS_TR_YES=ja\n" + end, "CR LF"},
        {"no final line break", bom + "IDS_TR_YES=ja\r\n" + std::string(kEndMarker), "CR LF"},
        {"no end marker", bom + "IDS_TR_YES=ja\r\n", "end marker"},
        {"entry after marker", bom + end + "IDS_TR_YES=ja\r\n", "after the end marker"},
        {"line without =", bom + "IDS_TR_YES ja\r\n" + end, "no '='"},
        {"short line", bom + "IDS_TR_YES=ja\r\nab=\r\n" + end, "skipped"},
        {"leading space", bom + " IDS_TR_YES=ja\r\n" + end, "skipped"},
        {"broken UTF-8", bom + "IDS_TR_YES=j\xC3\r\n" + end, "UTF-8"},
        {"CR inside", bom + "IDS_TR_YES=j\ra\r\n" + end, "stray CR"},
    };
    for (const auto& c : cases) {
        const Scan scan = scanDictionary(c.bytes);
        // A clean file must give no problems at all, whereas for a broken one a single matching
        // message is enough and others may stand beside it.
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(scan.problems.empty()) << c.name << join(scan.problems);
            continue;
        }
        const bool found = std::any_of(scan.problems.begin(), scan.problems.end(),
                                       [&](const std::string& p) { return p.find(c.expected) != std::string::npos; });
        EXPECT_TRUE(found) << c.name << ": expected a problem with '" << c.expected << "', got" << join(scan.problems);
    }
}

TEST(DictionaryScan, ReportsKeyFaultsAgainstTheSet) {
    const std::vector<std::string> keys = {"IDS_TR_YES", "IDS_TR_NO", "IDS_TR_OK"};
    auto entries = [](std::vector<std::string> ks) {
        std::vector<Entry> out;
        int line = 1;
        for (auto& k : ks) out.push_back({k, "x", line++});
        return out;
    };
    struct Case {
        const char* name;
        std::vector<std::string> fileKeys;
        const char* expected;
    };
    // A case may cause more than one problem: "space before =" also leaves IDS_TR_NO missing. The
    // expected text picks out the one that matters.
    const std::vector<Case> cases = {
        {"complete", {"IDS_TR_YES", "IDS_TR_NO", "IDS_TR_OK"}, ""},
        {"missing", {"IDS_TR_YES", "IDS_TR_OK"}, "missing key IDS_TR_NO"},
        {"duplicated", {"IDS_TR_YES", "IDS_TR_NO", "IDS_TR_NO", "IDS_TR_OK"}, "duplicated key IDS_TR_NO"},
        {"space before =", {"IDS_TR_YES", "IDS_TR_NO ", "IDS_TR_OK"}, "not in the set: 'IDS_TR_NO '"},
        {"reordered", {"IDS_TR_NO", "IDS_TR_YES", "IDS_TR_OK"}, "order"},
    };
    for (const auto& c : cases) {
        const auto problems = checkKeys(entries(c.fileKeys), keys);
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(problems.empty()) << c.name << join(problems);
            continue;
        }
        // Searches for a part of the message, so the line number in front of it need not be spelt
        // out in the cases.
        const bool found = std::any_of(problems.begin(), problems.end(),
                                       [&](const std::string& p) { return p.find(c.expected) != std::string::npos; });
        EXPECT_TRUE(found) << c.name << ": expected '" << c.expected << "', got" << join(problems);
    }
}

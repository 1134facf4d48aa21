/*
 * Feeds hand-written dictionary text to LocalizationDictionary and compares the resulting map, the
 * lookup answers and the exact log lines. A parse fills the main map; a reserve dictionary, if
 * set, answers for keys that the main map lacks or holds empty. The fixture captures the log from
 * before the first parse, so tests that care only about later lines clear it after parsing. Entry
 * lines end in CR LF except in the rows about a missing CR, because the parser drops one character
 * at the end of each value.
 */
#include "localization/LocalizationDictionary.h"

#include <gtest/gtest.h>

#include "LocTestSupport.h"

namespace {

const std::string ERR = "[!!!LOCALISATION ERROR!!!] ";
// Begins with '/', so the parser skips it as a comment even though no line break follows.
const std::string END = "// end of document DO NOT REMOVE THAT LINE";

class DictionaryTest : public ::testing::Test {
protected:
    void parse(const std::string& text) { LocalizationTestAccess::parse(dic, text); }
    [[nodiscard]] const std::map<std::string, std::string>& map() const { return LocalizationTestAccess::dic(dic); }

    LocalizationDictionary dic;
    LogCapture log;
};

struct EntryCase {
    const char* name;
    std::string text;
    std::string key;
    std::optional<std::string> value;  // none: the key must be absent
};

class DictionaryEntryTest : public DictionaryTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(DictionaryEntryTest, ParsesTheLine) {
    const EntryCase& c = GetParam();
    parse(c.text);
    const auto it = map().find(c.key);
    if (c.value) {
        ASSERT_NE(it, map().end());
        EXPECT_EQ(it->second, *c.value);
    } else {
        EXPECT_EQ(it, map().end());
    }
}

// The first '=' splits a line, so "IDS_TR_A=a=b=c" has the value "a=b=c". Rows for skipped lines
// look up the key that the line would have produced, leading '/' or space included, so they fail
// if the line is stored after all. A byte order mark left in place would become part of the first
// key.
INSTANTIATE_TEST_SUITE_P(
    Lines, DictionaryEntryTest,
    ::testing::Values(EntryCase{"BomBeforeFirstKey", "\xEF\xBB\xBFIDS_TR_PLAY=Play\r\n" + END, "IDS_TR_PLAY", "Play"},
                      EntryCase{"DanishLine", "IDS_TR_YES=ja\r\n", "IDS_TR_YES", "ja"},
                      EntryCase{"BackslashIsLineBreak", "IDS_TR_A=one\\two\r\n", "IDS_TR_A", "one\ntwo"},
                      EntryCase{"BackslashNIsNoEscape", "IDS_TR_A=one\\ntwo\r\n", "IDS_TR_A", "one\nntwo"},
                      EntryCase{"SpaceBeforeEqualsBelongsToKey", "IDS_TR_A =x\r\n", "IDS_TR_A ", "x"},
                      EntryCase{"KeyWithoutTheSpaceIsAbsent", "IDS_TR_A =x\r\n", "IDS_TR_A", std::nullopt},
                      EntryCase{"TrailingSpaceOfValueStays", "IDS_TR_A= go \r\n", "IDS_TR_A", " go "},
                      EntryCase{"FurtherEqualsSignsStayInValue", "IDS_TR_A=a=b=c\r\n", "IDS_TR_A", "a=b=c"},
                      EntryCase{"EmptyValue", "IDS_TR_A=\r\n", "IDS_TR_A", ""},
                      EntryCase{"LaterLineWins",
                                "IDS_TR_A=x\r\n\r\n\r\n\r\nIDS_TR_A=old\r\n\r\n\r\n\r\nIDS_TR_A=new\r\n", "IDS_TR_A",
                                "new"},
                      // Without CR the last character of the value is taken for it.
                      EntryCase{"LfOnlyLoosesLastChar", "IDS_TR_A=yes\n", "IDS_TR_A", "ye"},
                      EntryCase{"LastCharIsWholeCodePoint", "IDS_TR_A=\xD0\xB4\xD0\xB0\n", "IDS_TR_A", "\xD0\xB4"},
                      EntryCase{"CommentLine", "/IDS_TR_A=x\r\n", "/IDS_TR_A", std::nullopt},
                      EntryCase{"LeadingSpaceLine", " IDS_TR_A=x\r\n", " IDS_TR_A", std::nullopt},
                      // Five UTF-16 units with the CR: long enough to be an entry.
                      EntryCase{"FiveUnitsIsEntry", "AB=c\r\n", "AB", "c"},
                      EntryCase{"FourUnitsSkipped", "A=c\r\n", "A", std::nullopt},
                      // Four code points but five UTF-16 units: a character outside the BMP counts twice.
                      EntryCase{"AstralCountsTwice", "A=\xF0\x9F\x98\xBA\r\n", "A", "\xF0\x9F\x98\xBA"}),
    [](const auto& info) { return std::string(info.param.name); });

// The comment and the indented line are long enough for entries and have no '=', yet nothing is
// logged: their first character decides before the sign is looked for.
TEST_F(DictionaryTest, ShortAndCommentLinesAreSkippedSilently) {
    parse("\xEF\xBB\xBFIDS_TR_A=x\r\n\r\nab\r\n/ comment without sign\r\n  indented\r\n" + END);
    EXPECT_EQ(map().size(), 1U);
    EXPECT_TRUE(log.lines.empty());
}

// Lines are numbered from 1. The bad line doesn't end the parse: IDS_TR_C after it is still
// stored, which makes 3 entries.
TEST_F(DictionaryTest, LineWithoutEqualsIsLoggedWithItsNumber) {
    parse("IDS_TR_A=x\r\nIDS_TR_B=y\r\nabcde\r\nIDS_TR_C=z\r\n");
    EXPECT_EQ(log.lines, std::vector<std::string>{ERR + "sign '=' not exist in line:3"});
    EXPECT_EQ(map().size(), 3U);
}

TEST_F(DictionaryTest, EveryParseStartsFromAnEmptyMap) {
    parse("IDS_TR_A=x\r\n");
    parse("IDS_TR_B=y\r\n");
    EXPECT_EQ(map().count("IDS_TR_A"), 0U);
    EXPECT_EQ(map().at("IDS_TR_B"), "y");
}

// The parse itself switches the flag off, so it has to be set again before another parse that is
// to log declarations.
TEST_F(DictionaryTest, GenerateConstByTraceLogsOneDeclarationPerEntryForOneParse) {
    LocalizationTestAccess::generateConstByTrace(dic);
    parse("IDS_TR_A=x\r\nIDS_TR_B=y\r\n");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"static constexpr const char* IDS_TR_A = \"IDS_TR_A\";",
                                                   "static constexpr const char* IDS_TR_B = \"IDS_TR_B\";"}));
    EXPECT_FALSE(LocalizationTestAccess::generatesConst(dic));
}

struct LookupCase {
    const char* name;
    std::string main;
    std::optional<std::string> reserve;  // none: no reserve dictionary
    std::optional<std::string> expected;
    // One line for each dictionary asked that has no text for the key: 2 when main and reserve
    // both fail.
    int absenceLines;
};

class DictionaryLookupTest : public DictionaryTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(DictionaryLookupTest, AnswersFromMapOrReserve) {
    const LookupCase& c = GetParam();
    parse(c.main);
    // The byte order mark shows that the reserve takes raw file text: unless it is removed, the
    // first key would not be found.
    if (c.reserve) LocalizationTestAccess::setReserve(dic, "\xEF\xBB\xBF" + *c.reserve);
    log.lines.clear();
    EXPECT_EQ(dic.getTxt("IDS_TR_A"), c.expected);
    EXPECT_EQ(log.count(ERR + "::getTxt text is absent: IDS_TR_A"), c.absenceLines);
    EXPECT_EQ(static_cast<int>(log.lines.size()), c.absenceLines);
}

// An empty text counts as missing, both for the log and for asking the reserve. The final answers
// still differ: "" when the key is empty in both maps, nullopt when it is in neither.
INSTANTIATE_TEST_SUITE_P(
    Reserve, DictionaryLookupTest,
    ::testing::Values(LookupCase{"Present", "IDS_TR_A=ja\r\n", "IDS_TR_A=yes\r\n", "ja", 0},
                      LookupCase{"EmptyNoReserve", "IDS_TR_A=\r\n", std::nullopt, "", 1},
                      LookupCase{"AbsentNoReserve", "IDS_TR_B=x\r\n", std::nullopt, std::nullopt, 1},
                      LookupCase{"EmptyFromReserve", "IDS_TR_A=\r\n", "IDS_TR_A=yes\r\n", "yes", 1},
                      LookupCase{"AbsentFromReserve", "IDS_TR_B=x\r\n", "IDS_TR_A=yes\r\n", "yes", 1},
                      LookupCase{"AbsentFromBoth", "IDS_TR_B=x\r\n", "IDS_TR_B=y\r\n", std::nullopt, 2},
                      LookupCase{"EmptyInBoth", "IDS_TR_A=\r\n", "IDS_TR_A=\r\n", "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DictionaryTest, SettingTheReserveAgainReplacesItsContent) {
    LocalizationTestAccess::setReserve(dic, "IDS_TR_A=first\r\n");
    LocalizationTestAccess::setReserve(dic, "IDS_TR_B=second\r\n");
    EXPECT_EQ(dic.getTxt("IDS_TR_A"), std::nullopt);
    EXPECT_EQ(dic.getTxt("IDS_TR_B"), "second");
}

// IDS_TR_A stands twice in the list and is reported once. An empty text (IDS_TR_B) and a missing
// one (IDS_TR_C) get the same message, and C is expected before B although the list names B first.
// IDS_TR_X is in the map but not in the list.
TEST_F(DictionaryTest, CheckForErrorReportsInThreePassesAndChangesNothing) {
    parse("IDS_TR_A=a\r\nIDS_TR_B=\r\nIDS_TR_X=x\r\n");
    log.lines.clear();
    LocalizationTestAccess::checkForError(dic, {"IDS_TR_A", "IDS_TR_B", "IDS_TR_C", "IDS_TR_A"});
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             ERR + "same constant value: IDS_TR_A IDS_TR_A",
                             ERR + "text absent for constant: IDS_TR_C",
                             ERR + "text absent for constant: IDS_TR_B",
                             ERR + "useless text: IDS_TR_X",
                         }));
    // Still 3: looking for IDS_TR_C must not insert it, as operator[] on a map would.
    EXPECT_EQ(map().size(), 3U);
}

// The literals are split because a hex escape takes in every hex digit that follows, so "\xBFab"
// would be read as one oversized escape. The lone 0xFF is not valid UTF-8 and becomes U+FFFD,
// whose bytes are EF BF BD.
TEST(DictionaryFileText, DropsTheByteOrderMarkAndRepairsBrokenBytes) {
    EXPECT_EQ(LocalizationDictionary::textOfFile("\xEF\xBB\xBF"
                                                 "ab"),
              "ab");
    EXPECT_EQ(LocalizationDictionary::textOfFile("a\xFF"
                                                 "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(LocalizationDictionary::textOfFile(""), "");
}

}  // namespace

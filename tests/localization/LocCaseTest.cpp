/*
 * Checks the letter-case functions of loccase against tables of sample texts. GoogleTest hands
 * each table row to one parameterised test body and takes the test's name from the row's name. The
 * first table drives upper and lower, the second upperFirst. Expected strings are written out in
 * full, so a change in the mapping of a single letter shows up as one failed row.
 */
#include "localization/LocCase.h"

#include <gtest/gtest.h>

namespace {

struct CaseCase {
    const char* name;
    std::string text;
    bool turkish;
    std::string upper;
    std::string lower;
};

class LocCaseTest : public ::testing::TestWithParam<CaseCase> {};

// Both directions start from the same text, not from each other's result, because the mapping
// can't be undone: "Straße" becomes "STRASSE", which no longer tells where the ß was.
TEST_P(LocCaseTest, MapsBothWays) {
    const CaseCase& c = GetParam();
    EXPECT_EQ(loccase::upper(c.text, c.turkish), c.upper);
    EXPECT_EQ(loccase::lower(c.text, c.turkish), c.lower);
}

// Some rows pin letters for which a fixed distance between the cases fails. ÷ (U+00F7) lies 0x20
// above × (U+00D7) like a letter pair, yet both must stay; ÿ (U+00FF) goes to U+0178, not to
// U+00DF.
INSTANTIATE_TEST_SUITE_P(
    Scripts, LocCaseTest,
    ::testing::Values(CaseCase{"Ascii", "Play More", false, "PLAY MORE", "play more"},
                      CaseCase{"Russian", "Ещё раз", false, "ЕЩЁ РАЗ", "ещё раз"},
                      CaseCase{"French", "français élevé", false, "FRANÇAIS ÉLEVÉ", "français élevé"},
                      CaseCase{"Czech", "čeština Řeka ů", false, "ČEŠTINA ŘEKA Ů", "čeština řeka ů"},
                      CaseCase{"Polish", "język Łódź", false, "JĘZYK ŁÓDŹ", "język łódź"},
                      CaseCase{"Hungarian", "győző ű", false, "GYŐZŐ Ű", "győző ű"},
                      CaseCase{"NorwegianDanish", "bokmål æøå", false, "BOKMÅL ÆØÅ", "bokmål æøå"},
                      CaseCase{"GermanSharpS", "Straße", false, "STRASSE", "straße"},
                      CaseCase{"YDiaeresis", "ÿ", false, "Ÿ", "ÿ"},
                      CaseCase{"Greek", "Οδυσσεύς", false, "ΟΔΥΣΣΕΎΣ", "οδυσσεύς"},
                      CaseCase{"Armenian", "Հայ", false, "ՀԱՅ", "հայ"},
                      CaseCase{"TurkishDottedAndDotless", "İstanbul ırmak Işık iyi", true, "İSTANBUL IRMAK IŞIK İYİ",
                               "istanbul ırmak ışık iyi"},
                      CaseCase{"DotlessIOutsideTurkish", "ı İ", false, "I İ", "ı i"},
                      CaseCase{"MultiplicationSignIsNoLetter", "×÷", false, "×÷", "×÷"},
                      CaseCase{"CaselessScriptsUnchanged", "中文 日本語 한국어 ไทย العربية हिन्दी", false,
                               "中文 日本語 한국어 ไทย العربية हिन्दी", "中文 日本語 한국어 ไทย العربية हिन्दी"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FirstCase {
    const char* name;
    std::string text;
    bool everyWord;
    bool turkish;
    std::string expected;
};

class LocUpperFirstTest : public ::testing::TestWithParam<FirstCase> {};

TEST_P(LocUpperFirstTest, UpperCasesWordStarts) {
    const FirstCase& c = GetParam();
    EXPECT_EQ(loccase::upperFirst(c.text, c.everyWord, c.turkish), c.expected);
}

// Only spaces separate words: in "play\nmore games" the word after the line break stays as it is,
// while "games" gets its capital. Double spaces are kept, and letters after the first are not
// lowered.
INSTANTIATE_TEST_SUITE_P(
    Words, LocUpperFirstTest,
    ::testing::Values(FirstCase{"AllTwoSpaces", "more  games", true, false, "More  Games"},
                      FirstCase{"FirstOnly", "more  games", false, false, "More  games"},
                      FirstCase{"AllKeepsLineBreakWord", "play\nmore games", true, false, "Play\nmore Games"},
                      FirstCase{"FirstKeepsLineBreakWord", "play\nmore", false, false, "Play\nmore"},
                      FirstCase{"FirstSkipsLeadingSpaces", "  ещё раз", false, false, "  Ещё раз"},
                      FirstCase{"AllLeadingSpace", " a b", true, false, " A B"},
                      FirstCase{"RestUnchanged", "mORE gAMES", true, false, "MORE GAMES"},
                      FirstCase{"TurkishDottedI", "iyi işler", true, true, "İyi İşler"},
                      FirstCase{"Empty", "", true, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

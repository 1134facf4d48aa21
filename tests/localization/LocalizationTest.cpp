/*
 * Checks the text service from start-up to drawn label: which language a run begins with, how
 * keyed and free texts are written, fitted and recorded, and what a change of language does to
 * them. Most tests build a TestEnvironment, then a text engine, then a service, because the
 * service reads the store and measures text through what the first two set up. Expected sizes are
 * exact since FixedTextEngine makes widths plain arithmetic. The line-counting test uses the real
 * engine instead and compares the service with a slow reference scan.
 */
#include "localization/Localization.h"

#include <gtest/gtest.h>

#include "LocTestSupport.h"
#include "localization/LocalizationTav.h"
#include "localization/Utf8.h"
#include "render/PangoTextEngine.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

namespace {

// A service over the real language table of the game's string set.
class TableLoc : public Localization {
public:
    // The rows must be in place before the choice is loaded, because the saved value and the
    // device language are matched against them.
    TableLoc() : Localization(2, MENU_ALIGNMENT_LEFT) {
        LocalizationTestAccess::addLanguageTable(*this, "LocPWK");
        loadCookiesOrUseOSlangOrSetDefault();
    }
};

// A nullopt in saved means that nothing was stored, which is a different case from a stored but
// empty string. The expected result is the row's flag label, because short codes are shared
// between some rows.
struct StartCase {
    const char* name;
    std::optional<std::string> saved;
    std::string device;
    std::string iconLabel;
};

class StartLanguageTest : public ::testing::TestWithParam<StartCase> {};

// The environment comes before the service, whose constructor already reads the store and the
// device language and writes the choice back.
TEST_P(StartLanguageTest, ChoosesSavedThenDeviceThenFirstRow) {
    const StartCase& c = GetParam();
    TestEnvironment env(c.device, c.saved);
    TableLoc loc;
    ASSERT_NE(loc.langNow(), nullptr);
    EXPECT_EQ(loc.langNow()->iconLabel, c.iconLabel);
    // The choice is written back as the row's flag label, which tells every row apart.
    EXPECT_EQ(env.saved(), loc.langNow()->iconLabel);
    // An entry among the stored texts shows that the choice was flushed and not merely set in
    // memory.
    EXPECT_NE(env.store.storedTexts().find("localization"), env.store.storedTexts().end());
}

// Each row isolates one rule: a usable saved value beats the device, letter case does not matter,
// and a value that matches no row falls through to the next source and finally to en_us. For
// example, saved "ZZ" with device "ru" gives ru, while "ZZ" with "xx" gives en_us.
INSTANTIATE_TEST_SUITE_P(Rows, StartLanguageTest,
                         ::testing::Values(StartCase{"SavedBeatsDevice", "DE", "ru", "de"},
                                           StartCase{"SavedRussian", "RU", "en", "ru"},
                                           StartCase{"EmptySavedCountsAsNone", "", "ru", "ru"},
                                           StartCase{"DeviceRussian", std::nullopt, "ru", "ru"},
                                           StartCase{"UnknownFallsBackToRowOne", std::nullopt, "xx", "en_us"},
                                           StartCase{"EmptyDeviceFallsBackToRowOne", std::nullopt, "", "en_us"},
                                           StartCase{"RegionIsCutOff", std::nullopt, "pt-BR", "pt"},
                                           StartCase{"SharedEnglishCodeGivesLaterRow", std::nullopt, "en_US", "en_uk"},
                                           StartCase{"SharedArCodeGivesArabic", std::nullopt, "ar", "ar"},
                                           StartCase{"LowerCaseSavedCode", "sv", "en", "sv"},
                                           StartCase{"UnknownSavedCountsAsNone", "ZZ", "ru", "ru"},
                                           StartCase{"UnknownSavedAndDeviceGiveRowOne", "ZZ", "xx", "en_us"},
                                           StartCase{"SavedArgentineSpanish", "es_ar", "ar", "es_ar"},
                                           StartCase{"SavedAmericanEnglish", "en_us", "en", "en_us"},
                                           StartCase{"SavedMexicanSpanish", "es_mx", "en", "es_mx"},
                                           // Records written before the labels were stored read as ever.
                                           StartCase{"OldSharedArCodeGivesArabic", "AR", "es", "ar"},
                                           StartCase{"OldSharedEnCodeGivesBritish", "EN", "ru", "en_uk"},
                                           StartCase{"OldBrazilCode", "BR", "en", "br"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One environment serves the whole loop, so the store carries each choice over to the next
// service. The device stays Russian, so a choice that got lost could not pass for a restored one,
// except in the Russian row itself.
TEST(StartLanguage, EveryChosenRowComesBackAtTheNextStart) {
    TestEnvironment env("ru");
    FixedTextEngine engine;
    // The inner scope ends the choosing service before the next one starts, as a restart would;
    // only the store links the two.
    for (const auto& row : LOC_LANGUAGE_TABLE) {
        {
            TableLoc chooser;
            for (const auto& l : chooser.languages())
                if (l->iconLabel == row.iconLabel) LocalizationTestAccess::changeLang(chooser, l);
        }
        TableLoc next;
        ASSERT_NE(next.langNow(), nullptr);
        EXPECT_EQ(next.langNow()->iconLabel, row.iconLabel) << "chose " << row.suffix;
    }
}

// Two small languages whose texts the tests control.
class TwoLangLoc : public Localization {
public:
    // The English text starts with a byte order mark, ends its lines in CRLF and has a key with an
    // empty value, so parsing is exercised along with lookup. Swedish and Turkish are there for
    // their own size and case rules.
    TwoLangLoc() {
        LocalizationTestAccess::addLanguage(
            *this, "\xEF\xBB\xBFIDS_TR_PLAY=Play\r\nIDS_TR_NEXT=Next\r\nIDS_TR_EMPTY=\r\n", "en_us", "EN", "english");
        LocalizationTestAccess::addLanguage(*this, "IDS_TR_PLAY=Spela\r\nIDS_TR_NEXT=Nästa\r\n", "sv", "SV", "svenska");
        LocalizationTestAccess::addLanguage(*this, "IDS_TR_PLAY=Oyna\r\nIDS_TR_NEXT=ileri\r\n", "tr", "TR", "türkçe");
        loadCookiesOrUseOSlangOrSetDefault();
    }
    // Picks by short code, compared exactly and in upper case here; a code that no row has leaves
    // the language as it was.
    void use(const std::string& code) {
        for (const auto& l : languages())
            if (l->short_ == code) LocalizationTestAccess::changeLang(*this, l);
    }
};

// The order of the members matters: the engine needs the environment's context, the service needs
// both, and the log comes last so that it holds only lines written after the service was built.
class LocTextTest : public ::testing::Test {
protected:
    TestEnvironment env{"en"};
    FixedTextEngine engine;
    TwoLangLoc loc;
    LogCapture log;
};

// Without a language the call must neither touch the artwork's text nor register the field, or a
// later rewrite would pick it up.
TEST_F(LocTextTest, NothingIsWrittenBeforeALanguageIsChosen) {
    LocalizationTav empty;
    auto tf = makeField(200, 40, 20);
    tf->setText("art");
    empty.locText(tf, "IDS_TR_PLAY");
    EXPECT_EQ(tf->text(), "art");
    EXPECT_EQ(LocalizationTestAccess::redrawListSize(empty), 0U);
}

// A keyed text gets one above the field's own size and a free text gets the size itself; Swedish
// takes two off both. From 20 that makes 21 and 20 in English, 19 and 18 in Swedish. The boxes are
// roomy, so no shrinking blurs these numbers.
TEST_F(LocTextTest, SizeOneAboveTheFormatAndTwoLessInSwedish) {
    auto a = makeField(400, 100, 20);
    loc.locText(a, "IDS_TR_PLAY");
    EXPECT_EQ(fieldSize(*a), 21);
    EXPECT_EQ(a->getTextFormat().bold, true);
    auto b = makeField(400, 100, 20);
    loc.writeInArea(b, "free text");
    EXPECT_EQ(fieldSize(*b), 20);

    loc.use("SV");
    auto c = makeField(400, 100, 20);
    loc.locText(c, "IDS_TR_PLAY");
    EXPECT_EQ(c->text(), "Spela");
    EXPECT_EQ(fieldSize(*c), 19);
    auto d = makeField(400, 100, 20);
    loc.writeInArea(d, "free text");
    EXPECT_EQ(fieldSize(*d), 18);
}

// The odd height of 41 makes the true centre 120.5, which shows the truncation, and the limit of 0
// lines shows the clamp to 1. At size 21 the text is 26.25 high, so the field ends at y = 104.875.
TEST_F(LocTextTest, RecordHoldsClampedLinesTruncatedCentreAndSizePlusOne) {
    auto tf = makeField(400, 41, 20, 100);
    loc.locText(tf, "IDS_TR_PLAY", 0, true, Localization::CASE_UP, true);
    const auto rec = LocalizationTestAccess::keyed(loc, tf);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->dicKey, "IDS_TR_PLAY");
    EXPECT_EQ(rec->centerY, 120);  // 100 + 20.5, truncated
    EXPECT_EQ(rec->maxLine, 1);
    EXPECT_EQ(rec->toCase, "caseUp");
    EXPECT_EQ(rec->size, 21);
    EXPECT_EQ(tf->text(), "PLAY");
    // Centred on the recorded centre: 120 - 2 - (1.25 x 21) / 2.
    EXPECT_DOUBLE_EQ(tf->y(), 120 - 2 - 1.25 * 21 / 2);
}

// The case mode is applied to the marked key as well, so the field shows capitals, while the log
// line keeps the key as it was passed. A key whose value is empty is treated like one that is
// absent.
TEST_F(LocTextTest, MissingOrEmptyKeyShowsTheKeyBetweenMarksAfterTheCaseMode) {
    auto tf = makeField(600, 100, 20);
    loc.lcTxt(tf, "IDS_TR_nokey", 3, Localization::CASE_UP);
    EXPECT_EQ(tf->text(), "!!!IDS_TR_NOKEY!!!");
    EXPECT_EQ(log.count("[!!!LOCALISATION ERROR!!!] ::getTxt text is absent: IDS_TR_nokey"), 1);
    auto empty = makeField(600, 100, 20);
    loc.lcTxt(empty, "IDS_TR_EMPTY");
    EXPECT_EQ(empty->text(), "!!!IDS_TR_EMPTY!!!");
}

// Turkish capitalises "i" to the dotted "İ". The second half makes no new lcTxt call: the change
// of language rewrites the field from its record, including the recorded case mode.
TEST_F(LocTextTest, TurkishCaseRulesFollowTheCurrentLanguage) {
    loc.use("TR");
    auto tf = makeField(400, 100, 20);
    loc.lcTxt(tf, "IDS_TR_NEXT", 1, Localization::CASE_UP);
    EXPECT_EQ(tf->text(), "İLERİ");
    loc.use("EN");
    EXPECT_EQ(tf->text(), "NEXT");
}

// The first call's record wins. The second call redraws from it, so neither the new key nor the
// new case mode shows, and the field is not listed twice.
TEST_F(LocTextTest, SecondLocTextKeepsTheRecordedKeyAndLayout) {
    auto tf = makeField(400, 100, 20, 50);
    loc.locText(tf, "IDS_TR_PLAY", 2, true, Localization::CASE_LOW);
    loc.locText(tf, "IDS_TR_NEXT", 3, true, Localization::CASE_UP);
    EXPECT_EQ(tf->text(), "play");
    EXPECT_EQ(LocalizationTestAccess::keyed(loc, tf)->dicKey, "IDS_TR_PLAY");
    EXPECT_EQ(LocalizationTestAccess::redrawListSize(loc), 1U);
}

// Keyed fields are looked up again in the new language, whereas free texts keep their words and
// only take the new size. The event must fire once per change and not once per field, and the
// store receives the flag label "sv", not the code "SV".
TEST_F(LocTextTest, ChangeOfLanguageRewritesKeyedFieldsAndRefitsFreeTexts) {
    auto keyed = makeField(400, 100, 20);
    auto free = makeField(400, 100, 20);
    loc.locText(keyed, "IDS_TR_NEXT");
    loc.writeInArea(free, "Purrwick");
    int events = 0;
    loc.changeLangEvent = [&] { ++events; };
    loc.use("SV");
    EXPECT_EQ(keyed->text(), "Nästa");
    EXPECT_EQ(fieldSize(*keyed), 19);
    EXPECT_EQ(free->text(), "Purrwick");  // refitted, not translated
    EXPECT_EQ(fieldSize(*free), 18);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(env.saved(), "sv");
}

// Entries outlive their fields until the next rewrite, which is why the list still counts two
// after the block ends. A rewrite then has to clear the dead entries from both the keyed and the
// free-text list.
TEST_F(LocTextTest, FieldsThatNoLongerExistAreDroppedAtTheNextRewrite) {
    // The picker's own name fields are free texts of the service too.
    const auto pickerAreas = LocalizationTestAccess::redrawAreasSize(loc);
    auto kept = makeField(400, 100, 20);
    loc.locText(kept, "IDS_TR_PLAY");
    {
        auto gone = makeField(400, 100, 20);
        loc.locText(gone, "IDS_TR_NEXT");
        auto goneArea = makeField(400, 100, 20);
        loc.writeInArea(goneArea, "x");
    }
    EXPECT_EQ(LocalizationTestAccess::redrawListSize(loc), 2U);
    loc.redrawTextFieldsText();
    EXPECT_EQ(LocalizationTestAccess::redrawListSize(loc), 1U);
    EXPECT_EQ(LocalizationTestAccess::redrawAreasSize(loc), pickerAreas);
    EXPECT_EQ(kept->text(), "Play");
}

// One call to writeInArea with its expected outcome: the text including inserted line breaks, and
// the size at which the loop stopped.
struct FitCase {
    const char* name;
    std::string text;
    double boxWidth;
    int maxLine;
    int size;  // given to writeInArea
    std::string fittedText;
    double fittedSize;
};

class FitTest : public LocTextTest, public ::testing::WithParamInterface<FitCase> {};

// Widths: 0.6 x size per character; the loop wants width + 5 <= box and the line count within the limit.
TEST_P(FitTest, ShrinksAndBreaksAtSpaces) {
    // The field's own size of 12 plays no part because each case passes a size, and the box is 200
    // high so that width and line limit decide.
    const FitCase& c = GetParam();
    auto tf = makeField(c.boxWidth, 200, 12);
    loc.writeInArea(tf, c.text, c.maxLine, c.size);
    EXPECT_EQ(tf->text(), c.fittedText);
    EXPECT_EQ(fieldSize(*tf), c.fittedSize);
}

// In the long-word case size 7 would need 109.2 + 5 = 114.2, so 6 is the first to fit. In the
// breaking case "aaaa bbbb" needs 97.2 + 5 = 102.2 at size 18, but 91.8 + 5 = 96.8 at 17.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitTest,
    ::testing::Values(FitCase{"FitsAtOnce", "Play", 200, 1, 20, "Play", 20},
                      // 26 x 0.6 x s + 5 <= 100 first holds at s = 6.
                      FitCase{"LongWordShrinksUntilItFits", "abcdefghijklmnopqrstuvwxyz", 100, 1, 20,
                              "abcdefghijklmnopqrstuvwxyz", 6},
                      // At 17 the overflow comes with "aaaa bbbb ", whose last space is the trailing one.
                      FitCase{"BreaksAtLastSpaceBeforeTheOverflow", "aaaa bbbb cccc", 100, 3, 19, "aaaa bbbb\ncccc",
                              17},
                      // Starts at 201: the 100 attempts end at 101, unbroken.
                      FitCase{"UnfittableStaysAtLastSizeTried", "abcdefghijklmnopqrstuvwxyz", 10, 1, 200,
                              "abcdefghijklmnopqrstuvwxyz", 101},
                      // A limit of 0 lines counts as 1 rather than shrinking to nothing.
                      FitCase{"ZeroLinesMeansOne", "Play", 200, 0, 20, "Play", 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocTextTest, NarrowedFieldsMeasureWiderByOneTenth) {
    // 10 x 0.6 x 15 = 90: fits a box of 100 at size 15 unless widened to 99.
    auto plain = makeField(100, 200, 12);
    loc.writeInArea(plain, "abcdefghij", 1, 15);
    EXPECT_EQ(fieldSize(*plain), 15);

    // The parent's horizontal scale of 0.8 has to be in effect before the text is written, as
    // fitting looks at it then. At 15 the widened 99 + 5 exceeds 100; at 14 it is 84 x 1.1 + 5 =
    // 97.4, which fits.
    auto parent = std::make_shared<rt::Sprite>();
    parent->setScaleX(0.8);
    auto narrowed = makeField(100, 200, 12);
    parent->addChild(narrowed);
    loc.writeInArea(narrowed, "abcdefghij", 1, 15);
    EXPECT_EQ(fieldSize(*narrowed), 14);
}

// The record holds 25, one above the requested 24, yet the text is drawn at 24. The second call
// asks for size 8 and one line, but the recorded values still decide: the centre of 30 puts the
// field at 30 - 2 - 15 = 13.
TEST_F(LocTextTest, RefitUsesTheFreeTextRecord) {
    auto tf = makeField(400, 40, 20, 10);
    loc.writeInArea(tf, "Purrwick", 2, 24, true);
    const auto rec = LocalizationTestAccess::freeText(loc, tf);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->text, "Purrwick");
    EXPECT_DOUBLE_EQ(rec->centerY, 30);
    EXPECT_EQ(rec->maxLine, 2);
    EXPECT_EQ(rec->size, 25);
    // A later call with other arguments keeps the recorded layout.
    loc.writeInArea(tf, "Purrwick", 1, 8, false);
    EXPECT_EQ(fieldSize(*tf), 24);
    EXPECT_DOUBLE_EQ(tf->y(), 30 - 2 - 1.25 * 24 / 2);
}

// The period is the number of seconds times 30, so 2.5 gives 75. The counter is still 0 after the
// call.
TEST_F(LocTextTest, RedrawEveryNsecondsOnlyRecordsTheRequest) {
    loc.redrawEveryNseconds(2.5);
    const auto& stack = LocalizationTestAccess::redrawStack(loc);
    ASSERT_EQ(stack.count("RedrawEveryNSec"), 1U);
    const auto& e = stack.at("RedrawEveryNSec");
    EXPECT_EQ(e.counter, 0);
    EXPECT_EQ(e.period, 75);
    EXPECT_EQ(e.repeatCount, 999999999);
}

// The width defaults to 3 and is a minimum: 12345 at width 3 keeps all its digits.
TEST(LocalizationHelpers, IntToStringPadsWithZeros) {
    EXPECT_EQ(LocalizationBase::intToString(7), "007");
    EXPECT_EQ(LocalizationBase::intToString(42, 5), "00042");
    EXPECT_EQ(LocalizationBase::intToString(12345, 3), "12345");
}

// The picker must be filled with all 27 rows and already show the starting language.
// LocalizationTav offers none, even when it is constructed with a menu alignment.
TEST(LocalizationPicker, ServiceFeedsThePickerAndTavHasNone) {
    TestEnvironment env("ru");
    TableLoc loc;
    auto picker = loc.mcComboBox();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->langs().size(), 27U);
    EXPECT_EQ(picker->INS(), picker.get());
    ASSERT_NE(picker->chosenLang(), nullptr);
    EXPECT_EQ(picker->chosenLang()->iconLabel, "ru");

    LocalizationTav tav(3, LocalizationTav::MENU_ALIGNMENT_CENTER);
    EXPECT_EQ(tav.mcComboBox(), nullptr);
}

// Both fields are forced to size 5 by hand, so a refit is visible as a return to 20. The removed
// field stays at 5 although its record is still there. With no picker in this service, the area
// list counts just the test's own fields.
TEST(LocalizationTavRedraw, RemovedFieldIsNoLongerRefitButKeepsItsRecord) {
    TestEnvironment env("en");
    FixedTextEngine engine;
    LocalizationTav tav;
    LocalizationTestAccess::addLanguage(tav, "IDS_TR_NEW=New\r\n", "en_us", "EN", "english");
    tav.loadCookiesOrUseOSlangOrSetDefault();
    auto kept = makeField(400, 100, 20);
    auto removed = makeField(400, 100, 20);
    tav.writeInArea(kept, "Kept");
    tav.writeInArea(removed, "Removed");
    tav.removeTextFieldFromRedrawList(removed);
    tav.removeTextFieldFromRedrawList(makeField(10, 10, 10));  // never registered: nothing happens
    EXPECT_EQ(LocalizationTestAccess::redrawAreasSize(tav), 1U);
    EXPECT_TRUE(LocalizationTestAccess::freeText(tav, removed));

    rt::TextFormat small;
    small.size = 5;
    kept->setTextFormat(small);
    removed->setTextFormat(small);
    tav.redrawAreas();
    EXPECT_EQ(fieldSize(*kept), 20);
    EXPECT_EQ(fieldSize(*removed), 5);
}

}  // namespace

namespace {

// Line counting as a plain character-by-character scan: the reference for the service's count.
int scanCount(rt::TextField& tf, const rt::TextFormat& f) {
    // Returns the line count and leaves the field holding the broken text, which the caller
    // compares too. Breaking goes through the field itself, so each step costs a full measurement.
    const std::string str = tf.text();
    const int w = static_cast<int>(tf.boxWidth());
    const auto overflow = [&](const std::string& t) {
        tf.setText(t);
        tf.setTextFormat(f);
        // The width is cut to a whole number before the comparison, so 90.9 still fits a box of
        // 90. The service's count has to round the same way to agree.
        return static_cast<int>(tf.textWidth()) > w;
    };
    if (!overflow(str)) return 1;
    int count = 1;
    std::u32string built;
    const std::vector<char32_t> cps = [&] {
        std::vector<char32_t> out;
        // There is no increment in the loop head because next() moves i past each character.
        // Working on code points keeps a break from landing inside a multi-byte character.
        for (std::size_t i = 0; i < str.size();) out.push_back(locutf8::next(str, i));
        return out;
    }();
    for (char32_t c : cps) {
        built.push_back(c);
        if (overflow(locutf8::encode({built.begin(), built.end()}))) {
            ++count;
            // The last space of everything built so far is turned into the line break, which may
            // lie well before the character that overflowed. The field keeps the string as it was
            // last measured, so a break made at the very last character is counted but does not
            // appear in its text.
            const auto pos = built.rfind(U' ');
            if (pos != std::u32string::npos) {
                built[pos] = U'\n';
            } else {
                // With no space left, the character just added gives way to the break, and the
                // extra 1000 lifts the count far above any line limit used here, marking the size
                // as unfit.
                built.back() = U'\n';
                count += 1000;
            }
        }
    }
    return count;
}

// Real glyph widths matter here, since a faster count could agree with the scan under fixed widths
// and still differ with real fonts and scripts.
TEST(LineCounting, MatchesTheCharacterScanWithTheRealEngine) {
    TestEnvironment env("en");
    render::PangoTextEngine::measureWith();
    LocalizationTav tav;
    for (const char* set : {"LocalizationGAMETITLE"}) LocalizationTestAccess::addLanguageTable(tav, set);
    rt::TextFormat f;
    f.size = 20;
    f.bold = true;
    int compared = 0;
    for (const auto& lang : tav.languages()) {
        if (lang->iconLabel != "en_us" && lang->iconLabel != "de" && lang->iconLabel != "ru" &&
            lang->iconLabel != "zh" && lang->iconLabel != "ja" && lang->iconLabel != "ar" && lang->iconLabel != "th")
            continue;
        LocalizationTestAccess::changeLang(tav, lang);
        for (const char* key : {"IDS_TR_RATE_AND_COMMENT", "IDS_TR_TAP_HERE_TO_RESUME", "IDS_TR_MORE_GIRL_GAMES",
                                "IDS_TR_RATE_SORRY_TEXT", "IDS_TR_WALLPAPER_SUCCESS", "IDS_TR_PLAY"}) {
            // The added tail brings a double space, letters of more than one byte and a long word
            // that may not fit a narrow box, so each language meets those cases.
            const std::string text = tav.getTxt(key).value_or("") + "  Übergrößenträger x";
            for (double width : {45.0, 90.0, 160.0}) {
                // Two separate fields are needed because both counts rewrite the text of the field
                // they are given.
                auto a = makeField(width, 100, 20);
                auto b = makeField(width, 100, 20);
                a->setText(text);
                b->setText(text);
                const int expected = scanCount(*a, f);
                EXPECT_EQ(LocalizationTestAccess::claclLen(tav, b, f), expected) << lang->iconLabel << " " << key;
                EXPECT_EQ(b->text(), a->text()) << lang->iconLabel << " " << key << " " << width;
                ++compared;
            }
        }
    }
    // Seven languages, six keys and three widths make 126 comparisons. A label renamed in the
    // table would otherwise be skipped without a failure.
    EXPECT_EQ(compared, 7 * 6 * 3);
}

}  // namespace

namespace {

// The second mcToBtn call must leave the button working as after the first. The extra listener
// shows that a caller's own handler for the same event still runs beside the one that returns the
// clip to frame 1.
TEST(LocalizationButtons, McToBtnShowsFrameTwoWhileHoveredAndIsAppliedOnce) {
    auto clip = std::make_shared<rt::MovieClip>(std::make_shared<rt::Timeline>(2));
    clip->gotoAndStop(1);
    LocalizationBase::mcToBtn(clip);
    LocalizationBase::mcToBtn(clip);
    EXPECT_TRUE(clip->buttonMode());
    EXPECT_FALSE(clip->mouseChildren());

    int outs = 0;
    clip->addEventListener(rt::MouseEvent::MOUSE_OUT, rt::ListenerKey::named(&outs, "count"),
                           [&](rt::Event&) { ++outs; });
    rt::MouseEvent over(rt::MouseEvent::MOUSE_OVER, true, 0, 0);
    clip->dispatchEvent(over);
    EXPECT_EQ(clip->currentFrame(), 2);
    rt::MouseEvent out(rt::MouseEvent::MOUSE_OUT, true, 0, 0);
    clip->dispatchEvent(out);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(outs, 1);
}

// The picker is fetched before the field is shrunk, because fetching it causes a rewrite of its
// own. After that, only adding it to the stage can bring the size from 5 back to 20.
TEST(LocalizationPicker, PuttingThePickerOnStageRefitsFreeTexts) {
    TestEnvironment env("en");
    FixedTextEngine engine;
    rt::Runtime runtime;
    TableLoc loc;
    auto picker = loc.mcComboBox();  // rewrites once itself
    auto tf = makeField(400, 100, 20);
    loc.writeInArea(tf, "Purrwick");
    rt::TextFormat small;
    small.size = 5;
    tf->setTextFormat(small);
    runtime.stage().addChild(picker);
    EXPECT_EQ(fieldSize(*tf), 20);
}

}  // namespace

/*
 * Checks the string sets: their key lists, how a set is found by class name, the text behind each
 * language, the fallback to English and the saved choice that sets share. LocPWK and LocTAVIMO are
 * reached through one lasting instance, so a language or text left by one test is still there in
 * the next. Tests that depend on the language therefore choose it themselves first.
 * LocalizationGAMETITLE is instead built inside a test and is gone when its scope ends.
 */
#include <gtest/gtest.h>

#include <set>

#include "LocTestSupport.h"
#include "localization/ClassRegistry.h"
#include "localization/LocPWK.h"
#include "localization/LocTAVIMO.h"
#include "localization/LocalizationGAMETITLE.h"

namespace {

// Start of the line logged for a missing text; the tests append the key.
const std::string ABSENT = "[!!!LOCALISATION ERROR!!!] ::getTxt text is absent: ";

// A template, so that key lists of different types can share the check. The expected count must be
// changed along with the list.
template <class Keys>
void expectKeysNameThemselves(const Keys& keys, std::size_t count) {
    EXPECT_EQ(keys.size(), count);
    std::set<std::string> seen;
    for (const char* k : keys) {
        // rfind with position 0 can match only at the very start, so a result of 0 means the key
        // has the prefix.
        EXPECT_EQ(std::string(k).rfind("IDS_TR_", 0), 0U) << k;
        EXPECT_TRUE(seen.insert(k).second) << "duplicate " << k;
    }
}

TEST(StringSets, KeyListsAreCompleteAndDistinct) {
    expectKeysNameThemselves(LocalizationGAMETITLE::KEYS, 82);
    expectKeysNameThemselves(LocPWK::KEYS, 85);
    expectKeysNameThemselves(LocTAVIMO::KEYS, 3);
    EXPECT_STREQ(LocalizationGAMETITLE::IDS_TR_LOADING, "IDS_TR_LOADING");
    EXPECT_STREQ(LocPWK::IDS_TR_GAMENAME, "IDS_TR_GAMENAME");
    EXPECT_STREQ(LocTAVIMO::IDS_TR_INSTALL, "IDS_TR_INSTALL");
}

TEST(StringSets, GameTitleIsFoundByNameOnceConstructed) {
    TestEnvironment env("de");
    ASSERT_TRUE(ClassRegistry::exists("LocalizationGAMETITLE"));
    EXPECT_FALSE(ClassRegistry::exists("NoSuchClass"));
    // The class name is known before any object exists, but the lookup gives null until one is
    // constructed.
    EXPECT_EQ(ClassRegistry::instance<LocalizationGAMETITLE>("LocalizationGAMETITLE"), nullptr);
    {
        LocalizationGAMETITLE first;
        LocalizationGAMETITLE second;
        // The first object constructed stays the registered one; a second does not replace it.
        EXPECT_EQ(LocalizationGAMETITLE::instance(), &first);
        EXPECT_EQ(ClassRegistry::instance<LocalizationGAMETITLE>("LocalizationGAMETITLE"), &first);
        // Asking for another type gives nothing rather than a wrong pointer.
        EXPECT_EQ(ClassRegistry::instance<LocPWK>("LocalizationGAMETITLE"), nullptr);
        EXPECT_EQ(first.langNow()->iconLabel, "de");
        EXPECT_EQ(first.languages().size(), 27U);
        EXPECT_TRUE(first.getTxt(first.IDS_TR_LOADING).has_value());
    }
    EXPECT_EQ(LocalizationGAMETITLE::instance(), nullptr);
}

TEST(StringSets, EveryRowCarriesItsOwnFileText) {
    TestEnvironment env("en");
    LocalizationGAMETITLE loc;
    std::set<std::string> texts;
    for (const auto& lang : loc.languages()) texts.insert(lang->strFile);
    // A set drops repeats, so 27 entries for 27 languages means no two rows share a text.
    EXPECT_EQ(texts.size(), 27U);
    EXPECT_EQ(texts.count(""), 0U);
}

TEST(StringSets, PwkAnswersMissingKeysInEnglish) {
    TestEnvironment env("de");
    LocPWK& pwk = LocPWK::INS();
    EXPECT_EQ(&pwk, &LocPWK::INS());
    EXPECT_EQ(ClassRegistry::instance<LocPWK>("LocPWK"), &pwk);
    // The instance may have been made under another language by an earlier test, so German is set
    // explicitly.
    for (const auto& l : pwk.languages())
        if (l->iconLabel == "de") LocalizationTestAccess::changeLang(pwk, l);
    const std::string german = *pwk.getTxt(pwk.IDS_TR_PLAY);
    const std::string english = *pwk.getTxt(pwk.IDS_TR_GAMENAME);

    // A German text that lacks IDS_TR_PLAY: the English file answers, with one line logged.
    LocalizationTestAccess::parse(pwk, "IDS_TR_NEXT=Weiter\r\n");
    {
        LogCapture log;
        const auto play = pwk.getTxt(pwk.IDS_TR_PLAY);
        ASSERT_TRUE(play);
        EXPECT_NE(*play, german);
        EXPECT_FALSE(play->empty());
        EXPECT_EQ(log.lines, std::vector<std::string>{ABSENT + "IDS_TR_PLAY"});
    }
    {
        LogCapture log;
        EXPECT_EQ(pwk.getTxt("IDS_TR_NOT_A_KEY"), std::nullopt);
        // The key is missing from the German and the English text alike, and each failed lookup
        // logs a line, hence two. IDS_TR_PLAY above failed only in German and logged one.
        EXPECT_EQ(log.count(ABSENT + "IDS_TR_NOT_A_KEY"), 2);
    }
    // Choosing the language again reloads the full German text over the one-line text parsed
    // above, which would otherwise stay in the shared instance.
    pwk.loadCookiesOrUseOSlangOrSetDefault();
    EXPECT_EQ(*pwk.getTxt(pwk.IDS_TR_PLAY), german);
    EXPECT_FALSE(english.empty());
}

TEST(StringSets, TavimoHasOneInstanceAndEnglishTexts) {
    TestEnvironment env("en");
    LocTAVIMO& tav = LocTAVIMO::INS();
    EXPECT_EQ(&LocTAVIMO::instance(), &tav);
    for (const auto& l : tav.languages())
        if (l->iconLabel == "en_us") LocalizationTestAccess::changeLang(tav, l);
    EXPECT_EQ(tav.getTxt(tav.IDS_TR_NEW), "New");
    EXPECT_EQ(tav.getTxt(tav.IDS_TR_INSTALL), "Install");
    EXPECT_EQ(tav.getTxt(tav.IDS_TR_MORE_GAMES), "more games");
    // This set offers no picker, so callers have to expect null.
    EXPECT_EQ(tav.mcComboBox(), nullptr);
}

// Another string set picks up the shared record when it chooses its language again.
TEST(StringSets, SetsShareTheSavedChoice) {
    TestEnvironment env("en");
    LocTAVIMO& tav = LocTAVIMO::INS();
    LocalizationGAMETITLE title;
    for (const auto& l : title.languages())
        if (l->iconLabel == "ru") LocalizationTestAccess::changeLang(title, l);
    // tav does its own load here; the change made through title reaches it by way of the saved
    // record.
    tav.loadCookiesOrUseOSlangOrSetDefault();
    EXPECT_EQ(tav.langNow()->iconLabel, "ru");
}

}  // namespace

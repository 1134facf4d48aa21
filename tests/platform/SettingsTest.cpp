/*
 * Checks how "name=value" text becomes fields of platform::BuildSettings, and which defaults a new
 * object has. Each table row goes through setAssignment on a new object; the test compares the
 * result with the row, looks at the error text and, after a refusal, compares some fields with an
 * untouched object. The remaining tests cover the defaults, set called with a separate name and
 * value, and a value that itself holds "=".
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>

namespace {

struct SetCase {
    // Only the pointer is kept, so a row needs text that outlives the test run, such as a string
    // literal.
    const char* assignment;
    bool accepted;
};

class SettingsSetTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(SettingsSetTest, AcceptsOnlyWellFormedValues) {
    platform::BuildSettings settings;
    // Stays at the defaults for comparison: after the refused "frameRate=241", both objects must
    // still hold 30.
    const platform::BuildSettings before;
    std::string error;
    const SetCase& c = GetParam();
    EXPECT_EQ(settings.setAssignment(c.assignment, error), c.accepted) << c.assignment;
    if (c.accepted) {
        // The text starts empty, so an accepted value must not leave a message in it.
        EXPECT_TRUE(error.empty());
    } else {
        EXPECT_FALSE(error.empty());
        // A refused value changes nothing.
        EXPECT_EQ(settings.promoGameKey, before.promoGameKey);
        EXPECT_EQ(settings.frameRate, before.frameRate);
        EXPECT_EQ(settings.TEST_FAST_WIN, before.TEST_FAST_WIN);
        EXPECT_EQ(settings.adUnitBannerAndroid, before.adUnitBannerAndroid);
    }
}

// Rows sit on both sides of a limit: frameRate takes 1 and 240 but refuses 0 and 241, and
// promoGameKey takes 32 lowercase hex digits but refuses 31 or 33 characters. An empty value is
// fine for adUnitBannerAndroid and adTestDevice1, yet refused for frameRate and TEST_FAST_WIN.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsSetTest,
    ::testing::Values(SetCase{"TEST_FAST_WIN=1", true}, SetCase{"TEST_FAST_FAIL=true", true},
                      SetCase{"TEST_UNLOCK_ALL_LEVELS=0", true}, SetCase{"TEST_FAST_WIN=false", true},
                      SetCase{"parentalGate=0", true}, SetCase{"parentalGate=2", false},
                      SetCase{"classic=1", true}, SetCase{"reducedMotion=true", true}, SetCase{"classic=on", false},
                      SetCase{"TEST_FAST_WIN=yes", false}, SetCase{"TEST_FAST_WIN=", false},
                      SetCase{"test_fast_win=1", false}, SetCase{"frameRate=60", true}, SetCase{"frameRate=1", true},
                      SetCase{"frameRate=240", true}, SetCase{"frameRate=0", false}, SetCase{"frameRate=241", false},
                      SetCase{"frameRate=30fps", false}, SetCase{"frameRate=-5", false}, SetCase{"frameRate=", false},
                      SetCase{"promoGameKey=0123456789abcdef0123456789abcdef", true},
                      SetCase{"promoGameKey=0123456789ABCDEF0123456789ABCDEF", false},
                      SetCase{"promoGameKey=0123456789abcdef0123456789abcde", false},
                      SetCase{"promoGameKey=0123456789abcdef0123456789abcdefg", false},
                      SetCase{"adUnitInterstitialIos=ca-app-pub-1234567890123456/1234567890", true},
                      SetCase{"adUnitBannerAndroid=", true}, SetCase{"adUnitBannerAndroid=ca-app-pub-123/456", false},
                      SetCase{"consentBaseUrl=https://consent.example/api/", true},
                      SetCase{"promoBaseUrl=ftp://promo.example/", false}, SetCase{"promoBaseUrl=http://a b/", false},
                      SetCase{"simulatedAdFill=0", true}, SetCase{"simulatedAdFill=101", false},
                      SetCase{"simulatedAdError=2", true}, SetCase{"simulatedAdError=4", false},
                      SetCase{"simulatedAdDelayMs=60000", true}, SetCase{"simulatedAdDelayMs=-1", false},
                      SetCase{"adTestDevice1=", true}, SetCase{"adTestDevice2=0123456789ABCDEFabcdef0123456789", true},
                      SetCase{"adTestDevice2=0123", false}, SetCase{"noSuchSetting=1", false}, SetCase{"=1", false},
                      SetCase{"frameRate", false}));

TEST(Settings, DefaultsHaveTheirOwnForms) {
    const platform::BuildSettings s;
    EXPECT_TRUE(platform::isPromoGameKey(s.promoGameKey));
    // Walks over pointers, so no string is copied and a failure prints the id concerned.
    for (const auto* id :
         {&s.adUnitBannerAndroid, &s.adUnitInterstitialAndroid, &s.adUnitBannerIos, &s.adUnitInterstitialIos})
        EXPECT_TRUE(platform::isAdUnitId(*id)) << *id;
    EXPECT_EQ(s.frameRate, 30);
    EXPECT_FALSE(s.TEST_FAST_WIN || s.TEST_FAST_FAIL || s.TEST_UNLOCK_ALL_LEVELS);
    EXPECT_TRUE(s.parentalGate);
    EXPECT_FALSE(s.classic || s.reducedMotion);
}

TEST(Settings, UnknownNameErrorNamesIt) {
    platform::BuildSettings s;
    std::string error;
    // The value 30 would suit frameRate, so only the misspelt name can cause the refusal.
    EXPECT_FALSE(s.set("frameRat", "30", error));
    EXPECT_NE(error.find("frameRat"), std::string::npos);
}

TEST(Settings, ValueMayContainEquals) {
    platform::BuildSettings s;
    std::string error;
    ASSERT_TRUE(s.setAssignment("promoBaseUrl=http://h/p?a=b", error)) << error;
    EXPECT_EQ(s.promoBaseUrl, "http://h/p?a=b");
}

}  // namespace

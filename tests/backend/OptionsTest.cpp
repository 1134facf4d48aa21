/*
 * Checks how a list of command line arguments becomes an Options value, and which message comes
 * back when it does not. Accepted lines go through one helper that starts from a fresh Options, so
 * a test sees defaults plus its own arguments. Refused lines are run from a table of arguments and
 * message fragments. The usage text is checked against a list of option names kept by hand, so a
 * new option has to be added there too.
 */
#include <gtest/gtest.h>

#include "backend/Options.h"

using backend::Options;
using backend::parseOptions;

namespace {

// The check does not stop the test: after a refusal the parser's message is reported and the
// caller goes on with whatever was filled in.
Options parsed(const std::vector<std::string>& args) {
    Options o;
    std::string error;
    EXPECT_TRUE(parseOptions(args, o, error)) << error;
    return o;
}

TEST(Options, DefaultsWithoutArguments) {
    Options o = parsed({});
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.ticks);
    EXPECT_FALSE(o.seed);
    EXPECT_EQ(o.scene, "game");
    EXPECT_EQ(o.ads, platform::AdsMode::None);
    // Compared with a fresh BuildSettings instead of a number, so the default rate can change
    // without touching this test.
    EXPECT_EQ(o.settings.frameRate, platform::BuildSettings().frameRate);
}

TEST(Options, ReadsEveryOption) {
    // Mixes both spellings, "--name value" and "--name=value". A lone "-" after --script has to be
    // taken as its value, not as another option.
    Options o = parsed({"--headless",
                        "--ticks",
                        "240",
                        "--script",
                        "-",
                        "--data-dir",
                        "/tmp/d",
                        "--log",
                        "run.log",
                        "--lang",
                        "pt-BR",
                        "--seed",
                        "18446744073709551615",
                        "--consent-url",
                        "http://127.0.0.1:9/c/",
                        "--promo-url=https://promo.example/p/",
                        "--offline",
                        "--realtime",
                        "--ads",
                        "simulated",
                        "--set",
                        "TEST_FAST_WIN=1",
                        "--set",
                        "frameRate=60",
                        "--scene",
                        "demo",
                        "--screenshot-at-end",
                        "end.png"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.ticks, 240u);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.logFile, "run.log");
    EXPECT_EQ(o.lang, "pt-BR");
    // This is 2^64 - 1, the largest value 64 bits hold, so parsing through a signed or narrower
    // type would show here.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.settings.consentBaseUrl, "http://127.0.0.1:9/c/");
    EXPECT_EQ(o.settings.promoBaseUrl, "https://promo.example/p/");
    EXPECT_TRUE(o.offline);
    EXPECT_TRUE(o.realtime);
    EXPECT_EQ(o.ads, platform::AdsMode::Simulated);
    EXPECT_TRUE(o.settings.TEST_FAST_WIN);
    EXPECT_EQ(o.settings.frameRate, 60);
    EXPECT_EQ(o.scene, "demo");
    EXPECT_EQ(o.screenshotAtEnd, "end.png");
    EXPECT_FALSE(o.help);
}

TEST(Options, LaterSettingsWin) {
    // Two different options write the same setting, and the one further right must win whichever
    // spelling it uses.
    Options o = parsed({"--set", "consentBaseUrl=http://a.example/", "--consent-url", "http://b.example/"});
    EXPECT_EQ(o.settings.consentBaseUrl, "http://b.example/");
    o = parsed({"--ticks", "5", "--ticks=7"});
    EXPECT_EQ(o.ticks, 7u);
}

TEST(Options, RejectsBadCommandLines) {
    // Pairs of arguments and a piece of the expected message. Numbers must be whole words of
    // digits: "5x" and "1e3" are refused instead of being read up to the first odd character. "-5"
    // after --ticks is taken as its value and refused as a number, not reported as a missing
    // value.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"stray"}, "unknown option \"stray\""},
        {{"--ticks"}, "--ticks needs a value"},
        {{"--ticks", "ten"}, "expected a whole number"},
        {{"--ticks", "-5"}, "expected a whole number"},
        {{"--ticks", "5x"}, "expected a whole number"},
        {{"--seed", "1e3"}, "expected a whole number"},
        {{"--headless=1"}, "takes no value"},
        {{"--ads", "lots"}, "expected none or simulated"},
        {{"--scene", "menu"}, "expected demo, game, strings or bunnymark"},
        {{"--lang", "en US"}, "expected a language code"},
        {{"--lang", ""}, "expected a language code"},
        {{"--script", ""}, "non-empty"},
        {{"--set", "NOPE=1"}, "unknown setting"},
        {{"--set", "TEST_FAST_WIN"}, "expected NAME=VALUE"},
        {{"--set", "TEST_FAST_WIN=yes"}, "expected 0, 1, true or false"},
        {{"--set", "frameRate=0"}, "1 to 240"},
        {{"--set", "promoGameKey=XYZ"}, "32 lowercase hexadecimal"},
        {{"--consent-url", "ftp://x/"}, "http:// or https://"},
        {{"--promo-url", "http://a b/"}, "http:// or https://"},
    };
    for (const auto& [args, why] : cases) {
        // A new Options and error for each case, so nothing left by one refusal can satisfy the
        // next.
        Options o;
        std::string error;
        EXPECT_FALSE(parseOptions(args, o, error)) << args[0];
        // A fragment is enough, so the wording around it may change.
        EXPECT_NE(error.find(why), std::string::npos) << args[0] << " -> " << error;
    }
}

TEST(Options, UsageNamesEveryOption) {
    const std::string text = backend::usage();
    for (const char* name :
         {"--headless", "--realtime", "--ticks", "--script", "--data-dir", "--log", "--lang", "--seed", "--consent-url",
          "--promo-url", "--offline", "--ads", "--set", "--scene", "--screenshot-at-end", "--help"}) {
        EXPECT_NE(text.find(name), std::string::npos) << name;
    }
}

}  // namespace

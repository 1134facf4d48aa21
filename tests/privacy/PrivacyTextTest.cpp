/*
 * Checks two conversions used for privacy texts: strings to and from length-prefixed bytes, also
 * through an in-memory file store, and HTML to a small set of rich text tags. Each expected value
 * is written out in full, so a change in either format shows up here.
 */
#include <gtest/gtest.h>

#include "platform/MemoryFiles.h"
#include "privacy/LengthPrefixedText.h"
#include "privacy/PrivacyHtml.h"

namespace {

TEST(LengthPrefixedText, RoundTripAndBadFiles) {
    auto bytes = ptx::encode("héllo");
    ASSERT_TRUE(bytes);
    // The prefix is two bytes, high byte first, and counts bytes: é takes two in UTF-8, so the
    // length is 6.
    EXPECT_EQ((*bytes)[0], 0);
    EXPECT_EQ((*bytes)[1], 6);
    EXPECT_EQ(ptx::decode(*bytes), std::optional<std::string>("héllo"));
    // 65535 is the largest length that two bytes can hold.
    EXPECT_FALSE(ptx::encode(std::string(65536, 'x')));
    EXPECT_TRUE(ptx::encode(std::string(65535, 'x')));
    // The prefix promises nine bytes and one follows.
    const std::uint8_t shortFile[] = {0, 9, 'a'};
    EXPECT_FALSE(ptx::decode(shortFile));
    const std::uint8_t oneByte[] = {1};
    EXPECT_FALSE(ptx::decode(oneByte));

    platform::MemoryFiles files;
    // A missing file reads as empty text, not as a failure.
    EXPECT_EQ(ptx::readPrivate(files, "d/missing.ptx"), std::optional<std::string>(""));
    ASSERT_TRUE(ptx::writePrivate(files, "d/a.ptx", "1"));
    EXPECT_EQ(ptx::readPrivate(files, "d/a.ptx"), std::optional<std::string>("1"));
}

TEST(PrivacyHtml, CleaningAndConversion) {
    EXPECT_EQ(privacyhtml::clean("x  y\t<html><body>a<br /><br />b</body>tail"), "<body>a<br />b</body>");
    // A heading keeps its own line.
    EXPECT_EQ(privacyhtml::clean("<body><b>1. Data</b><br />We keep nothing.</body>"),
              "<body><b>1. Data</b><br />We keep nothing.</body>");
    // Unknown tags and refused links lose the tag but keep their text, while script and style lose
    // their content too.
    struct Case {
        const char* html;
        const char* rich;
    } cases[] = {
        {"<p>Hi <strong>you</strong></p>", "<p>Hi <b>you</b></p>"},
        {"<script>x()</script><style>p{}</style>ok", "ok"},
        {"<a href=\"https://a.org/p\">A</a>",
         "<a href=\"https://a.org/p\"><b><font color=\"#FF9715\">A</font></b></a>"},
        {"<a href=\"javascript:x\">A</a>", "A"},
        {"<a href='http://a.org/\"onx'>A</a>", "A"},
        {"<h2>T</h2><ul><li>one</li></ul>", "<p><b>T</b></p><p><br>\xE2\x80\xA2 one</p>"},
        {"1 &lt; 2 &nbsp;&bogus; <unknown attr=1>x</unknown>", "1 &lt; 2  &amp;bogus; x"},
        {"<b><i>open", "<b><i>open</i></b>"},
        {"a < b", "a &lt; b"},
    };
    for (const auto& c : cases) EXPECT_EQ(privacyhtml::toRichText(c.html, "#FF9715"), c.rich) << c.html;
}

}  // namespace

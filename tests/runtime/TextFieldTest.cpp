/*
 * Exercises rt::TextField through its public calls: plain text, formats over ranges, box and line
 * measurement, and an HTML subset that is parsed into runs and written back by htmlText(). Text
 * positions count UTF-16 units, while the strings themselves are UTF-8. Sizes are compared with
 * one another or with the gutter instead of with recorded pixel values, except in the last test.
 * That one installs an engine of fixed width in one Context and nests a second Context to show
 * that measurement follows whichever is current.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/Context.h"
#include "runtime/TextField.h"

using rt::TextField;

TEST(TextFieldTest, DefaultsAndPlainText) {
    TextField tf;
    EXPECT_EQ(tf.defaultTextFormat().font, "Noto Sans");
    EXPECT_EQ(tf.defaultTextFormat().size, 12.0);
    EXPECT_EQ(tf.defaultTextFormat().color, 0u);
    tf.setText("ab\r\ncd");
    EXPECT_EQ(tf.text(), "ab\ncd");
    tf.appendText("é😀");
    // "ab", one newline for the \r\n pair and "cd" make 5 units, é adds 1 and the emoji, a
    // surrogate pair, adds 2. The same text is 11 bytes of UTF-8, so a byte count would fail here.
    EXPECT_EQ(tf.length(), 5 + 1 + 2) << "UTF-16 units";
    // Appended text has the same format as what stands before it, so it joins the existing run.
    ASSERT_EQ(tf.runs().size(), 1u);
}

TEST(TextFieldTest, FallbackMeasurementGrowsWithTextAndLines) {
    TextField tf;
    tf.setText("cat");
    double shortWidth = tf.textWidth();
    tf.setText("kitten");
    EXPECT_GT(tf.textWidth(), shortWidth);
    EXPECT_EQ(tf.numLines(), 1);
    double oneLine = tf.textHeight();
    tf.setText("kitten\npuppy");
    EXPECT_EQ(tf.numLines(), 2);
    EXPECT_GT(tf.textHeight(), oneLine);

    tf.setBoxSize(60, 100);
    tf.setText("one two three four");
    EXPECT_EQ(tf.numLines(), 1) << "no wrapping without wordWrap";
    tf.setWordWrap(true);
    EXPECT_GT(tf.numLines(), 1);
    // Wrapped lines have to fit between the gutters, so one gutter on each side comes off the box
    // width of 60.
    EXPECT_LE(tf.textWidth(), 60 - 2 * TextField::GUTTER);
}

TEST(TextFieldTest, CharBoundariesAndIndexAtPointAgree) {
    TextField tf;
    tf.setBoxSize(200, 50);
    tf.setText("abc");
    auto b = tf.getCharBoundaries(1);
    ASSERT_TRUE(b);
    EXPECT_GT(b->x, TextField::GUTTER);
    EXPECT_EQ(tf.getCharIndexAtPoint(b->x + b->width / 2, b->y + b->height / 2), 1);
    // The point lies inside the 200 px box but to the right of the three letters; a point on no
    // character gives -1, not the nearest index.
    EXPECT_EQ(tf.getCharIndexAtPoint(190, 10), -1);
    EXPECT_FALSE(tf.getCharBoundaries(3));
}

TEST(TextFieldTest, AutoSizeFitsTheBoxToTheText) {
    TextField tf;
    tf.setX(100);
    tf.setAutoSize(rt::TextFieldAutoSize::Center);
    tf.setText("hello");
    EXPECT_DOUBLE_EQ(tf.boxWidth(), tf.textWidth() + 2 * TextField::GUTTER);
    EXPECT_DOUBLE_EQ(tf.boxHeight(), tf.textHeight() + 2 * TextField::GUTTER);
    // With x at 100 and a width of 100 the centre is at 150. Center resizes around that point, so
    // x moves with the width: a box that came out 40 wide would sit at x = 130.
    EXPECT_DOUBLE_EQ(tf.x() + tf.boxWidth() / 2, 150) << "centre of the original 100 px box kept";
}

TEST(TextFieldTest, HtmlSubsetBecomesRuns) {
    TextField tf;
    tf.setHtmlText(
        "<p align=\"center\">Hi <b>there</b><br><font color=\"#FF8000\" size=\"20\" face=\"Serif\">big</font>"
        " <a href=\"event:go\">link</a> &amp; &lt;&#65;&#x42;&gt;</p>");
    EXPECT_EQ(tf.text(), "Hi there\nbig link & <AB>");
    const auto& runs = tf.runs();
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "Hi ");
    EXPECT_EQ(runs[0].format.align, rt::TextAlign::Center);
    EXPECT_EQ(runs[1].format.bold, true);
    // Ranges exclude their end. "Hi there" and the line break fill units 0 to 8, so "big" is 9 to
    // 12, and after one space "link" is 13 to 17.
    auto fmt = tf.getTextFormat(9, 12);
    EXPECT_EQ(fmt.color, 0xFF8000u);
    EXPECT_EQ(fmt.size, 20.0);
    EXPECT_EQ(fmt.font, "Serif");
    EXPECT_EQ(tf.getTextFormat(13, 17).url, "event:go");

    // The round trip compares runs and not markup, so htmlText() may spell its tags differently
    // from the input as long as it parses back to the same text and formats.
    TextField copy;
    copy.setHtmlText(tf.htmlText());
    EXPECT_EQ(copy.runs(), tf.runs()) << tf.htmlText();
}

TEST(TextFieldTest, ParagraphsAndBreaks) {
    struct Case {
        const char* html;
        const char* text;
    };
    // A paragraph's end separates it from what follows and leaves no newline at the end of the
    // text. In the last row the two breaks already ended the line, so closing the paragraph adds
    // no third newline.
    const Case cases[] = {
        {"<p>a</p><p>b</p>", "a\nb"},
        {"<p>a</p>b", "a\nb"},
        {"x<p>a</p>", "x\na"},
        {"a<br/>b<BR>c", "a\nb\nc"},
        {"<p>a<br><br></p><p>b</p>", "a\n\nb"},
    };
    for (const auto& c : cases) {
        TextField tf;
        tf.setHtmlText(c.html);
        EXPECT_EQ(tf.text(), c.text) << c.html;
        TextField again;
        again.setHtmlText(tf.htmlText());
        EXPECT_EQ(again.text(), c.text) << "round trip of " << c.html;
    }
}

TEST(TextFieldTest, HostileMarkupNeverThrowsAndNeverLeaksTags) {
    struct Case {
        std::string html;
        std::string text;
    };
    // A '<' that opens no complete tag stays as text: of 2000 in a row, the last one forms <b>
    // with the characters after it and 1999 remain. References to 0, to a surrogate or beyond the
    // Unicode range each give U+FFFD, while an unknown entity name stays as written.
    const Case cases[] = {
        {"<b>unclosed <i>tags", "unclosed tags"},
        {"a < b > c", "a < b > c"},
        {"1 <2", "1 <2"},
        {"trailing <", "trailing <"},
        {"<script>alert(1)</script>x", "alert(1)x"},
        {"<font color=\"#zzzzzz\" size=\"huge\">bad attrs</font>", "bad attrs"},
        {"<font color='#ABC' size=1e300>tiny</font>", "tiny"},
        {"</b></p></font>stray closes", "stray closes"},
        {"&bogus; &#0; &#xD800; &#99999999; &", "&bogus; \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD &"},
        {"<!-- note --><a href=>empty href</a>", "empty href"},
        {"<img src=\"x.png\"/>after", "after"},
        {"bad \xFF\xFE utf8", "bad \xEF\xBF\xBD\xEF\xBF\xBD utf8"},
        {"<<<>>>", "<<<>>>"},
        {"<a href=\"x\" ", "<a href=\"x\" "},
        {std::string(2000, '<') + "b>", std::string(1999, '<')},
    };
    for (const auto& c : cases) {
        TextField tf;
        EXPECT_NO_THROW(tf.setHtmlText(c.html)) << c.html;
        EXPECT_EQ(tf.text(), c.text) << c.html;
        EXPECT_NO_THROW((void)tf.htmlText());
        EXPECT_NO_THROW((void)tf.textWidth());
    }
    TextField nested;
    std::string deep;
    // This opens 10000 tags without closing one, so both the nesting depth and the relative size
    // keep growing; the size has to stop at a ceiling of 500 or lower.
    for (int i = 0; i < 5000; ++i) deep += "<b><font size=\"+1\">";
    nested.setHtmlText(deep + "x");
    EXPECT_EQ(nested.text(), "x");
    EXPECT_LE(*nested.runs().at(0).format.size, 500.0);
}

TEST(TextFieldTest, SetTextFormatOverUtf16Ranges) {
    TextField tf;
    tf.setText("a😀bc");  // a, surrogate pair, b, c
    rt::TextFormat red;
    red.color = 0xFF0000;
    // The units are a = 0, emoji = 1 and 2, b = 3, c = 4, so the range 1 to 4 covers the emoji and
    // b and splits the single run in three.
    tf.setTextFormat(red, 1, 4);
    ASSERT_EQ(tf.runs().size(), 3u);
    EXPECT_EQ(tf.runs()[0].text, "a");
    EXPECT_EQ(tf.runs()[1].text, "😀b");
    EXPECT_EQ(tf.runs()[1].format.color, 0xFF0000u);
    EXPECT_EQ(tf.runs()[2].text, "c");
    EXPECT_EQ(tf.getTextFormat(0, 4).color, std::nullopt) << "mixed colours";
    EXPECT_EQ(tf.getTextFormat(0, 4).font, "Noto Sans");
    // Without a range the format covers the whole text. All three runs then have equal formats and
    // merge into one.
    tf.setTextFormat(red);
    EXPECT_EQ(tf.runs().size(), 1u);
}

namespace {

// Every text is 500 wide, whatever it says.
class WideEngine : public rt::TextEngine {
public:
    rt::TextMetrics measure(const TextField&) override { return {500, 20, 1}; }
    std::optional<rt::Rect> charBoundaries(const TextField&, int) override { return std::nullopt; }
    int charIndexAtPoint(const TextField&, rt::Point) override { return -1; }
    void setLanguage(const std::string& tag) override { language = tag; }
    std::string language;
};

TEST(TextFieldTest, EachContextMeasuresWithTheEngineItWasGivenAndItsOwnLanguage) {
    // Declared before the contexts so that it is destroyed after them: setTextEngine is handed a
    // plain pointer.
    WideEngine wide;
    rt::Context outer;
    rt::setTextLanguage("ja");
    rt::setTextEngine(&wide);
    // The language was set before the engine, so installing an engine has to pass on the language
    // already chosen.
    EXPECT_EQ(wide.language, "ja");
    TextField tf;
    tf.setText("abc");
    EXPECT_EQ(tf.textWidth(), 500);
    {
        rt::Context inner;  // given no engine: the rough estimate, and no language
        EXPECT_NE(&rt::textEngine(), &wide);
        EXPECT_EQ(rt::textLanguage(), "");
        // The field was measured at 500 a moment ago under the outer context, and that result must
        // not be reused here.
        EXPECT_LT(tf.textWidth(), 500);
        rt::setTextLanguage("de");
    }
    // The "de" set in the inner context must not have reached the outer context's engine.
    EXPECT_EQ(wide.language, "ja");
    EXPECT_EQ(tf.textWidth(), 500) << "measured again with the outer context's engine";
}

}  // namespace

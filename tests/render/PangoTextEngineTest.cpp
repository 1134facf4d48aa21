/*
 * Lays out and draws real text through Pango and checks the results as a text field reports them:
 * line counts, widths, the box of a character and the character at a point. The fixture opens a
 * run, makes Pango that run's measuring engine and then starts the runtime, so the fields built in
 * its tests are measured by Pango. Tests about colour, clipping and language draw the stage with a
 * Renderer and look at the pixels. The last two open a run themselves, because they check what
 * holds before Pango is chosen or before the run exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "render/PangoTextEngine.h"
#include "render/Renderer.h"
#include "runtime/Context.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace {

class PangoTextEngineTest : public ::testing::Test {
protected:
    rt::Context context;  // first: the engine is this run's
    // measureWith() acts on the run that is open at that moment, so this line has to stay below
    // context. Members are built in the order they are declared and destroyed in reverse.
    render::PangoTextEngine& engine = render::PangoTextEngine::measureWith();
    rt::Runtime runtime;

    std::shared_ptr<rt::TextField> field(const std::string& text, double size = 20) {
        auto f = std::make_shared<rt::TextField>();
        rt::TextFormat fmt;
        fmt.size = size;
        f->setDefaultTextFormat(fmt);
        f->setBoxSize(400, 200);
        f->setText(text);
        return f;
    }
};

TEST_F(PangoTextEngineTest, LongerTextIsWiderAndALineBreakAddsALine) {
    auto shortText = field("Kitten");
    auto longText = field("Kitten and puppy");
    auto twoLines = field("Kitten\npuppy");
    EXPECT_GT(shortText->textWidth(), 0);
    EXPECT_GT(longText->textWidth(), shortText->textWidth());
    EXPECT_EQ(shortText->numLines(), 1);
    EXPECT_EQ(twoLines->numLines(), 2);
    EXPECT_GT(twoLines->textHeight(), shortText->textHeight() * 1.5);
}

TEST_F(PangoTextEngineTest, WordWrapBreaksAtTheBoxLessTheGutter) {
    auto f = field("one two three four five six seven eight nine ten");
    double oneLine = f->textWidth();
    f->setWordWrap(true);
    // Half the width of the single line forces at least one break. The text may then use only the
    // box less a gutter on each side, which is the limit checked below.
    f->setBoxSize(oneLine / 2, 200);
    EXPECT_GE(f->numLines(), 2);
    EXPECT_LE(f->textWidth(), oneLine / 2 - 2 * rt::TextField::GUTTER);
}

// Each closing paragraph adds one newline to the text, so "Left\n" takes indices 0 to 4, "Right\n"
// 5 to 10, and "Mid" starts at 11. Those starts are the indices looked up below.
TEST_F(PangoTextEngineTest, EachParagraphKeepsItsOwnAlignment) {
    auto f = field("");
    f->setMultiline(true);
    f->setHtmlText("<p align=\"left\">Left</p><p align=\"right\">Right</p><p align=\"center\">Mid</p>");
    ASSERT_EQ(f->text().substr(0, 5), "Left\n");
    EXPECT_EQ(f->numLines(), 3);
    auto left = f->getCharBoundaries(0);
    auto right = f->getCharBoundaries(5);
    auto mid = f->getCharBoundaries(11);
    ASSERT_TRUE(left && right && mid);
    EXPECT_NEAR(left->x, rt::TextField::GUTTER, 1);
    EXPECT_GT(right->x, 300);
    EXPECT_GT(mid->x, 150);
    EXPECT_LT(mid->x, 200);
    EXPECT_GT(right->y, left->y);
    EXPECT_GT(mid->y, right->y);
    EXPECT_EQ(f->getCharIndexAtPoint(right->x + 1, right->y + right->height / 2), 5);
}

// A missing glyph would still have a width and a height, so the count of unknown glyphs is what
// proves coverage. The test therefore needs fonts for Chinese, Arabic, Thai and Devanagari on the
// machine.
TEST_F(PangoTextEngineTest, ScriptsShapeWithInstalledFonts) {
    for (const char* text : {"小猫和小狗", "قطة صغيرة", "ลูกแมว", "बिल्ली का बच्चा"}) {
        SCOPED_TRACE(text);
        auto f = field(text);
        EXPECT_GT(f->textWidth(), 10);
        EXPECT_GT(f->textHeight(), 10);
        EXPECT_EQ(engine.unknownGlyphs(*f), 0);
    }
}

TEST_F(PangoTextEngineTest, CharacterGeometryRoundTrips) {
    auto f = field("Paws 🐾 up");  // the emoji takes two UTF-16 units
    auto first = f->getCharBoundaries(0);
    auto second = f->getCharBoundaries(1);
    ASSERT_TRUE(first && second);
    EXPECT_GE(first->x, rt::TextField::GUTTER);
    EXPECT_GT(second->x, first->x);
    // Indices count UTF-16 units: 5 before the emoji, 2 for it and 3 after it give a length of 10,
    // so the last character is at 9 and index 10 has no box.
    auto last = f->getCharBoundaries(f->length() - 1);
    ASSERT_TRUE(last);
    EXPECT_EQ(f->getCharIndexAtPoint(last->x + last->width / 2, last->y + last->height / 2), f->length() - 1);
    EXPECT_FALSE(f->getCharBoundaries(f->length()));
    EXPECT_EQ(f->getCharIndexAtPoint(390, 190), -1);
}

// A paragraph far longer than a line lays out its first lines as its own first part alone does,
// whatever the script, and no line is wider than the box; a word without a place to break is cut
// where it stops fitting, into lines of finite height, with each character found where it is.
TEST_F(PangoTextEngineTest, ALongParagraphBreaksAsItsFirstPartAloneDoes) {
    struct Case {
        const char* name;
        std::string unit;
        int headRepeats, repeats;
    };
    // The repeats bring each text past the 5000 characters asserted below: 6000 letters, 260
    // sentences of 23 make 5980, 550 Japanese units of 11 make 6050, and 460 Thai units of 13 make
    // 5980.
    const std::vector<Case> cases = {
        {"one endless word", "a", 150, 6000},
        {"sentences", "Kitten and puppy play. ", 40, 260},
        {"Japanese", "\u5b50\u732b\u3068\u5b50\u72ac\u304c\u904a\u3073\u307e\u3059\u3002", 20, 550},
        {"Thai", "\u0e25\u0e39\u0e01\u0e41\u0e21\u0e27\u0e40\u0e25\u0e48\u0e19\u0e01\u0e31\u0e1a", 20, 460},
    };
    const double right = 400 - rt::TextField::GUTTER + 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text, head;
        // The first headRepeats units go to head and the others to text, which is then joined
        // behind it, so head is exactly the beginning of the whole paragraph.
        for (int i = 0; i < c.repeats; ++i) (i < c.headRepeats ? head : text) += c.unit;
        text = head + text;
        auto whole = field(text);
        auto part = field(head);
        whole->setWordWrap(true);
        part->setWordWrap(true);
        ASSERT_GE(whole->length(), 5000);
        ASSERT_GT(part->numLines(), 2);
        EXPECT_GT(whole->numLines(), part->numLines());
        EXPECT_TRUE(std::isfinite(whole->textHeight()));
        EXPECT_LE(whole->textWidth(), right);
        EXPECT_EQ(engine.unknownGlyphs(*whole), 0);
        // The last line of the part ends where its text ends, while in the whole paragraph more
        // text follows and may move that break. Only the lines above it must agree, so the
        // comparison stops there.
        auto lastLineTop = part->getCharBoundaries(part->length() - 1)->y;
        for (int i = 0; i < part->length(); ++i) {
            auto a = part->getCharBoundaries(i), b = whole->getCharBoundaries(i);
            ASSERT_TRUE(a && b);
            if (a->y >= lastLineTop) break;
            ASSERT_EQ(a->y, b->y) << "character " << i;
            ASSERT_NEAR(a->x, b->x, 0.01) << "character " << i;
        }
        for (int i = 0; i < whole->length(); i += 97) {
            auto b = whole->getCharBoundaries(i);
            ASSERT_TRUE(b);
            ASSERT_LE(b->x + b->width, right) << "character " << i;
            if (c.unit.find(' ') != std::string::npos) continue;  // a line's last space lies past its end
            // A mark drawn on its letter is found as that letter.
            const int at = whole->getCharIndexAtPoint(b->x + b->width / 2, b->y + b->height / 2);
            ASSERT_GE(at, 0) << "character " << i;
            if (at != i) {
                ASSERT_EQ(whole->getCharBoundaries(at)->x, b->x) << "character " << i;
            }
        }
    }
}

// A paragraph too wide in all for Pango's sums is laid out in pieces: every line keeps its text.
TEST_F(PangoTextEngineTest, AParagraphOfAHundredThousandsCharactersKeepsEveryLine) {
    std::string quarter;
    while (quarter.size() < 40000) quarter += "Kitten and puppy play. ";
    auto part = field(quarter, 35);
    auto whole = field(quarter + quarter + quarter + quarter, 35);
    part->setWordWrap(true);
    whole->setWordWrap(true);
    // In the whole text the end of one quarter and the start of the next share a line, and the
    // breaks after it can shift, so the count is only close to four times a quarter's.
    EXPECT_NEAR(whole->numLines(), 4 * part->numLines(), 8);
    EXPECT_LE(whole->textWidth(), 400 - rt::TextField::GUTTER + 0.5);
    // The step of 1001 is no multiple of the 23 characters in a sentence, so the probes fall on
    // different letters and not on the same one each time. Spaces and boxes under one pixel wide
    // cannot be found reliably by their middle.
    for (int i = 0; i < whole->length(); i += 1001) {
        auto b = whole->getCharBoundaries(i);
        ASSERT_TRUE(b);
        if (b->width < 1 || whole->text()[static_cast<std::size_t>(i)] == ' ') continue;
        ASSERT_EQ(whole->getCharIndexAtPoint(b->x + b->width / 2, b->y + b->height / 2), i) << "character " << i;
    }
    auto last = whole->getCharBoundaries(whole->length() - 1);
    ASSERT_TRUE(last);
    EXPECT_NEAR(last->y + last->height, whole->textHeight() + rt::TextField::GUTTER, 1);
}

TEST_F(PangoTextEngineTest, DrawnTextStaysInsideItsBoxInItsColour) {
    auto f = field("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 30);
    rt::TextFormat fmt;
    fmt.color = 0x0000FF;
    f->setTextFormat(fmt);
    f->setBoxSize(200, 60);
    f->setPosition(100, 100);
    runtime.stage().addChild(f);
    render::Renderer r(1280, 768);
    r.render(runtime.stage());
    const int row = r.stride() / 4;
    int blueInside = 0, inkOutside = 0;
    // The scan reaches past the box on every side: the box covers x 100 to 299 and y 100 to 159.
    // The row of W is far wider than that and does not wrap, so ink to the right would mean it was
    // not clipped.
    for (int y = 90; y < 180; ++y)
        for (int x = 90; x < 400; ++x) {
            std::uint32_t p = r.pixels()[y * row + x];
            bool ink = (p & 0xFFFFFF) != 0xFFFFFF;
            bool inside = x >= 100 && x < 300 && y >= 100 && y < 160;
            if (inside && ink && (p & 0xFF) > ((p >> 16) & 0xFF)) ++blueInside;
            if (!inside && ink) ++inkOutside;
        }
    EXPECT_GT(blueInside, 100);
    EXPECT_EQ(inkOutside, 0);
}

}  // namespace

namespace {

// Pixels of one text field drawn alone.
std::vector<std::uint32_t> pictureOf(rt::Runtime& runtime, const std::shared_ptr<rt::TextField>& f) {
    // The renderer is new on each call, so no earlier frame can affect the result, and the pixels
    // are copied out because its buffer ends with it. At 256 pixels for a stage 1280 wide, text of
    // size 60 comes out about 12 pixels high.
    runtime.stage().removeChildren();
    runtime.stage().addChild(f);
    render::Renderer renderer(256, 154);
    renderer.render(runtime.stage());
    const auto* p = renderer.pixels();
    return {p, p + renderer.stride() / 4 * renderer.height()};
}

}  // namespace

TEST_F(PangoTextEngineTest, HanCharactersTakeTheLettersOfTheTextLanguage) {
    // The same character is drawn differently in Chinese and Japanese type.
    rt::setTextLanguage("ja");
    auto japanese = pictureOf(runtime, field("直角", 60));
    rt::setTextLanguage("zh-cn");
    auto chinese = pictureOf(runtime, field("直角", 60));
    rt::setTextLanguage("ja");
    auto again = pictureOf(runtime, field("直角", 60));
    rt::setTextLanguage("");
    EXPECT_NE(japanese, chinese);
    EXPECT_EQ(japanese, again);
}

namespace {

TEST(PangoTextEngineOfARun, ARendererDrawsWithItsRunsEngineAndChangesNoMeasurement) {
    rt::Context run;
    rt::Runtime runtime;
    auto f = std::make_shared<rt::TextField>();
    f->setText("Purrwick");
    const double rough = f->textWidth();
    render::Renderer r(64, 64);
    EXPECT_EQ(dynamic_cast<render::PangoTextEngine*>(&rt::textEngine()), nullptr);
    EXPECT_EQ(f->textWidth(), rough);
    render::PangoTextEngine& pango = render::PangoTextEngine::measureWith();
    EXPECT_EQ(&pango, &rt::textEngine());
    EXPECT_NE(f->textWidth(), rough);
    {
        // Opening a second run inside the first makes it the current one, and the same field
        // measures roughly again. When it closes, the first run and its Pango engine are back, so
        // a width follows the current engine and is not fixed when the text is set.
        rt::Context next;  // a later run starts from nothing again
        EXPECT_EQ(dynamic_cast<render::PangoTextEngine*>(&rt::textEngine()), nullptr);
        EXPECT_EQ(f->textWidth(), rough);
        EXPECT_NE(&render::PangoTextEngine::current(), &pango);
    }
    EXPECT_NE(f->textWidth(), rough);
}

TEST(PangoTextEngineOfARun, ARendererMadeBeforeItsRunDrawsInTheRunsLanguage) {
    render::Renderer early(256, 154);  // as a window opens before its session starts
    rt::Context run;
    rt::Runtime runtime;
    render::PangoTextEngine::measureWith();
    rt::setTextLanguage("zh-cn");
    auto f = std::make_shared<rt::TextField>();
    rt::TextFormat fmt;
    fmt.size = 60;
    f->setDefaultTextFormat(fmt);
    f->setBoxSize(400, 200);
    f->setText("直角");
    const auto chinese = pictureOf(runtime, f);
    // pictureOf() leaves the field on the stage, so this draws the same scene with the renderer
    // that was made before the run and its language existed.
    early.render(runtime.stage());
    const auto* p = early.pixels();
    EXPECT_EQ(std::vector<std::uint32_t>(p, p + early.stride() / 4 * early.height()), chinese);
    rt::setTextLanguage("ja");
    EXPECT_NE(pictureOf(runtime, f), chinese);
}

}  // namespace


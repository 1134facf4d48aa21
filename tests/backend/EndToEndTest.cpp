// Runs the built program headless on the demo scene, as a test bot would.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>

#include "support/Process.h"

using testproc::count;
using testproc::lines;
using testproc::Outcome;
using testproc::TempDir;

namespace {

bool contains(const std::string& haystack, const std::string& needle) {
    // An empty needle is found in any text, so a needle that was looked up has to be checked for
    // emptiness first.
    return haystack.find(needle) != std::string::npos;
}

struct EndToEnd : ::testing::Test {
    TempDir dir;

    std::vector<std::string> demoArgs(std::vector<std::string> more = {}) {
        // The data folder lies in the test's own temporary directory, so runs within one test
        // share it and separate tests don't. The extra arguments go last.
        std::vector<std::string> args{"--headless", "--scene", "demo", "--data-dir", dir.file("data"), "--seed", "7"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // Runs a script file written from `script`.
    Outcome runScript(const std::string& script, std::vector<std::string> more = {}) {
        // Each call overwrites the same script.txt, so error messages from successive runs name
        // the same path.
        testproc::writeFile(dir.file("script.txt"), script);
        more.insert(more.begin(), {"--script", dir.file("script.txt")});
        return testproc::run(demoArgs(more));
    }
};

// A decoded picture. Width and height stay 0 when the file could not be read, so a check on the
// width also proves that the picture exists.
struct Png {
    int width = 0, height = 0;
    std::set<std::uint32_t> colours;  // over a coarse grid
    std::uint32_t at(int x, int y) const {
        // The stride counts bytes and a pixel takes four, so with a stride of 5120 the point
        // 525,640 is element 640 * 1280 + 525 = 819725. The mask drops the top byte, leaving red,
        // green and blue. Both coordinates must lie inside the picture.
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride / 4) +
                      static_cast<std::size_t>(x)] &
               0xFFFFFF;
    }
    // Holds whole rows of stride / 4 elements, including any padding at their ends, so an index
    // must be built from the stride and not from the width.
    std::vector<std::uint32_t> pixels;
    int stride = 0;
};

Png readPng(const std::string& path) {
    Png png;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // asked for, and the surface can be destroyed either way.
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        png.width = cairo_image_surface_get_width(s);
        png.height = cairo_image_surface_get_height(s);
        png.stride = cairo_image_surface_get_stride(s);
        const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
        // Copied because the data belongs to the surface, which is destroyed before the picture is
        // returned.
        png.pixels.assign(data, data + static_cast<std::size_t>(png.stride / 4) * static_cast<std::size_t>(png.height));
        // Runs after the pixels and stride are filled in, as at() needs both. A 1280 by 768 frame
        // gives 80 * 48 = 3840 samples.
        for (int y = 0; y < png.height; y += 16)
            for (int x = 0; x < png.width; x += 16) png.colours.insert(png.at(x, y));
    }
    cairo_surface_destroy(s);
    return png;
}

// Close enough to a colour to survive rounding in the compositor.
bool near(std::uint32_t got, std::uint32_t want) {
    for (int shift : {0, 8, 16}) {
        // Channels are compared one at a time, each with a tolerance of 3: a wanted red of 0xEC
        // accepts 0xE9 to 0xEF.
        int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > 3) return false;
    }
    return true;
}

TEST_F(EndToEnd, TapAndClickPressTheButtonAndTheScreenshotShowsTheScene) {
    // The button is pressed once by name and once by a point within its bounds, 510 to 770 across
    // and 590 to 692 down. Input is handled on the next tick, so without the last wait the
    // screenshot and dump would come before the second click.
    const std::string shot = dir.file("shot.png"), tree = dir.file("tree.txt"), log = dir.file("run.log");
    Outcome o = runScript(
        "# press the demo button twice\n"
        "wait 2\n"
        "tap demoButton\n"
        "wait 1\n"
        "click 640 630\n"
        "wait 1\n"
        "screenshot " +
            shot +
            "\n"
            "dump " +
            tree +
            "\n"
            "quit\n",
        {"--log", log});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(count(lines(testproc::readFile(log)), "demo: button clicked"), 2);
    EXPECT_EQ(count(lines(o.out), "demo: button clicked"), 2) << "the log goes to stdout as well";
    EXPECT_TRUE(contains(testproc::readFile(tree), "text=\"Clicks: 2\""));

    Png png = readPng(shot);
    // Fatal checks, since the pixel reads below are valid only in a picture of this size.
    ASSERT_EQ(png.width, 1280);
    ASSERT_EQ(png.height, 768);
    EXPECT_GE(png.colours.size(), 8u) << "a blank or single-colour frame";
    EXPECT_TRUE(near(png.at(525, 640), 0xEC407A)) << std::hex << png.at(525, 640) << ": the button's pink";
    EXPECT_TRUE(near(png.at(1110, 150), 0xFFEE58)) << std::hex << png.at(1110, 150) << ": the sun";
}

TEST_F(EndToEnd, DumpListsTheDemoTree) {
    const std::string first = dir.file("a.txt"), second = dir.file("b.txt");
    // There is no quit: the run ends with its script. The two dumps are five ticks apart, which
    // the frame check below relies on.
    Outcome o = runScript("wait 3\ndump " + first + "\nwait 5\ndump " + second + "\n");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const auto a = lines(testproc::readFile(first));
    ASSERT_FALSE(a.empty());
    // rfind with position 0 tests for a prefix, so the numbers after "bounds=" are left open.
    EXPECT_EQ(a[0].rfind("DemoScene \"\" visible=1 alpha=1 bounds=", 0), 0u) << a[0];
    for (const char* want : {
             "  Shape \"backdrop\" visible=1 alpha=1 bounds=-200,0,1700,1000",
             "  TextField \"title\" visible=1 alpha=1 bounds=0,60,1280,100 text=\"Hello from Purrwick\"",
             "  TextField \"hint\" visible=1 alpha=1 bounds=40,250,400,90 text=\"Tap \\\"Press me!\\\"\\nand count "
             "along\"",
             "  Sprite \"demoButton\" visible=1 alpha=1 bounds=510,590,260,102",
             "    TextField \"label\" visible=1 alpha=1 bounds=510,608,260,60 text=\"Press me!\"",
             "  TextField \"counter\" visible=1 alpha=1 bounds=440,700,400,50 text=\"Clicks: 0\"",
         }) {
        EXPECT_EQ(count(a, want), 1) << want;
    }
    // The ball is an art-library clip: its art class names it, and its frame moves with the clock.
    auto frameOf = [](const std::vector<std::string>& ls) {
        for (const auto& l : ls) {
            int frame = 0, x = 0, y = 0, w = 0, h = 0;
            // Catches anything after the fifth number: sscanf then returns 6 and the line is
            // refused, so exactly 5 means that the line ended there.
            char end = 0;
            if (std::sscanf(l.c_str(), "  DemoBallMc \"ball\" frame=%d/24 visible=1 alpha=1 bounds=%d,%d,%d,%d%c",
                            &frame, &x, &y, &w, &h, &end) == 5)
                return frame;
        }
        // No frame is ever -1, so the check that the first frame is above 0 also catches a missing
        // ball.
        return -1;
    };
    const auto b = lines(testproc::readFile(second));
    const int f1 = frameOf(a), f2 = frameOf(b);
    ASSERT_GT(f1, 0);
    // Frames count from 1, so the sum is done from 0 and shifted back: frame 3 leads to 8, and
    // frame 22 wraps to (21 + 5) % 24 + 1 = 3.
    EXPECT_EQ(f2, (f1 - 1 + 5) % 24 + 1);
    EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](const std::string& l) {
        return l.rfind("    Shape \"ballBody\" ", 0) == 0;
    })) << "the clip's timeline children, two levels deep";
}

TEST_F(EndToEnd, AnUnreadableScriptLineStopsWithItsFileAndLine) {
    const std::string script = dir.file("script.txt");
    Outcome o = runScript("wait 1\n\n# fine so far\nclick 10\nquit\n");
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(contains(o.err, script + ":4: click: expected 2 arguments, got 1")) << o.err;

    o = testproc::run(demoArgs({"--script", "-"}), "wait 1\nwiggle 3 4\n");
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(contains(o.err, "<stdin>:2: unknown command \"wiggle\"")) << o.err;

    // This line is well formed and fails only when no object matches, yet it ends with the same
    // code 2 as a line that can't be read.
    o = runScript("wait 1\ntap nowhere.toBeFound\n");
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(contains(o.err, script + ":2: tap nowhere.toBeFound: no visible object matches")) << o.err;

    o = testproc::run(demoArgs({"--script", dir.file("missing.txt")}));
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(contains(o.err, "cannot read script")) << o.err;
}

TEST_F(EndToEnd, ABadCommandLinePrintsTheUsage) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--frobnicate"}, {"--headless", "--ticks", "soon"}, {"--set", "TEST_FAST_WIN=maybe"}, {"--ads"}}) {
        Outcome o = testproc::run(args);
        EXPECT_EQ(o.exitCode, 2) << args[0];
        EXPECT_TRUE(contains(o.err, "usage: purrwick")) << o.err;
        // Complaints go to stderr alone; the help that was asked for goes to stdout with code 0.
        EXPECT_TRUE(o.out.empty()) << o.out;
    }
    Outcome help = testproc::run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(contains(help.out, "--screenshot-at-end"));
}

TEST_F(EndToEnd, WaitLogSeesOnlyLinesAfterThePreviousMatch) {
    // The ball loops every 24 ticks: two waits of 30 ticks each see one loop each.
    Outcome o = runScript("wait-log demo: loop 30\nwait-log demo: loop 30\nquit\n");
    EXPECT_EQ(o.exitCode, 0) << o.err;

    // Right after a match the next loop is 24 ticks away, so a 10-tick wait times out.
    o = runScript("wait-log demo: loop 30\nwait-log demo: loop 10\n");
    // Code 3 stands for a wait-log that was not satisfied, apart from the 2 for bad input. Had the
    // second wait seen the first match again, it would have succeeded at once.
    EXPECT_EQ(o.exitCode, 3);
    EXPECT_TRUE(contains(o.err, dir.file("script.txt") + ":2: wait-log \"demo: loop\": not seen within 10 ticks"))
        << o.err;

    // The last picture is still written: it shows where the run got stuck.
    const std::string shot = dir.file("stuck.png");
    // The last word is the limit in ticks and the words before it are the text, spaces included.
    o = runScript("wait-log never said 5\n", {"--screenshot-at-end", shot});
    EXPECT_EQ(o.exitCode, 3);
    EXPECT_TRUE(contains(o.err, ":1: wait-log \"never said\": not seen within 5 ticks")) << o.err;
    EXPECT_EQ(readPng(shot).width, 1280);

    // --ticks ending the run while a wait-log still waits is no success either.
    o = runScript("wait-log never said\n", {"--ticks", "20"});
    // This wait has no limit of its own, so it is the 20-tick limit of the run that ends it.
    EXPECT_EQ(o.exitCode, 3);
}

TEST_F(EndToEnd, TicksAndScriptEnd) {
    // A script run ends with its script...
    Outcome o = runScript("wait 5\n");
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // Five ticks are too few for a loop of 24.
    EXPECT_EQ(count(lines(o.out), "demo: loop"), 0);
    // ...unless --ticks asks for more.
    o = runScript("wait 5\n", {"--ticks", "60"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // Loops fall on ticks 24 and 48; the third would need tick 72.
    EXPECT_EQ(count(lines(o.out), "demo: loop"), 2);

    // Without a script, --ticks alone, with the last frame written at the end.
    const std::string shot = dir.file("end.png");
    o = testproc::run(demoArgs({"--ticks", "30", "--screenshot-at-end", shot}));
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(count(lines(o.out), "demo: loop"), 1);
    Png png = readPng(shot);
    EXPECT_EQ(png.width, 1280);
    EXPECT_GE(png.colours.size(), 8u);
}

TEST_F(EndToEnd, StandardInputDrivesTheRunStepByStep) {
    // The program stays alive between the steps. Each step sends commands ending in a dump and
    // reads up to the closing dot before the next is sent, so neither side runs ahead.
    testproc::Driven run(demoArgs({"--script", "-"}));
    std::vector<std::string> out;
    run.send("dump -\n");
    ASSERT_TRUE(run.readUntilDot(out));
    EXPECT_EQ(count(out, "  TextField \"counter\" visible=1 alpha=1 bounds=440,700,400,50 text=\"Clicks: 0\""), 1);

    // Emptied so that the counts below cover this step alone.
    out.clear();
    // The wait-log lets the ticks pass that the tap needs, so the dump already shows the new
    // count.
    run.send("tap demoButton\nwait-log demo: button clicked 5\ndump -\n");
    ASSERT_TRUE(run.readUntilDot(out));
    EXPECT_EQ(count(out, "demo: button clicked"), 1) << "the log line comes before the dump";
    EXPECT_EQ(count(out, "  TextField \"counter\" visible=1 alpha=1 bounds=440,700,400,50 text=\"Clicks: 1\""), 1);

    out.clear();
    run.send("click 640 630\nwait-log demo: button clicked 5\ndump -\n");
    ASSERT_TRUE(run.readUntilDot(out));
    EXPECT_EQ(count(out, "  TextField \"counter\" visible=1 alpha=1 bounds=440,700,400,50 text=\"Clicks: 2\""), 1);

    run.send("quit\n");
    std::string err;
    EXPECT_EQ(run.finish(&err), 0) << err;
}

// The text of key in an embedded dictionary file, as the string set reads it.
std::string dictionaryText(const std::string& file, const std::string& key) {
    std::istringstream in(testproc::readFile(std::string(PURRWICK_SOURCE_DIR) + "/assets/dictionaries/" + file));
    for (std::string line; std::getline(in, line);) {
        // Drops a UTF-8 byte order mark, which would otherwise keep a key on the first line from
        // matching.
        if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The "=" belongs to the match, so a key that merely begins with the wanted one is passed
        // over. For IDS_TR_PLAY, 11 characters long, the text starts at index 12.
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return {};
}

// Every string set is registered by start-up in the real program (none by a static initialiser,
// which the linker would drop) and is found by its class name: each draws its label in the
// language asked for.
TEST_F(EndToEnd, EveryStringSetIsFoundByNameAndSpeaksTheChosenLanguage) {
    // The set is a class name that also serves as the name of the text field and the start of the
    // dictionary's file name.
    struct Label {
        std::string set, key;
    };
    const std::vector<Label> labels{
        {"LocalizationGAMETITLE", "IDS_TR_LOADING"}, {"LocPWK", "IDS_TR_PLAY"}, {"LocTAVIMO", "IDS_TR_INSTALL"}};
    for (const std::string lang : {"de", "ja"}) {
        SCOPED_TRACE(lang);
        std::string suffix = lang;
        // The cast to unsigned char is needed because toupper is undefined for negative values.
        // "de" becomes "DE", giving LocPWK_DE.txt.
        for (char& c : suffix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        testproc::writeFile(dir.file("script.txt"), "wait 2\ndump -\nquit\n");
        // Each language gets its own data folder, so nothing kept by one run can affect the next.
        Outcome o = testproc::run({"--headless", "--scene", "strings", "--lang", lang, "--data-dir",
                                   dir.file("data-" + lang), "--script", dir.file("script.txt")});
        ASSERT_EQ(o.exitCode, 0) << o.err;
        for (const Label& l : labels) {
            const std::string want = dictionaryText(l.set + "_" + suffix + ".txt", l.key);
            // A key that isn't found comes back as empty text, which would let a blank label pass
            // below.
            ASSERT_FALSE(want.empty()) << l.set << " " << l.key;
            EXPECT_FALSE(contains(o.out, "strings: " + l.set + " not found")) << o.out;
            bool drawn = false;
            // Name and text must be on the same line, so another field with the same words doesn't
            // count. The wanted text goes in unescaped, which suits only labels without quotes,
            // backslashes or line breaks, as the dump escapes those.
            for (const std::string& line : lines(o.out))
                drawn |= contains(line, "TextField \"" + l.set + "\"") && contains(line, "text=\"" + want + "\"");
            EXPECT_TRUE(drawn) << l.set << " should show \"" << want << "\":\n" << o.out;
        }
    }
}

}  // namespace

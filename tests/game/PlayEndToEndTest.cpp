// The real program, headless: a level won by a script, and a player bot that reads the display
// tree through `dump -` and plays level 2 by drag and drop as a person would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/Screenshots.h"

namespace {

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// One line of the display-tree dump.
struct Node {
    int depth = 0;
    std::string cls, name;
    int frame = 0;
    bool visible = false;
    double x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] double cx() const { return x + w / 2; }
    [[nodiscard]] double cy() const { return y + h / 2; }
};

std::vector<Node> parseDump(const std::vector<std::string>& lines) {
    static const std::regex re(
        R"re(^( *)(\S+) "([^"]*)"(?: frame=(\d+)/\d+)? visible=(\d) alpha=\S+ bounds=(-?\d+),(-?\d+),(-?\d+),(-?\d+))re");
    std::vector<Node> out;
    for (auto& l : lines) {
        std::smatch m;
        if (!std::regex_search(l, m, re)) continue;
        Node n;
        n.depth = static_cast<int>(m[1].length()) / 2;
        n.cls = m[2];
        n.name = m[3];
        n.frame = m[4].matched ? std::stoi(m[4]) : 0;
        n.visible = m[5] == "1";
        n.x = std::stod(m[6]);
        n.y = std::stod(m[7]);
        n.w = std::stod(m[8]);
        n.h = std::stod(m[9]);
        out.push_back(n);
    }
    return out;
}

// A child named `name` of the node at index i, within its subtree.
const Node* childOf(const std::vector<Node>& t, std::size_t i, const std::string& name) {
    for (std::size_t j = i + 1; j < t.size() && t[j].depth > t[i].depth; ++j)
        if (t[j].name == name) return &t[j];
    return nullptr;
}

std::string dragCmd(double x1, double y1, double x2, double y2) {
    std::ostringstream s;
    s << "move " << x1 << " " << y1 << "\ndown " << x1 << " " << y1 << "\nwait 1\nmove " << (x1 + x2) / 2 << " "
      << (y1 + y2) / 2 << "\nwait 1\nmove " << x2 << " " << y2 << "\nwait 1\nup " << x2 << " " << y2 << "\nwait 1\n";
    return s.str();
}

struct PlayEndToEnd : ::testing::Test {
    testproc::TempDir dir;
    std::vector<std::string> args(std::vector<std::string> more) {
        std::vector<std::string> a{"--headless", "--offline", "--data-dir", dir.file("data"), "--seed", "11"};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    void storeLevelMax(const std::string& v) {
        std::filesystem::create_directories(dir.file("data/store"));
        testproc::writeFile(dir.file("data/store/Purrwick.json"), "{\"levelMax\":\"" + v + "\"}");
    }
    // From the start to the level-selection view: the consent probe's "[Platform]" line comes
    // first, the main container's when the menu is up.
    static std::string toLevelSelect() {
        return "wait-log APP_ID: 400\nwait-log [Platform] 400\nwait 30\ntap plyBtn\nwait 5\n";
    }
};

}  // namespace

TEST_F(PlayEndToEnd, FastWinOfLevel1SavesLevel2) {
    testproc::writeFile(dir.file("s.txt"), toLevelSelect() +
                                               "tap b1\n"
                                               "wait 150\n"
                                               "tap nxBtn\n"
                                               "wait-log [SAVE]:2 200\n"
                                               "quit\n");
    auto o = testproc::run(args({"--set", "TEST_FAST_WIN=1", "--script", dir.file("s.txt")}));
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("[SAVE]:2"), std::string::npos);
    EXPECT_NE(testproc::readFile(dir.file("data/store/Purrwick.json")).find("\"2\""), std::string::npos);
}

// Caring for the pets wins level 2; doing nothing loses it.
TEST_F(PlayEndToEnd, APlayerWinsLevel2ByCaringAndLosesItByDoingNothing) {
    storeLevelMax("2");
    // The level button leaves on a tap, as first designed.
    testproc::Driven run(args({"--set", "classic=1", "--script", "-"}));
    std::vector<std::string> out;
    // The level starts when the curtain has closed; a press on the view before that would count.
    run.send(toLevelSelect() + "tap b2\nwait-log _toLevel != -1 60\nwait 2\ndump -\n");
    ASSERT_TRUE(run.readUntilDot(out));
    bool won = false;
    int actions = 0;
    for (int round = 0; round < 400 && !won; ++round) {
        out.clear();
        run.send("wait 6\ndump -\n");
        ASSERT_TRUE(run.readUntilDot(out));
        auto t = parseDump(out);
        const Node *bin = nullptr, *msk = nullptr, *stack = nullptr, *freePlace = nullptr, *fullPlace = nullptr;
        const Node *soiled = nullptr, *empty = nullptr, *hungry = nullptr;
        int hungriest = 101;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const Node& n = t[i];
            if (n.cls.rfind("OsvWin", 0) == 0 && n.frame > 1) won = true;
            if (n.name == "urnMask") bin = &n;
            if (n.name == "msk") msk = &n;
            if (n.cls == "Item:ItemMc" && n.visible && n.frame == 4) stack = &n;
            if (n.cls == "KitnSuck:KitnSuckMc") {
                if (!n.visible) freePlace = &n;
                auto bar = childOf(t, i, "milkBarSpr");
                if (n.visible && bar && bar->frame >= 98) fullPlace = &n;
            }
            if (n.cls == "Bump:bumpMc" && n.frame == 2) soiled = &n;
            if (n.cls == "Bump:bumpMc" && n.frame == 3) empty = &n;
            if (n.cls == "Kitn" && n.visible && n.x < 1280) {
                auto bar = childOf(t, i, "proM");
                if (bar && bar->frame < 70 && bar->frame < hungriest) {
                    hungriest = bar->frame;
                    hungry = &n;
                }
            }
        }
        if (won) break;
        ASSERT_TRUE(bin && msk && stack);
        std::string cmd;
        if (fullPlace)
            cmd = dragCmd(fullPlace->cx(), fullPlace->cy(), 420 * 1.6, 300 * 1.6);
        else if (hungry && freePlace)
            cmd = dragCmd(hungry->cx(), hungry->cy(), msk->cx(), msk->cy());
        else if (soiled)
            cmd = dragCmd(soiled->cx(), soiled->cy(), bin->cx(), bin->cy());
        else if (empty)
            cmd = dragCmd(stack->cx(), stack->cy(), empty->cx(), empty->cy());
        if (!cmd.empty()) {
            ++actions;
            run.send(cmd);
        }
    }
    ASSERT_TRUE(won) << "after " << actions << " actions";
    out.clear();
    run.send("wait 30\ntap nxBtn\nwait-log [SAVE]:3 200\ndump -\n");
    ASSERT_TRUE(run.readUntilDot(out));
    EXPECT_TRUE(contains(out, "[SAVE]:3"));
    // The press and the win made three ad occasions: the loading view stands before level 3.
    out.clear();
    run.send("wait 200\ntap ldMc.plyBtn\nwait 20\ndump -\n");
    ASSERT_TRUE(run.readUntilDot(out));

    // Level 2 again, hands off: the time runs out and the level starts over by itself.
    out.clear();
    run.send("tap btnRes\nwait 10\ntap b2\nwait 10\nwait-log lose number is : 1 7000\ndump -\n");
    ASSERT_TRUE(run.readUntilDot(out, 300));
    EXPECT_TRUE(contains(out, "lose number is : 1"));
    run.send("quit\n");
    std::string err;
    EXPECT_EQ(run.finish(&err), 0) << err;
}

// Pictures of a kitten, a puppy and a fox cub level in play.
// The second choice is the third ad occasion, so its level starts from the loading view's Play.
TEST_F(PlayEndToEnd, ScreenshotsOfTheThreeRooms) {
    const std::string at = testsupport::shotFolder().string();
    testproc::writeFile(dir.file("s.txt"),
                        toLevelSelect() + "tap b5\nwait 420\nscreenshot " + at +
                            "/nursery_kitten.png\n"
                            "tap btnRes\nwait 20\ntap b12\nwait 200\ntap ldMc.plyBtn\nwait 420\nscreenshot " +
                            at +
                            "/nursery_puppy.png\n"
                            "tap btnRes\nwait 20\ntap b19\nwait 420\nscreenshot " +
                            at + "/nursery_fox.png\nquit\n");
    auto o = testproc::run(
        args({"--set", "TEST_UNLOCK_ALL_LEVELS=1", "--set", "classic=1", "--script", dir.file("s.txt")}));
    EXPECT_EQ(o.exitCode, 0) << o.err;
    for (auto* f : {"nursery_kitten.png", "nursery_puppy.png", "nursery_fox.png"})
        EXPECT_GT(std::filesystem::file_size(at + "/" + f), 10000u) << f;
}

namespace {

// The text of the first text field under the node named `name`.
std::string textUnder(const std::vector<std::string>& lines, const std::string& name) {
    bool inside = false;
    for (auto& l : lines) {
        if (l.find(" \"" + name + "\" ") != std::string::npos) inside = true;
        auto at = l.find(" text=\"");
        if (inside && at != std::string::npos) return l.substr(at + 7, l.rfind('"') - at - 7);
    }
    return "";
}

int frameOf(const std::vector<std::string>& lines, const std::string& name) {
    for (auto& n : parseDump(lines))
        if (n.name == name) return n.frame;
    return 0;
}

}  // namespace

// The toolbar in German: music off and on again, pause freezing the clock while the overlay
// opens, and the more-games label in the chosen language.
TEST_F(PlayEndToEnd, ToolbarTogglesMusicAndPauseInGerman) {
    testproc::Driven run(args({"--lang", "de", "--script", "-"}));
    std::vector<std::string> out;
    auto step = [&](const std::string& cmd) {
        out.clear();
        run.send(cmd + "dump -\n");
        return run.readUntilDot(out);
    };
    ASSERT_TRUE(step(toLevelSelect() + "tap b1\nwait 240\n"));
    EXPECT_EQ(textUnder(out, "btnMg"), "MEHR SPIELE");
    EXPECT_EQ(frameOf(out, "btnMus"), 1);
    ASSERT_TRUE(step("tap btnMus\nwait 1\n"));
    EXPECT_EQ(frameOf(out, "btnMus"), 4);  // off, still pointed at
    ASSERT_TRUE(step("tap btnMus\nwait 1\n"));
    EXPECT_EQ(frameOf(out, "btnMus"), 2);  // on again
    ASSERT_TRUE(step("tap btnPas\nwait 2\n"));
    const std::string paused = textUnder(out, "vis2");
    const int opening = frameOf(out, "osvPause");
    EXPECT_EQ(frameOf(out, "btnPas"), 4);
    EXPECT_GE(opening, 2);
    ASSERT_TRUE(step("wait 60\n"));
    EXPECT_EQ(textUnder(out, "vis2"), paused);
    EXPECT_NE(paused, "");
    EXPECT_GT(frameOf(out, "osvPause"), opening) << "the overlay plays its opening";
    ASSERT_TRUE(step("tap btnPas\nwait 60\n"));
    EXPECT_NE(textUnder(out, "vis2"), paused);
    EXPECT_EQ(frameOf(out, "osvPause"), 1);
    run.send("quit\n");
    std::string err;
    EXPECT_EQ(run.finish(&err), 0) << err;
}

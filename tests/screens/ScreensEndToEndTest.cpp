// The built program, headless and offline, played by a script from the menu into level 2.
// Screenshots of the screens are kept when PURRWICK_TEST_SHOTS names a folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "support/Screenshots.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, so callers can put the result straight into a
// failure message.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A missing file gives no lines rather than an error, and the lookups below then return their
// fallback text. getline drops the line feed but keeps a carriage return.
std::vector<std::string> readLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The dump line of the first object with this class and name ("" when absent).
std::string lineOf(const std::vector<std::string>& dump, const std::string& cls, const std::string& name) {
    // The match is a substring, so an object with an empty name is asked for as its class followed
    // by two quote marks.
    const std::string want = cls + " \"" + name + "\"";
    for (const auto& l : dump)
        if (l.find(want) != std::string::npos) return l;
    return "";
}

// The text of the field `txt` that follows the named holder in a dump, or the named field's own.
std::string labelOf(const std::vector<std::string>& dump, const std::string& name) {
    for (std::size_t i = 0; i < dump.size(); ++i) {
        if (dump[i].find(" \"" + name + "\"") == std::string::npos) continue;
        // The window is the holder's own line and the five after it. If none has a text field, the
        // search goes on to the next line with that name.
        for (std::size_t j = i; j < dump.size() && j < i + 6; ++j) {
            auto at = dump[j].find("text=\"");
            // text=" is 6 characters and the closing quote is 1. A line ending in text="AB" has
            // size at + 9, which leaves 9 - 7 = 2 characters. This relies on text being the last
            // field of its line.
            if (at != std::string::npos) return dump[j].substr(at + 6, dump[j].size() - at - 7);
        }
    }
    return "<none>";
}

// A key's text in one of the game's dictionaries.
std::string dictionaryText(const std::string& lang, const std::string& key) {
    auto lines = readLines(fs::path(PURRWICK_SOURCE_DIR) / "assets" / "dictionaries" / ("LocPWK_" + lang + ".txt"));
    for (auto l : lines) {
        // A UTF-8 byte order mark is three bytes. Left in place, it would hide the key on the
        // file's first line.
        if (l.rfind("\xEF\xBB\xBF", 0) == 0) l = l.substr(3);
        // The equals sign is part of the prefix, so a key never matches a longer key that begins
        // with it.
        if (l.rfind(key + "=", 0) == 0) {
            std::string v = l.substr(key.size() + 1);
            while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.pop_back();
            return v;
        }
    }
    // This differs from labelOf's fallback, so an absent label and an absent key can't compare as
    // equal.
    return "<missing>";
}

class ScreensEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so the buffer must be writable;
        // dir is set only once the folder exists.
        std::string tmpl = (fs::temp_directory_path() / "purrwick-screens-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir = tmpl;
        fs::create_directories(shots);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program to its end and gives its exit code, or -1 when the shell didn't exit
    // normally. args goes to the shell unquoted, so it may hold several options.
    int run(const std::string& args, const std::string& script) {
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before the program starts.
        std::ofstream(dir / "run.txt") << script;
        std::string cmd = std::string("LSAN_OPTIONS=detect_leaks=0 '") + PURRWICK_BINARY +
                          "' --headless --offline --seed 3 --data-dir '" + (dir / "data").string() + "' --log '" +
                          (dir / "log.txt").string() + "' --script '" + (dir / "run.txt").string() + "' " + args +
                          " > /dev/null 2> '" + (dir / "err.txt").string() + "'";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string d(const std::string& name) const { return (dir / name).string(); }
    std::string shot(const std::string& name) const { return (shots / name).string(); }
    // Script lines: a dump into the temporary folder; that dump and a screenshot.
    std::string dumpTo(const std::string& file) const { return "dump " + d(file) + "\n"; }
    std::string look(const std::string& file, const std::string& png) const {
        return dumpTo(file) + "screenshot " + shot(png) + "\n";
    }

    fs::path dir;
    // Lies apart from dir, whose removal in TearDown would otherwise be free to take the pictures
    // along.
    fs::path shots = testsupport::shotFolder();
};

TEST_F(ScreensEndToEnd, MenuLevelSelectWinLoadingViewAndLevelTwo) {
    // The last number of a wait-log line is its limit; the text before it is what must appear in
    // the log.
    const std::string script =
        "wait 240\n" + look("menu.txt", "menu.png") + "tap plyBtn\nwait 15\n" + look("select.txt", "select.png") +
        "tap b1\nwait-log _toLevel != -1 60\nwait 3\n" + dumpTo("level1.txt") + "wait 125\n" +
        look("win.txt", "win.png") + "tap nxBtn\nwait-log admob counter : 3 200\nwait 170\n" +
        look("loading.txt", "loading.png") + "tap ldMc.plyBtn\nwait 20\n" + dumpTo("level2.txt") + "quit\n";
    // A wait-log that times out makes the program exit with 3, so a 0 here also shows that both
    // awaited lines came.
    ASSERT_EQ(run("--set TEST_FAST_WIN=1", script), 0) << readAll(dir / "err.txt");

    auto menu = readLines(dir / "menu.txt");
    EXPECT_NE(lineOf(menu, "MainMenu:MainMenuMc", ""), "");
    // An absent object gives an empty line, in which nothing is found, so this one check covers
    // both presence and state.
    EXPECT_NE(lineOf(menu, "PlayBtnMc", "plyBtn").find("visible=1"), std::string::npos);

    auto select = readLines(dir / "select.txt");
    EXPECT_NE(lineOf(select, "OsvLoading:OsvLoadingLevel", "").find("frame=2/3 visible=1"), std::string::npos);
    // The data folder is new for each test, so no earlier progress affects which frames b1 and b2
    // show.
    EXPECT_NE(lineOf(select, "LvlBtnCatMc", "b1").find("frame=1/3"), std::string::npos);
    EXPECT_NE(lineOf(select, "LvlBtnCatMc", "b2").find("frame=3/3"), std::string::npos);

    auto level1 = readLines(dir / "level1.txt");
    EXPECT_NE(lineOf(level1, "OsvLoading:OsvLoadingLevel", "").find("frame=3/3 visible=0"), std::string::npos);

    auto win = readLines(dir / "win.txt");
    EXPECT_NE(lineOf(win, "OsvWin:OsvWinMc", "").find("frame=16/85"), std::string::npos);

    auto loading = readLines(dir / "loading.txt");
    EXPECT_NE(lineOf(loading, "OsvLoading:OsvLoadingLevel", "").find("frame=1/3 visible=1"), std::string::npos);
    EXPECT_NE(lineOf(loading, "LdMc", "ldMc").find("frame=14/20"), std::string::npos);

    auto level2 = readLines(dir / "level2.txt");
    EXPECT_NE(lineOf(level2, "OsvLoading:OsvLoadingLevel", "").find("visible=0"), std::string::npos);
    auto log = readLines(dir / "log.txt");
    // Unlike the dump lookups, this needs a whole log line to be equal.
    EXPECT_NE(std::find(log.begin(), log.end(), "[SAVE]:2"), log.end());
    std::string store = readAll(dir / "data" / "store" / "Purrwick.json");
    // Key and value are looked for separately, which keeps the check free of the JSON's spacing
    // and nesting.
    EXPECT_NE(store.find("\"levelMax\""), std::string::npos) << store;
    EXPECT_NE(store.find("\"2\""), std::string::npos) << store;
}

TEST_F(ScreensEndToEnd, TheFailScreenReplaysTheLevel) {
    // Nothing is tapped after b1, so the awaited loss line has to come without a press on the fail
    // screen.
    const std::string script =
        "wait 240\ntap plyBtn\nwait 15\ntap b1\nwait-log _toLevel != -1 60\n"
        "wait 150\nscreenshot " +
        shot("fail.png") + "\n" + dumpTo("fail.txt") + "wait-log lose number is : 1 300\nquit\n";
    ASSERT_EQ(run("--set TEST_FAST_FAIL=1", script), 0) << readAll(dir / "err.txt");
    auto fail = readLines(dir / "fail.txt");
    EXPECT_NE(lineOf(fail, "OsvFaild:OsvFaildMc", "").find("visible=1"), std::string::npos);
    // An absent object would pass this check, so the one above must stay with it. The text
    // frame=1/125 can't match frame 11 or 21.
    EXPECT_EQ(lineOf(fail, "OsvFaild:OsvFaildMc", "").find("frame=1/125"), std::string::npos) << "playing";
}

TEST_F(ScreensEndToEnd, JapaneseLabelsOnTheMenuAndTheLevelSelect) {
    const std::string script =
        "wait 240\n" + dumpTo("menu.txt") + "tap plyBtn\nwait 15\n" + look("select.txt", "select-ja.png") + "quit\n";
    ASSERT_EQ(run("--lang ja", script), 0) << readAll(dir / "err.txt");
    auto menu = readLines(dir / "menu.txt");
    // Expected texts come from the dictionary file, so rewording a translation doesn't break the
    // test.
    EXPECT_EQ(labelOf(menu, "plyBtn"), dictionaryText("JA", "IDS_TR_PLAY"));
    EXPECT_EQ(labelOf(menu, "txtTitle"), dictionaryText("JA", "IDS_TR_GAMENAME"));
    auto select = readLines(dir / "select.txt");
    EXPECT_EQ(labelOf(select, "txtLvl"), dictionaryText("JA", "IDS_TR_LEVEL"));
    EXPECT_EQ(labelOf(select, "btnMg"), dictionaryText("JA", "IDS_TR_MORE_GAMES"));
    // The bonus button takes a place in the row of names without using a number, so b8 is labelled
    // 7.
    EXPECT_EQ(labelOf(select, "b7"), dictionaryText("JA", "IDS_TR_BONUS"));
    EXPECT_EQ(labelOf(select, "b8"), "7");
}

}  // namespace

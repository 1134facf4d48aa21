// The built program, headless and offline, from launch to the main menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, so a missing dump shows up as lines that are
// not found.
std::vector<std::string> readLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Returns the first line containing the part, or an empty string if there is none; the tests
// compare with that to check presence or absence.
std::string findLine(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return l;
    return "";
}

class StartRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "purrwick-start-XXXXXX").string();
        // mkdtemp writes the generated name over the XXXXXX in place, so it needs the string's own
        // writable buffer, and dir is taken from it only afterwards.
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program once and returns its exit code, or -1 if the shell did not exit normally.
    // Every run in a test uses the same data directory, so stored choices survive from one run to
    // the next.
    int run(const std::string& args, const std::string& script) {
        // The temporary stream closes at the end of this statement, so the script is completely on
        // disk before the program starts.
        std::ofstream(dir / "run.txt") << script;
        // Paths are quoted so that spaces survive the shell, while args goes in bare because it
        // may hold several words, such as an option and its value.
        std::string cmd = std::string("'") + PURRWICK_BINARY + "' --headless --offline --data-dir '" +
                          (dir / "data").string() + "' --log '" + (dir / "log.txt").string() + "' --script '" +
                          (dir / "run.txt").string() + "' " + args + " > /dev/null 2> '" + (dir / "err.txt").string() +
                          "'";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
};

TEST_F(StartRun, ReachesTheMenuWithTheStartUpLog) {
    ASSERT_EQ(run("--set classic=1", "wait 120\ndump " + (dir / "d120.txt").string() + "\nwait 120\ndump " +
                          (dir / "d240.txt").string() + "\n"),
              0)
        << readLines(dir / "err.txt").size();
    auto log = readLines(dir / "log.txt");
    // Offline, the settings request fails on the next tick and the defaults settle consent.
    std::vector<std::string> order = {
        "AdId called Constructor",    "IDFA not supported", "initRoot",   "[PrivacyPolicy] loadDefaultGlobVar()",
        " +++[CONSENT_ACQUIRE]:!!!!", std::string(54, '='), "int_iba: 1", "str_content_rating: null"};
    std::size_t at = 0;
    // Other lines may stand between the wanted ones, but each wanted line must match whole. The
    // position stays on the match, which works because no two neighbouring entries are equal.
    for (const auto& want : order) {
        while (at < log.size() && log[at] != want) ++at;
        ASSERT_LT(at, log.size()) << "missing or out of order: " << want;
    }
    EXPECT_NE(findLine(log, "[Platform]   INSTALLED, DESKTOP, LNX, APP_ID:"), "") << "the consent probe";
    bool mainProbe = false;
    // This needs a whole-line comparison: the consent probe's line begins with the same text and
    // goes on with APP_ID, so a substring search would accept it in place of the main probe.
    for (const auto& l : log) mainProbe = mainProbe || l == "[Platform]   INSTALLED, DESKTOP, LNX";
    EXPECT_TRUE(mainProbe);

    auto d120 = readLines(dir / "d120.txt");
    EXPECT_NE(findLine(d120, "PreloaderPanelMc \"bar_content\" frame=1/2 visible=1"), "");
    EXPECT_NE(findLine(d120, "TextField \"Loader_txt\" visible=1 alpha=1 bounds="), "");
    // The bar counts from tick 3, so at tick 120 it stands at 118, and 118 * 100 / 150 = 78.67 is
    // shown cut down to 78.
    EXPECT_NE(findLine(d120, "text=\"78%\""), "") << "118 of 150 bar ticks: consent settles on tick 3";
    auto d240 = readLines(dir / "d240.txt");
    EXPECT_NE(findLine(d240, "AppRoot:AppRootMc \"\" frame=2/2"), "");
    EXPECT_NE(findLine(d240, "  Main \"main\""), "");
    EXPECT_NE(findLine(d240, "    MainMenu:MainMenuMc"), "");
    // By tick 240 the root clip is on frame 2 and the preloader bar must have left the stage.
    EXPECT_EQ(findLine(d240, "bar_content"), "");
}

TEST_F(StartRun, PreloaderLabelsFollowTheLanguage) {
    // A stored choice beats the command line, so DE wins over ru, and an unknown language falls
    // back to English.
    struct Case {
        const char* args;
        const char* saved;  // the stored choice, if any
        const char* loading;
    } cases[] = {{"--lang ru", nullptr, "text=\"ЗАГРУЗКА"},
                 {"--lang xx", nullptr, "text=\"LOADING"},
                 {"--lang ru", "DE", "text=\"WIRD GELADEN"}};
    for (const auto& c : cases) {
        // The stored choice lives under data, so it is removed before each case to keep the
        // previous one from deciding the language.
        fs::remove_all(dir / "data");
        if (c.saved) {
            fs::create_directories(dir / "data" / "store");
            std::ofstream(dir / "data" / "store" / "localization.json") << "{\"loc\":\"" << c.saved << "\"}";
        }
        ASSERT_EQ(run(c.args, "wait 60\ndump " + (dir / "d.txt").string() + "\n"), 0) << c.args;
        // A dump puts a field's name and its text on one line, so the text is looked up in the
        // line of the field called loading, not anywhere in the dump.
        auto line = findLine(readLines(dir / "d.txt"), "TextField \"loading\"");
        EXPECT_NE(line.find(c.loading), std::string::npos) << c.args << ": " << line;
    }
}

TEST_F(StartRun, ScriptOpensAndClosesTheOverlayByName) {
    // One run does everything: the wait of 250 ticks passes the preloader, back opens the leave
    // question and leaveui_no closes it, then a deactivate and activate pair brings up the resume
    // view, which a tap closes. Each state is dumped to its own file because the checks run after
    // the program has ended.
    std::string script = "wait 250\nkey back\nwait 2\ndump " + (dir / "leave.txt").string() +
                         "\ntap leaveui_no\nwait 2\ndump " + (dir / "closed.txt").string() +
                         "\ndeactivate\nactivate\nwait 2\ndump " + (dir / "resume.txt").string() +
                         "\ntap resume_ui\nwait 2\ndump " + (dir / "resumed.txt").string() + "\n";
    ASSERT_EQ(run("--lang en", script), 0);
    auto leave = readLines(dir / "leave.txt");
    EXPECT_NE(findLine(leave, "LeaveUi:LeaveUi \"leaveui\" frame=1/1 visible=1 alpha=1 bounds=32,"), "");
    EXPECT_NE(findLine(leave, "exit_container \"leave_ui\" frame=1/1 visible=1"), "");
    EXPECT_NE(findLine(leave, "text=\"Exit the game?\""), "");
    EXPECT_NE(findLine(leave, "exit_no \"leaveui_no\""), "");
    // The closing quote in the search text matters: without it leaveui_no would match too.
    EXPECT_EQ(findLine(readLines(dir / "closed.txt"), "\"leaveui\""), "");
    auto resume = readLines(dir / "resume.txt");
    EXPECT_NE(findLine(resume, "resume_gui \"resume_ui\" frame=1/1 visible=1"), "");
    // The resume view uses the same overlay, with the leave question present but hidden.
    EXPECT_NE(findLine(resume, "exit_container \"leave_ui\" frame=1/1 visible=0"), "");
    EXPECT_EQ(findLine(readLines(dir / "resumed.txt"), "\"leaveui\""), "");
}

TEST_F(StartRun, ScriptChoosesJapaneseAndTheNextStartKeepsIt) {
    // The menu's picker stands at (160, 659) on the stage; its name field's middle opens it.
    ASSERT_EQ(run("--lang en",
                  "wait 250\nmove 330 687\nwait 3\ntap btn_ja\nwait 2\ndump " + (dir / "chosen.txt").string() + "\n"),
              0);
    auto chosen = readLines(dir / "chosen.txt");
    EXPECT_NE(findLine(chosen, "McComboBox:LocComboBoxMc \"mcComboBox\" frame=1/2 visible=1"), "");
    EXPECT_EQ(findLine(chosen, "\"selectPopUp\""), "") << "the grid closes at once";
    EXPECT_NE(findLine(chosen, "text=\"日本語\""), "");
    EXPECT_NE(findLine(chosen, "text=\"あそぶ\""), "");
    EXPECT_NE(findLine(chosen, "text=\"パーウィック\""), "");

    // Same data directory and again --lang en, so only the choice stored by the first run can make
    // this menu Japanese.
    ASSERT_EQ(run("--lang en", "wait 250\ndump " + (dir / "next.txt").string() + "\n"), 0);
    auto next = readLines(dir / "next.txt");
    EXPECT_NE(findLine(next, "text=\"あそぶ\""), "");
    EXPECT_NE(findLine(next, "text=\"日本語\""), "");
}

}  // namespace

// Headless runs of the whole game: the player opens the language picker on the menu, chooses
// Japanese, the menu's labels change, and the next start comes up in Japanese. The runs take
// pictures of the open picker and of the overlay's two views (kept with PURRWICK_TEST_SHOTS).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "privacy/AdId.h"
#include "app/AppRoot.h"
#include "privacy/BootUp.h"
#include "app/LeaveUi.h"
#include "app/Main.h"
#include "app/Root.h"
#include "backend/headless/HeadlessBackend.h"
#include "localization/LocPWK.h"
#include "localization/LocTestSupport.h"
#include "localization/LocalizationGAMETITLE.h"
#include "privacy/PrivacyPolicy.h"
#include "promo/Tavimo.h"
#include "runtime/Context.h"
#include "runtime/TextField.h"
#include "screens/MainMenu.h"
#include "support/Screenshots.h"

namespace {

namespace fs = std::filesystem;

// One matching byte is enough. UTF-8 continuation bytes lie between 80 and BF, so they cannot
// match by accident: "日" is E6 97 A5 and is found at its first byte. The loop variable must be
// unsigned, because a signed char would be negative here and never reach 0xE3.
bool hasJapanese(const std::string& s) {
    // Kana and CJK ideographs start with lead bytes E3 to E9 in UTF-8.
    for (unsigned char c : s)
        if (c >= 0xE3 && c <= 0xE9) return true;
    return false;
}

// Walks the tree depth first and hands each text field to fn before going below it. The object
// passed in is not itself reported, and one that is no container ends the walk.
void eachTextField(const rt::DisplayObject& o, const std::function<void(const TextFieldPtr&)>& fn) {
    auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(&o);
    if (!c) return;
    for (int i = 0; i < c->numChildren(); ++i) {
        auto child = c->getChildAt(i);
        if (auto tf = std::dynamic_pointer_cast<rt::TextField>(child)) fn(tf);
        eachTextField(*child, fn);
    }
}

class LanguageEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the X's in place, so the string must be writable and
        // holds the final path afterwards.
        std::string tmpl = (fs::temp_directory_path() / "purrwick-lang-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir = tmpl;
        fs::create_directories(shots);
    }
    void TearDown() override {
        fs::remove_all(dir);
    }

    // Both launches use the same data folder and ask for "en", so a second run in Japanese can
    // only have it from what the first one stored. The loop gives up after 600 steps and still
    // returns the backend, which leaves it to the caller to assert that the menu came up.
    std::unique_ptr<backend::HeadlessBackend> launch() {
        options.headless = true;
        options.offline = true;
        options.dataDir = (dir / "data").string();
        options.lang = "en";
        auto b = std::make_unique<backend::HeadlessBackend>(options, app::createRoot);
        for (int i = 0; i < 600 && !(Main::INS && Main::INS->mainMenu() && Main::INS->mainMenu()->stage()); ++i)
            b->step();
        b->step();
        return b;
    }
    static void tapAt(backend::HeadlessBackend& b, const rt::DisplayObject& o) {
        rt::Rect r = o.getBounds(nullptr);
        b.runtime().queuePointerDown(r.x + r.width / 2, r.y + r.height / 2);
        b.runtime().queuePointerUp(r.x + r.width / 2, r.y + r.height / 2);
        b.step();
    }
    // The pointer is borrowed from the stage and is good only while the backend lives; null means
    // no AppRoot is on the stage.
    static AppRoot* root(backend::HeadlessBackend& b) {
        auto& st = b.runtime().stage();
        for (int i = 0; i < st.numChildren(); ++i)
            if (auto* r = dynamic_cast<AppRoot*>(st.getChildAt(i).get())) return r;
        return nullptr;
    }

    rt::Context context;  // first: each launch's session has its own inside it
    fs::path dir;
    fs::path shots = testsupport::shotFolder();
    backend::Options options;
};

TEST_F(LanguageEndToEnd, ChoosingJapaneseRewritesTheMenuAndLastsToTheNextStart) {
    {
        // The backend is destroyed at the end of this block, so the launch in the next one is a
        // true restart and not a second session beside this one.
        auto run = launch();
        ASSERT_TRUE(Main::INS && Main::INS->mainMenu());
        auto menu = Main::INS->mainMenu();
        auto& loc = LocPWK::INS();
        auto picker = loc.mcComboBox();
        ASSERT_TRUE(picker);
        ASSERT_TRUE(picker->stage()) << "the menu places the picker";
        auto pointAt = picker->getChildByName("txt")->getBounds(nullptr);
        // Moving over the label is enough to open the list; no press is sent.
        run->runtime().queuePointerMove(pointAt.x + pointAt.width / 2, pointAt.y + pointAt.height / 2);
        run->step();
        run->step();
        ASSERT_DOUBLE_EQ(picker->selectPopUp()->alpha(), 1);
        EXPECT_TRUE(run->screenshot((shots / "picker-open.png").string()));

        std::shared_ptr<LocBtn> ja;
        for (const auto& b : picker->buttons())
            if (b->lang->iconLabel == "ja") ja = b;
        ASSERT_TRUE(ja);
        tapAt(*run, *ja->getChildByName("msk"));
        EXPECT_FALSE(picker->selectPopUp()->visible());
        EXPECT_EQ(loc.langNow()->iconLabel, "ja");
        EXPECT_EQ(picker->getChild<rt::TextField>("txt")->text(), "日本語");

        // Only fields that the localization has a key for must change. The count keeps the check
        // from passing when the walk finds none of them.
        int labels = 0;
        eachTextField(*menu, [&](const TextFieldPtr& tf) {
            if (!LocalizationTestAccess::keyed(loc, tf)) return;
            ++labels;
            EXPECT_TRUE(hasJapanese(tf->text())) << tf->name() << ": " << tf->text();
        });
        EXPECT_GE(labels, 2);
        run->step();
        EXPECT_TRUE(run->screenshot((shots / "menu-japanese.png").string()));
    }
    {
        auto run = launch();
        AppRoot* app = root(*run);
        ASSERT_TRUE(app && app->LOC && app->leaveui);
        EXPECT_EQ(app->LOC->langNow()->iconLabel, "ja");
        run->runtime().queueKeyDown(rt::Keys::BACK);
        run->step();
        run->step();
        auto leave = app->leaveui->leaveView();
        EXPECT_EQ(leave->getChild<rt::TextField>("exit")->text(), "ゲームをやめる？");
        EXPECT_TRUE(run->screenshot((shots / "leave-view.png").string()));

        // The question has to be closed first, so that the view that comes up next is the resume
        // view alone. Leaving and returning are queued together and handled in order within one
        // step.
        tapAt(*run, *leave->getChildByName("leaveui_no"));
        run->runtime().queueDeactivate();
        run->runtime().queueActivate();
        run->step();
        run->step();
        ASSERT_TRUE(app->leaveui->resumeOn);
        EXPECT_EQ(app->leaveui->resumeView()->getChild<rt::TextField>("resume")->text(), "ゲームをつづける？");
        EXPECT_TRUE(run->screenshot((shots / "resume-view.png").string()));
    }
}

}  // namespace

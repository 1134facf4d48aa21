// Every object a child can press, on every screen: a press changes something that shows (the dump)
// or that the game says (the log). Each row starts the app afresh and presses one object.
#include <functional>
#include <set>

#include "ScreensFixture.h"
#include "app/LeaveUi.h"
#include "game/Gui.h"
#include "gate/ParentalGate.h"
#include "runtime/Event.h"
#include "screens/ParentsCorner.h"
#include "support/PressAndSee.h"
#include "support/FindNamed.h"

namespace {

// Each value needs a row in screens() and a case in open(). Without the row a screen is never
// tested; without the case the test would press on a stage where nothing was opened.
enum class Screen { Menu, Languages, Gate, Corner, LevelSelect, Loading, Toolbar, Pause, Win, Fail, FinalRoom, Grooming, Leave,
                    Resume, Privacy };

// A name in buttons becomes a press test of its own. A name in covered only satisfies the listing
// check and is not pressed in this row.
struct ScreenRow {
    Screen screen;
    const char* name;
    std::vector<const char*> buttons;  // what a child can press there, by name in the dump
    // What also takes presses there but is pressed in another row, or is one of a kind pressed
    // here ("b*": every name that starts so).
    std::vector<const char*> covered = {};
};

const std::vector<const char*> TOOLBAR = {"gui", "btnRes", "btnPas", "btnMus", "btnSfx", "btnMg", "btnLogo"};
const std::vector<const char*> MENU = {"plyBtn", "btnMus", "btnSfx", "parentsBtn", "mcComboBox", "btnMainPrivacy"};

// Tests refer to a row by its index, so pressCases(), the printer and the test names all have to
// read this one table. It is built on the first call and copies TOOLBAR and MENU, which must be
// initialised by then.
const std::vector<ScreenRow>& screens() {
    static const std::vector<ScreenRow> rows = {
        {Screen::Menu, "menu", MENU},
        {Screen::Languages, "languages", {"btn_en_us", "btn_de", "btn_ja", "btn_ar"}, {"msk", "plyBtn", "btnMus", "btnSfx", "parentsBtn", "btnMainPrivacy"}},
        {Screen::Gate, "gate", {"key1", "key7", "btnClose"}, {"key*"}},
        {Screen::Corner, "corner", {"tglMusic", "tglSfx", "tglMotion", "tglLeave", "btnPrivacy", "btnRules", "closeBtn", "mcComboBox"}, {"msk"}},
        {Screen::LevelSelect, "levelSelect", {"b1", "b2", "b7", "b8", "b15", "btnLogo", "btnMg", "btnMainPrivacy"}, {"b*"}},
        {Screen::Loading, "loading", {"plyBtn"}},
        {Screen::Toolbar, "toolbar", {"btnRes", "btnPas", "btnMus", "btnSfx", "btnMg", "btnLogo", "btn"}, {"gui"}},
        {Screen::Pause, "pause", {"osvPause", "btnPas"}, TOOLBAR},
        {Screen::Win, "win", {"nxBtn", "mgBtn"}},
        {Screen::Fail, "fail", {"again"}},
        {Screen::FinalRoom, "finalRoom", {"plyBtn", "mrgBtn", "btnLogo"}},
        {Screen::Grooming, "grooming", {"btnRes", "btnPas", "btnMus", "btnSfx", "btnMg", "btnLogo"}, {"GuiGroom"}},
        {Screen::Leave, "leave", {"leaveui_yes", "leaveui_no"}, {"leaveui"}},
        {Screen::Resume, "resume", {"resume_ui", "leaveui_yes"}, {"leaveui"}},
        {Screen::Privacy, "privacy", {"btnClose"}},
    };
    return rows;
}

struct PressCase {
    std::size_t row;
    std::string button;  // empty: the row's check that its list names every pressable object
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// PressCase; failures then show "menu plyBtn" and not raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) { *os << screens()[c.row].name << " " << c.button; }

// A row gives its listing check first and then one case for each button: the gate row, with three
// buttons, gives four cases.
std::vector<PressCase> pressCases() {
    std::vector<PressCase> out;
    for (std::size_t r = 0; r < screens().size(); ++r) {
        out.push_back({r, ""});
        for (const char* b : screens()[r].buttons) out.push_back({r, b});
    }
    return out;
}

using testsupport::named;
using testsupport::within;

// Opens a screen from a fresh start and can list what takes presses on it. The test body then
// either compares that list with the table or presses one object, depending on whether the case
// names a button.
class EveryButtonAnswersTest : public ScreensFixture, public ::testing::WithParamInterface<PressCase> {
protected:
    // Needs the gate to be on show. It reads the two factors out of the question and taps the
    // product digit by digit: for 6 × 7 it taps key4 and then key2, and no confirming key follows.
    void answerGate() {
        auto gate = ParentalGate::current();
        ASSERT_TRUE(gate);
        auto q = gate->getChild<rt::TextField>("question");
        int a = 0, b = 0;
        ASSERT_EQ(std::sscanf(q->text().c_str(), "%d \u00D7 %d =", &a, &b), 2);
        for (char d : std::to_string(a * b)) tap(*gate->getChildByName(std::string("key") + d));
    }
    // Boots the app itself, so settings and stored progress that the level depends on have to be
    // in place before the call.
    void startLevel(int n) {
        bootToLevelSelect();
        tap(*child(*osvLoading(), "b" + std::to_string(n)));
        // The loading view counts as gone when it no longer exists or is merely hidden; the lambda
        // tests for null first because either can happen.
        ASSERT_TRUE(tickUntil([this] { auto* l = osvLoading(); return !l || !l->visible(); }, 120));
    }

    void open(Screen s) {
        // Comes before the boot in each case below, so that no advert stands between a press and
        // its answer.
        withoutAds();
        switch (s) {
        case Screen::Menu: bootToMenu(); break;
        case Screen::Languages:
            bootToMenu();
            tap(*child(*menu(), "mcComboBox"));
            ticks(15);
            break;
        case Screen::Gate:
            bootToMenu();
            tap(*child(*menu(), "parentsBtn"));
            ticks(2);
            break;
        case Screen::Corner:
            bootToMenu();
            tap(*child(*menu(), "parentsBtn"));
            answerGate();
            ticks(2);
            break;
        case Screen::LevelSelect: bootToLevelSelect(); break;
        case Screen::Loading: {
            bootToLevelSelect();
            // The third occasion shows the loading view, whose Play waits once the bar is full.
            OsvLoading::_admobCounter = 2;
            tap(*child(*osvLoading(), "b1"));
            ASSERT_TRUE(tickUntil(
                [this] {
                    // The clip may not exist yet, hence the null check. Reaching frame 14 is not
                    // enough: the clip must also have stopped, since it is at rest only while it
                    // waits for Play.
                    auto* ld = child(*osvLoading(), "ldMc");
                    return ld && ld->currentFrame() >= 14 && !ld->isPlaying();
                },
                400));
            break;
        }
        case Screen::Toolbar: startLevel(1); break;
        case Screen::Pause:
            startLevel(1);
            tap(*child(game()->gui(), "btnPas"));
            ticks(12);
            break;
        case Screen::Win:
            services->settings.TEST_FAST_WIN = true;
            startLevel(1);
            ASSERT_TRUE(tickUntil([this] { return osvWin()->currentFrame() == 16; }, 400));
            break;
        case Screen::Fail:
            services->settings.TEST_FAST_FAIL = true;
            startLevel(1);
            ASSERT_TRUE(tickUntil([this] { return osvFaild()->currentFrame() >= OsvFaild::AGAIN_FRAME; }, 400));
            break;
        case Screen::FinalRoom: {
            startLevel(1);
            // The room is added to the running game by hand, which spares the test from playing up
            // to it. Its timeline is started at frame 2 and has 40 ticks to reach frame 12.
            auto room = std::make_shared<WinRoom>();
            game()->addChild(room);
            room->gotoAndPlay(2);
            ASSERT_TRUE(tickUntil([&room] { return room->currentFrame() >= 12; }, 40));
            break;
        }
        case Screen::Grooming:
            // Progress is stored before startLevel() boots the app, so it is already there when
            // level 7 is chosen.
            storeLevelMax("8");
            startLevel(7);
            ticks(5);
            break;
        case Screen::Leave:
            bootToMenu();
            runtime.queueKeyDown(rt::Keys::BACK);
            ticks(3);
            break;
        case Screen::Resume:
            bootToMenu();
            runtime.queueDeactivate();
            // Leaving gets a tick of its own before the return is queued, so the app goes through
            // both steps in turn.
            ticks(1);
            runtime.queueActivate();
            ticks(3);
            break;
        case Screen::Privacy:
            bootToMenu();
            tap(*backend::findByPath(runtime.stage(), "btnMainPrivacy"));
            ticks(5);
            break;
        }
    }

    // What a child can press here: shown, reached at its centre, and listening itself.
    std::set<std::string> pressables() const {
        std::set<std::string> out;
        // A lambda cannot name itself, so the walk is handed in as its own first argument to be
        // able to recurse.
        auto walk = [&](auto& self, rt::DisplayObject& o) -> void {
            // Hiding a container hides what is in it, so the whole branch is skipped.
            if (!o.visible()) return;
            const bool listens = o.hasEventListener(rt::MouseEvent::MOUSE_DOWN) ||
                                 o.hasEventListener(rt::MouseEvent::CLICK) ||
                                 o.hasEventListener(rt::MouseEvent::MOUSE_UP);
            auto* sprite = dynamic_cast<rt::Sprite*>(&o);
            // Button mode counts even where no mouse listener is found, so a thing that looks
            // pressable but does nothing still has to be listed, and its press test then fails.
            if ((listens || (sprite && sprite->buttonMode())) && &o != &runtime.stage()) {
                // The centre of these bounds is used as a stage position. An object counts only if
                // a press there lands on it or inside it, so one that lies under another view is
                // left out.
                const rt::Rect b = o.getBounds(nullptr);
                // A catcher of presses on empty parts of the screen is no button.
                const bool wholeScreen = b.width >= rt::Stage::WIDTH && b.height >= rt::Stage::HEIGHT &&
                                         o.name() != "osvPause";
                if (!wholeScreen && b.width > 0 && b.height > 0 &&
                    within(runtime.pointerTarget(b.x + b.width / 2, b.y + b.height / 2), o))
                    out.insert(o.name().empty() ? o.typeName() : o.name());
            }
            // Children are visited even when the container itself was turned down, because a
            // full-screen catcher can still hold buttons.
            if (auto* c = o.asContainer())
                for (const auto& ch : c->children()) self(self, *ch);
        };
        walk(walk, runtime.stage());
        return out;
    }
};

TEST_P(EveryButtonAnswersTest, APressChangesWhatShowsOrWhatIsSaid) {
    const PressCase c = GetParam();
    const ScreenRow& row = screens()[c.row];
    open(row.screen);
    // A failed ASSERT inside open() or its helpers only leaves that function, so the test has to
    // ask whether the screen was reached.
    if (HasFatalFailure()) return;
    if (c.button.empty()) {
        // A name matches in full or, when it ends in '*', by its beginning: "key*" accepts key0
        // and key5. Table names must not be empty, since back() is called on them.
        auto listed = [&row](const std::string& p) {
            for (const auto& list : {row.buttons, row.covered})
                for (std::string n : list)
                    if (n == p || (n.back() == '*' && p.rfind(n.substr(0, n.size() - 1), 0) == 0)) return true;
            return false;
        };
        // The check runs one way, from the stage to the table. A name in buttons that is missing
        // from the stage is caught by the ASSERT in its own press case.
        for (const auto& p : pressables())
            EXPECT_TRUE(listed(p)) << row.name << ": " << p << " takes presses but is not in the table";
        return;
    }
    auto* o = named(runtime.stage(), c.button);
    ASSERT_TRUE(o) << row.name << ": no " << c.button << " on the stage";
    // The position is taken before the press, which may remove the object.
    const rt::Rect b = o->getBounds(nullptr);
    testsupport::PressOptions opt;
    opt.everyPress = {"hndPressOnChooseBtns"};
    const auto answer =
        testsupport::pressAndSee(runtime, {b.x + b.width / 2, b.y + b.height / 2}, lines, opt);
    EXPECT_TRUE(answer.any()) << row.name << ": a press on " << c.button << " changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryButtonAnswersTest, ::testing::ValuesIn(pressCases()),
                         [](const ::testing::TestParamInfo<PressCase>& i) {
                             const auto& c = i.param;
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores, such as menu_plyBtn or menu_listed. A button entered
                             // twice in one row, or a name with other characters, would break the
                             // registration.
                             return std::string(screens()[c.row].name) + "_" + (c.button.empty() ? "listed" : c.button);
                         });

}  // namespace

namespace {

using PressAndSeeTest = ScreensFixture;

// The watch keeps what moves by itself out of the answer: a press on the bare wall answers nothing.
TEST_F(PressAndSeeTest, APressOnNothingAnswersNothing) {
    withoutAds();
    bootToMenu();
    // This is the control for the test above: if the menu's own movement counted as an answer, a
    // dead button would pass there too.
    const auto answer = testsupport::pressAndSee(runtime, {60, 480}, lines);
    EXPECT_FALSE(answer.any()) << answer.describe();
}

}  // namespace

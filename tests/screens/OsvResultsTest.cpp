// The win and fail screens and the final party room, played through the real controller.
#include <filesystem>

#include "ScreensFixture.h"
#include <algorithm>
#include <cmath>
#include "game/Gui.h"
#include "screens/WinRoom.h"
#include "screens/OsvWin.h"
#include "childfirst/ChildFirst.h"
#include "screens/OsvFaild.h"
#include "screens/ScreenLinks.h"
#include "render/PangoTextEngine.h"
#include "render/Renderer.h"
#include "support/Screenshots.h"

namespace {

// Plays the win screen, the fail screen and the final party room in a booted game, and builds some
// of them alone to measure or inspect them. The played tests set their switches first, start a
// level through level selection, tick until a screen reaches a known frame, press its buttons and
// read the result from the level, the shared ad counter, the click count and the log. Settings
// have to be in place before the boot or before a screen is built. The two parameterised fixtures
// below reuse the helpers here to run one test under several rules or levels.
class OsvResultsTest : public ScreensFixture {
protected:
    // Returns once the selection view is gone, so callers can look for the result screens
    // directly. It returns void because a fatal gtest assertion needs that, and such a failure
    // leaves only this helper, not the calling test.
    void startLevelOne() {
        bootToLevelSelect();
        tap(*child(*osvLoading(), "b1"));
        ASSERT_TRUE(tickUntil([this] { return !osvLoading()->visible(); }, 60));
    }
    // Counts log lines that begin with the link text: rfind with position 0 can match only at the
    // start, so a line that merely contains the words is not counted.
    [[nodiscard]] long moreGamesOpened() const {
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("More Games LINK", 0) == 0; });
    }
};

TEST_F(OsvResultsTest, NextPressedTwiceClicksTwiceAndGoesOnOnce) {
    withoutAds();
    services->settings.TEST_FAST_WIN = true;
    startLevelOne();
    auto* win = osvWin();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->currentFrame(), 1);
    ASSERT_TRUE(tickUntil([win] { return win->currentFrame() == 16; }, 400)) << "the win screen never waited";
    // Ten more ticks tell a real stop on frame 16 from a timeline that was only passing through
    // it.
    ticks(10);
    EXPECT_EQ(win->currentFrame(), 16) << "waits for Next";
    // The count starts at 1, the press on level 1 makes it 2 and the win makes it 3.
    EXPECT_EQ(OsvLoading::_admobCounter, 3) << "the press and the win";
    int before = clicks();
    tap(*child(*win, "nxBtn"));
    // Both presses are heard, but only one may move the game on. If both did, the level would go
    // from 1 to 3 instead of 2.
    tap(*child(*win, "nxBtn"));
    EXPECT_EQ(clicks(), before + 2);
    ASSERT_TRUE(tickUntil([win] { return win->currentFrame() == 1; }, 120));
    ticks(5);
    EXPECT_EQ(game()->level(), 2) << "levelPlus once";
    EXPECT_EQ(game()->levelMax(), 2);
    // 3 is a multiple of three, so the loading view is not skipped and stays up on its frame 1.
    EXPECT_TRUE(osvLoading()->visible()) << "the counter at 3 shows the loading view";
    EXPECT_EQ(osvLoading()->currentFrame(), 1);
}

TEST_F(OsvResultsTest, NextPressedWhileTheScreenComesInCounts) {
    withoutAds();
    services->settings.TEST_FAST_WIN = true;
    startLevelOne();
    auto* win = osvWin();
    ASSERT_TRUE(tickUntil([win] { return win->currentFrame() >= 12; }, 400));
    // Guards the premise: had the screen already reached its waiting frame, the press below would
    // only repeat the ordinary case. A press before that frame has to be remembered until the
    // screen can act on it.
    ASSERT_LT(win->currentFrame(), OsvWin::WAIT_FRAME);
    ASSERT_TRUE(takesPointer(*child(*win, "nxBtn"))) << "the button is there to press";
    tap(*child(*win, "nxBtn"));
    ASSERT_TRUE(tickUntil([win] { return win->currentFrame() == 1; }, 120)) << "the press was lost";
    ticks(5);
    EXPECT_EQ(game()->level(), 2);
}

TEST_F(OsvResultsTest, AfterAGroomingStepTheWinScreenStartsAtFrameTwoAndWaitsAsUsual) {
    withoutAds();
    startLevelOne();
    auto* win = osvWin();
    // Enters the win screen directly at frame 2 while level 1 is still running. Frame 16 is 14
    // frames further on, well within the 40 ticks allowed.
    win->gotoAndPlay(2);
    ASSERT_TRUE(tickUntil([win] { return win->currentFrame() == 16; }, 40));
    ticks(3);
    EXPECT_EQ(win->currentFrame(), 16);
    tap(*child(*win, "nxBtn"));
    // After Next the screen has to be back on frame 1 and stopped as well; if it were still
    // playing, it would run through again unasked.
    EXPECT_TRUE(tickUntil([win] { return win->currentFrame() == 1 && !win->isPlaying(); }, 120));
}

TEST_F(OsvResultsTest, EachTimeOutReplaysTheLevelAndCountsOneMoreLoss) {
    withoutAds();
    services->settings.TEST_FAST_FAIL = true;
    startLevelOne();
    auto* fail = osvFaild();
    ASSERT_NE(fail, nullptr);
    // Nothing is pressed in this loop: the fail screen runs to its end by itself, and each round
    // waits for the log line with its own number. The checks on the frame and the level run as
    // soon as that line is seen.
    for (int loss = 1; loss <= 2; ++loss) {
        ASSERT_TRUE(tickUntil([this, loss] { return logged("lose number is : " + std::to_string(loss)); }, 600))
            << "loss " << loss;
        EXPECT_EQ(fail->currentFrame(), 1);
        EXPECT_EQ(game()->level(), 1) << "the same level again";
        EXPECT_FALSE(osvLoading()->visible()) << "without level selection";
    }
    EXPECT_EQ(OsvFaild::loseNumber, 2);
}

TEST_F(OsvResultsTest, TheAgainArrowOfTheFailScreenReplaysAtOnce) {
    withoutAds();
    services->settings.TEST_FAST_FAIL = true;
    startLevelOne();
    auto* fail = osvFaild();
    // Twelve frames past AGAIN_FRAME, so the press does not fall on the very frame where the arrow
    // comes in.
    ASSERT_TRUE(tickUntil([fail] { return fail->currentFrame() >= OsvFaild::AGAIN_FRAME + 12; }, 600));
    const int frame = fail->currentFrame();
    // Keeps the press more than five frames from the end. Otherwise the jump to frame 1 could be
    // the timeline finishing by itself and would prove nothing about the arrow.
    ASSERT_LT(frame, fail->totalFrames() - 5);
    tap(*fail->getChildByName("again"));
    EXPECT_EQ(fail->currentFrame(), 1) << "the replay does not wait for the end";
    EXPECT_TRUE(logged("lose number is : 1"));
    EXPECT_EQ(game()->level(), 1);
}

TEST_F(OsvResultsTest, ClassicFailScreenHasNoButton) {
    services->settings.classic = true;
    withoutAds();
    services->settings.TEST_FAST_FAIL = true;
    startLevelOne();
    auto* fail = osvFaild();
    ASSERT_TRUE(tickUntil([fail] { return fail->currentFrame() >= OsvFaild::AGAIN_FRAME + 12; }, 600));
    const int frame = fail->currentFrame();
    tap(*fail->getChildByName("again"));
    // The clip named again exists in the classic screen too, but pressing it neither rewinds the
    // timeline nor logs a loss; the frames just go on.
    EXPECT_GT(fail->currentFrame(), frame);
    EXPECT_FALSE(logged("lose number is : 1"));
}

TEST_F(OsvResultsTest, TheWinRoomWiresItsButtonsAtFrameTenAndEndsInLevelSelection) {
    services->settings.classic = true;  // More games opens (or tries to) even with no list
    withoutAds();
    startLevelOne();
    // The test holds its own shared pointer, so the room outlives its removal from the game and
    // its parent can still be read afterwards.
    auto room = std::make_shared<WinRoom>();
    game()->addChild(room);
    room->gotoAndPlay(2);
    ticks(3);
    rt::MouseEvent early(rt::MouseEvent::MOUSE_DOWN, true, 0, 0);
    // Sent straight to the button rather than through a tap, so the only thing that can stop it is
    // that no listener is attached yet. Three ticks from frame 2 are still short of frame 10.
    room->getChildByName("mrgBtn")->dispatchEvent(early);
    EXPECT_EQ(moreGamesOpened(), 0) << "before frame 10";
    ASSERT_TRUE(tickUntil([&room] { return room->currentFrame() >= 12; }, 20));
    ticks(8);
    tap(*child(*room, "mrgBtn"));
    EXPECT_EQ(moreGamesOpened(), 1);
    EXPECT_NE(text(*room, "txt"), "");
    // The party as the player sees it, for the record.
    render::PangoTextEngine::measureWith();  // as the desktop measures what it draws
    render::Renderer picture(1280, 768);
    picture.render(runtime.stage());
    EXPECT_TRUE(picture.writePng(testsupport::shotPath("winroom.png")));
    int before = clicks();
    tap(*child(*room, "plyBtn"));
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(room->parent()) << "the classic party plays on to its end";
    // Replay has taken the listener off this button, so the count stays at 1. The logo press that
    // follows raises it to 2, which shows that openings are still being counted.
    tap(*child(*room, "mrgBtn"));
    EXPECT_EQ(moreGamesOpened(), 1) << "unhooked by Replay";
    tap(*child(*room, "btnLogo"));
    EXPECT_EQ(moreGamesOpened(), 2) << "the logo stays hooked";
    ASSERT_TRUE(tickUntil([&room] { return room->parent() == nullptr; }, 400));
    EXPECT_TRUE(osvLoading()->visible());
    EXPECT_EQ(osvLoading()->currentFrame(), 2) << "level selection";
}

namespace {

// The gap between two boxes (0 when they overlap), in stage pixels.
double gap(const rt::Rect& a, const rt::Rect& b) {
    // On each axis at most one of the two differences is positive, and the 0 covers boxes that
    // overlap on that axis. Boxes 30 apart across and 40 apart down give hypot(30, 40) = 50.
    const double dx = std::max({0.0, b.x - (a.x + a.width), a.x - (b.x + b.width)});
    const double dy = std::max({0.0, b.y - (a.y + a.height), a.y - (b.y + b.height)});
    return std::hypot(dx, dy);
}

}  // namespace

TEST_F(OsvResultsTest, MoreGamesStandsApartFromNextAndIsSmaller) {
    for (bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic" : "kinder");
        services->settings.classic = classic;
        OsvWin win;
        // Frame 16 is where the played screen waits for Next, so the buttons are measured where
        // the player meets them.
        win.gotoAndStop(16);
        const rt::Rect next = win.getChildByName("nxBtn")->getBounds(nullptr);
        const rt::Rect more = win.getChildByName("mgBtn")->getBounds(nullptr);
        if (classic) {
            EXPECT_LT(gap(next, more), 80);
        } else {
            EXPECT_GE(gap(next, more), 80);
            // Compares areas, not sides: beside a Next of 200 by 100 the other button has to stay
            // below 14000 square pixels.
            EXPECT_LT(more.width * more.height, 0.7 * next.width * next.height);
        }
        WinRoom room;
        room.gotoAndStop(30);
        const rt::Rect replay = room.getChildByName("plyBtn")->getBounds(nullptr);
        const rt::Rect more2 = room.getChildByName("mrgBtn")->getBounds(nullptr);
        // The party room keeps this distance under both rules; only the size limit depends on the
        // kinder rule.
        EXPECT_GE(gap(replay, more2), 80);
        if (!classic) EXPECT_LT(more2.width * more2.height, 0.7 * replay.width * replay.height);
    }
}

TEST_F(OsvResultsTest, WithNoListMoreGamesLooksAsleepAndShakesItsHead) {
    withoutAds();
    bootToLevelSelect();
    auto* more = child(*osvLoading(), "btnMg");
    ASSERT_NE(more, nullptr);
    EXPECT_LT(more->alpha(), 1) << "asleep";
    tap(*more);
    EXPECT_GT(childfirst::wobbling(*more), 0);
    EXPECT_EQ(moreGamesOpened(), 0);
    EXPECT_TRUE(logged("more games asleep: no list"));
    // The count goes from 1 to 2 although nothing opened.
    EXPECT_EQ(OsvLoading::_admobCounter, 2) << "a more-games press is still an occasion";
}

TEST_F(OsvResultsTest, ReplayInTheWinRoomPlaysTheFirstLevelAgain) {
    withoutAds();
    startLevelOne();
    auto room = std::make_shared<WinRoom>();
    game()->addChild(room);
    room->gotoAndPlay(2);
    ASSERT_TRUE(tickUntil([&room] { return room->currentFrame() >= 12; }, 20));
    ticks(8);
    render::Renderer picture(1280, 768);
    picture.render(runtime.stage());
    EXPECT_TRUE(picture.writePng(testsupport::shotPath("winroom-kind.png")));
    tap(*child(*room, "plyBtn"));
    // Unlike the classic room, which plays on to its end after Replay, this one has left its
    // parent by the time the tap returns.
    EXPECT_EQ(room->parent(), nullptr) << "the party ends at once";
    ASSERT_TRUE(tickUntil([&room] { return room->parent() == nullptr; }, 400));
    ticks(2);
    EXPECT_NE(osvLoading()->currentFrame(), 2) << "not left at level selection";
    EXPECT_TRUE(logged("stateLoading"));
    // The skip rule may start the level at once or leave the loading view up. The level is checked
    // only in the first case, since in the second it has not started yet.
    if (!osvLoading()->visible()) EXPECT_EQ(game()->level(), 1) << "the first level started at once";
}

// The parameter is the classic setting.
class PausePanelTest : public OsvResultsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PausePanelTest, ATapOnThePausePanelGoesOnPlayingUnlessClassic) {
    const bool classic = GetParam();
    services->settings.classic = classic;
    withoutAds();
    startLevelOne();
    tap(*child(game()->gui(), "btnPas"));
    ticks(12);
    ASSERT_TRUE(game()->pause());
    auto& panel = game()->osvPause();
    ASSERT_TRUE(panel.stage());
    tap(panel);
    ticks(2);
    // One comparison serves both rules: a kinder tap ends the pause, so false is expected, and a
    // classic tap leaves it on, so true is expected.
    EXPECT_EQ(game()->pause(), classic);
}
INSTANTIATE_TEST_SUITE_P(Rules, PausePanelTest, ::testing::Bool());

}  // namespace

// The result screens show the family of the level played (frame 1 + type of each picture) and the
// fail screen has no words; the classic screens are as first drawn (frame 1, "GAME OVER").
struct FamilyCase {
    int level;
    bool classic, fail;
    int frame;
};

class ResultFamilyTest : public OsvResultsTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(ResultFamilyTest, ResultScreensShowTheLevelsOwnFamily) {
    const auto c = GetParam();
    services->settings.classic = c.classic;
    (c.fail ? services->settings.TEST_FAST_FAIL : services->settings.TEST_FAST_WIN) = true;
    withoutAds();
    // Opens all 21 buttons; without it levels 8 and 15 would be locked and their presses would
    // start nothing. It has to be stored before the boot, which draws the buttons.
    storeLevelMax("21");
    bootToLevelSelect();
    tap(*child(*osvLoading(), "b" + std::to_string(c.level)));
    ASSERT_TRUE(tickUntil([this] { return !osvLoading()->visible(); }, 60));
    ASSERT_EQ(game()->level(), c.level);
    // The two screens are different types, so one branch is cast to the shared base and the other
    // then converts to it.
    rt::MovieClip* screen = c.fail ? static_cast<rt::MovieClip*>(osvFaild()) : osvWin();
    ASSERT_TRUE(tickUntil([screen] { return screen->currentFrame() >= 16; }, 400)) << "the screen never came";
    const std::vector<std::string> pictures =
        c.fail ? std::vector<std::string>{"kitten", "mom"}
               : std::vector<std::string>{"family.mom", "family.baby1", "family.baby2", "family.baby3"};
    for (const auto& path : pictures) {
        // A dotted path names a clip inside a clip: "family.baby1" splits at 6 into "family" and
        // "baby1", while "kitten" has no dot and is looked up on the screen itself.
        const auto dot = path.find('.');
        auto* pic = dot == std::string::npos ? child(*screen, path)
                                             : child(*child(*screen, path.substr(0, dot)), path.substr(dot + 1));
        ASSERT_NE(pic, nullptr) << path;
        EXPECT_EQ(pic->currentFrame(), c.frame) << path;
    }
    // The title and its words belong to the fail screen, so win cases are finished here.
    if (!c.fail) return;
    auto* title = child(*screen, "txtGameOver");
    EXPECT_EQ(title->currentFrame(), c.classic ? 1 : 2);
    auto words = screens::textOf(*screen, "txtGameOver");
    if (c.classic) {
        ASSERT_TRUE(words);
        EXPECT_FALSE(words->text().empty());
    } else {
        EXPECT_FALSE(words) << "the kind fail screen says nothing";
        ASSERT_TRUE(screen->getChildByName("again")) << "the replay stays touchable by name";
    }
}
// Kinder levels 1, 8 and 15 expect frames 2, 3 and 4, one for each family. The two classic rows
// reuse levels 8 and 15 to show that frame 1 stays whatever the level.
INSTANTIATE_TEST_SUITE_P(Levels, ResultFamilyTest,
                         ::testing::Values(FamilyCase{1, false, false, 2}, FamilyCase{8, false, false, 3},
                                           FamilyCase{15, false, true, 4}, FamilyCase{8, false, true, 3},
                                           FamilyCase{8, true, true, 1}, FamilyCase{15, true, false, 1}));

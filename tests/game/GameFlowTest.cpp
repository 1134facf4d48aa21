// Level table, clock, win and fail, saving and the grooming hand-over.
#include "GameFixture.h"
#include "game/grooming/Groming.h"
#include "game/grooming/GuiGroom.h"

// Plays the game headless, tick by tick, and reads back the clock, progress, pause flag and screen
// frames. A level begins with startLevel, which hides the selection screen before calling
// newLevel; ticks then advance progress until the win or fail screen leaves frame 1 and the game
// pauses. Later tests follow what comes after a result: the saved level, replay, return to
// selection, and the separate grooming screen of level 7. Frame 1 of a result or pause screen is
// its idle state, so the frame checks tell which one is showing.
TEST_F(GameTest, OpensOnLevelSelectionPausedWithOnlyLevel1) {
    EXPECT_TRUE(game->pause());
    EXPECT_EQ(game->levelMax(), 1);
    EXPECT_TRUE(game->osvLoading().visible());
    EXPECT_EQ(game->osvLoading().currentFrame(), 2);
}

// The clock drops fractions of a second. Level 1 allows 3780 ticks, which at 30 a second is 126
// seconds; after one tick 3779 remain, 125.97 seconds, shown as 2:05.
TEST_F(GameTest, ClockFirstShowsTheTimeLeftAfterTheFirstTick) {
    startLevel(2);
    ticks(1);
    EXPECT_EQ(clockText(), "2:59");
    startLevel(1);
    ticks(1);
    EXPECT_EQ(clockText(), "2:05");
    EXPECT_EQ(game->levelTimerMax(), 3780);
    EXPECT_EQ(game->levelProMax(), 780);
}

TEST_F(GameTest, LevelTableAndTypes) {
    struct Case {
        int level, pets, toolSet, type;
        double proMax;
    } cases[] = {{1, 5, 1, 1, 780},   {5, 6, 5, 1, 2400},  {8, 6, 1, 2, 2850},
                 {13, 7, 5, 2, 2850}, {15, 6, 1, 3, 3150}, {20, 7, 5, 3, 3150}};
    // The rows run in one game without a reset between them, so the pet count also shows that a
    // level start replaces the previous level's pets.
    for (auto& c : cases) {
        startLevel(c.level);
        EXPECT_EQ(static_cast<int>(game->kitnArr().size()), c.pets) << c.level;
        EXPECT_EQ(game->toolNum(), c.toolSet) << c.level;
        EXPECT_EQ(game->type(), c.type) << c.level;
        EXPECT_EQ(game->levelProMax(), c.proMax) << c.level;
        EXPECT_EQ(game->noPiss(), c.toolSet == 1) << c.level;
        // Types 1, 2 and 3 put her on frames 1, 3 and 5.
        EXPECT_EQ(game->mom().currentFrame(), c.type * 2 - 1) << c.level;
        // Levels 7 and 14 are left out of the numbering: level 8 shows as 7, and level 15 as 15 -
        // 1 - 1 = 13.
        EXPECT_EQ(Game::shownNumber(c.level), c.level - (c.level > 7) - (c.level > 14)) << c.level;
    }
}

TEST_F(GameTest, Level2IsWonOnTick2401WithoutErrors) {
    startLevel(2);
    caredTicks(2400);
    EXPECT_FALSE(game->pause());
    EXPECT_EQ(game->osvWin().currentFrame(), 1);
    // The counter is static and may already have moved, so the test compares against its value
    // just before the win.
    const int counter = OsvLoading::_admobCounter;
    caredTicks(1);
    EXPECT_TRUE(game->pause());
    EXPECT_GT(game->osvWin().currentFrame(), 1);
    EXPECT_EQ(game->osvFaild().currentFrame(), 1);
    EXPECT_EQ(OsvLoading::_admobCounter, counter + 1);
    EXPECT_TRUE(played(2));
}

// Each error moves the failure 150 ticks earlier; with exactly the budget of errors the target
// and the time limit fall on the same tick, and that tick is a win.
TEST_F(GameTest, ErrorsBringTheFailureForward) {
    for (int errors : {20, 21, 25}) {
        startLevel(2);
        for (int i = 0; i < errors; ++i) game->errorShow(300, 300);
        // 20 errors give 5401 - 3000 = 2401, the tick on which level 2 is won; 21 give 2251 and 25
        // give 1651, both before the win can come.
        const int expected = 5401 - 150 * errors;
        caredTicks(expected - 1);
        ASSERT_FALSE(game->pause()) << errors;
        caredTicks(1);
        EXPECT_TRUE(game->pause()) << errors;
        if (errors == 20) {
            EXPECT_GT(game->osvWin().currentFrame(), 1);
            EXPECT_EQ(game->osvFaild().currentFrame(), 1);
        } else {
            EXPECT_EQ(game->osvWin().currentFrame(), 1) << errors;
            EXPECT_GT(game->osvFaild().currentFrame(), 1) << errors;
        }
        // Both screens go back to frame 1 by hand so that the next round's checks can't read this
        // round's result.
        game->osvWin().gotoAndStop(1);
        game->osvFaild().gotoAndStop(1);
    }
}

TEST_F(GameTest, WinningSavesTheNextLevelAndFailingReplaysAtOnce) {
    startLevel(1);
    caredTicks(781);
    ASSERT_TRUE(game->pause());
    game->levelPlus();
    EXPECT_EQ(game->levelMax(), 2);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[SAVE]:2"), lines.end());
    // The level is stored as a JSON string, not a number, which is also the form the stored-value
    // cases below use.
    EXPECT_EQ(services->store->get("Purrwick", "levelMax"), nlohmann::json("2"));
    // Replay keeps the level and levelMax and starts at once.
    const int counter = OsvLoading::_admobCounter;
    game->replayLevel();
    EXPECT_EQ(OsvLoading::_admobCounter, counter + 1);
    EXPECT_FALSE(game->pause());
    EXPECT_EQ(game->levelMax(), 2);
    EXPECT_EQ(game->levelPro(), 0);
}

// This rule is why a level start has to hide the selection screen first: while it shows, an
// unpause is dropped and the level would stay frozen.
TEST_F(GameTest, PauseWritesAreIgnoredWhileLevelSelectionShows) {
    ASSERT_TRUE(game->osvLoading().visible());
    game->setPause(false);
    EXPECT_TRUE(game->pause());
}

TEST_F(GameTest, PausedGameFreezesTheRoomAndTheClock) {
    startLevel(3);
    ticks(5);
    game->pauseGui(true);
    const auto pro = game->levelPro();
    const auto mom = game->momTimer();
    const double x = game->kitnArr()[0]->x();
    ticks(30);
    EXPECT_EQ(game->levelPro(), pro);
    EXPECT_EQ(game->momTimer(), mom);
    EXPECT_EQ(game->kitnArr()[0]->x(), x);
    // The pause panel keeps animating while the room stands still, so it has left frame 1 by now.
    EXPECT_GE(game->osvPause().currentFrame(), 2);
    game->pauseGui(false);
    ticks(20);
    EXPECT_EQ(game->osvPause().currentFrame(), 1);
    EXPECT_GT(game->levelPro(), pro);
}

// However the last level ended, the next starts running: no pause panel, the pause button
// showing the play running, and nothing of the last level still on its way home.
TEST_F(GameTest, EveryLevelStartLeavesNothingOfTheLastOne) {
    // Levels 4 and 8 follow a nursery level, 8 with a change of type; 7 follows level 6 and
    // switches to the grooming screen.
    for (int next : {4, 7, 8}) {
        startLevel(next == 7 ? 6 : 3);
        ticks(3);
        game->gui().pasTrig();
        ASSERT_TRUE(game->pause());
        ticks(10);
        ASSERT_GE(game->osvPause().currentFrame(), 2);
        // This reference and the nursing one are read again after the next startLevel, so the test
        // relies on a level start keeping these objects and resetting them in place.
        auto& pad = *game->bumpArr()[0];
        pad.gotoAndStop(2);
        pad.actBk(900, 500);
        ASSERT_TRUE(pad.fly());
        auto& nursing = *game->momKitnArr()[0];
        nursing.actBk(100, 100);
        ASSERT_TRUE(nursing.fly());

        startLevel(next);
        EXPECT_FALSE(game->pause()) << "level " << next;
        EXPECT_EQ(game->osvPause().currentFrame(), 1) << "level " << next;
        // Level 7 has its own toolbar, so the pause button must be looked up there.
        auto& bar = next == 7 ? static_cast<Gui&>(game->groming().gui()) : game->gui();
        EXPECT_LT(bar.getChild<rt::MovieClip>("btnPas")->currentFrame(), 3) << "level " << next;
        EXPECT_FALSE(pad.fly());
        EXPECT_FALSE(nursing.fly());
        // Long enough for a flight that was not cancelled to land and show itself.
        ticks(40);
        EXPECT_NE(pad.currentFrame(), 2) << "a soiled pad landed on level " << next;
        if (next != 7) {
            const auto clock = game->levelTimer();
            ticks(10);
            EXPECT_GT(game->levelTimer(), clock) << "level " << next;
        }
    }
}

TEST_F(GameTest, ChooseLevelGoesBackToSelectionPaused) {
    startLevel(2);
    ticks(3);
    game->gui().pasTrig();
    ASSERT_TRUE(game->pause());
    game->chooseLevel();
    EXPECT_TRUE(game->pause());
    EXPECT_TRUE(game->osvLoading().visible());
    EXPECT_EQ(game->osvLoading().currentFrame(), 2);
    EXPECT_EQ(game->osvPause().parent(), nullptr);
    // The level banner rests on its last frame, so this means it is not running behind the
    // selection.
    EXPECT_EQ(game->osvLvl().currentFrame(), game->osvLvl().totalFrames());
}

struct StoredLevelMax {
    nlohmann::json stored;
    int levelMax;
};
class StoredLevelMaxTest : public GameTest, public ::testing::WithParamInterface<StoredLevelMax> {
protected:
    // The value must be in the store before the base SetUp builds Main, because the game reads it
    // while starting.
    void SetUp() override {
        services->store->set("Purrwick", "levelMax", GetParam().stored);
        GameTest::SetUp();
    }
};

TEST_P(StoredLevelMaxTest, ReadsOnlyLevelsThatExist) { EXPECT_EQ(game->levelMax(), GetParam().levelMax); }

// Numbers above 21 are cut to 21; zero, negatives, text that is no number, and JSON null all fall
// back to level 1.
INSTANTIATE_TEST_SUITE_P(Values, StoredLevelMaxTest,
                         ::testing::Values(StoredLevelMax{"8", 8}, StoredLevelMax{"21", 21}, StoredLevelMax{"0", 1},
                                           StoredLevelMax{"abc", 1}, StoredLevelMax{"99", 21}, StoredLevelMax{"-5", 1},
                                           StoredLevelMax{nullptr, 1}));

TEST_F(GameTest, GroomingLevelHandsOverAndComesBackToTheNextNurseryLevel) {
    startLevel(7);
    EXPECT_EQ(game->parent(), nullptr);
    EXPECT_NE(game->groming().parent(), nullptr);
    // Five steps, each ended by the win screen and a new start of the level.
    for (int step = 0; step < 5; ++step) {
        ticks(2);
        ASSERT_TRUE(game->groming().proPlus(100));  // the running mini-game completes
        ASSERT_EQ(game->groming().numActNow(), step + 1);
        game->osvWin().gotoAndStop(1);
        // newLevel counts from 0 while level() counts from 1, so this starts whatever level the
        // game now holds. After the fifth step that ends at 8, with no levelPlus call from the
        // test.
        game->newLevel(game->level() - 1);
    }
    EXPECT_EQ(game->level(), 8);
    EXPECT_EQ(game->levelMax(), 8);
    EXPECT_EQ(game->groming().parent(), nullptr);
    EXPECT_NE(game->parent(), nullptr);
    EXPECT_EQ(game->type(), 2);
}

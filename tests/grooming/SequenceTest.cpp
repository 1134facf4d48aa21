// The grooming sequence: steps by character, progress and its bar, leaving, the toolbar.
#include "GroomFixture.h"
#include "game/grooming/MgAvoid.h"
#include "game/grooming/MgClaw.h"
#include "game/grooming/MgFoam.h"
#include "game/grooming/MgMice.h"

TEST_F(GroomTest, StartsRestingWithItsToolbarJustBelowTheScene) {
    EXPECT_EQ(groming->currentFrame(), groming->totalFrames());
    EXPECT_EQ(groming->actNow(), nullptr);
    EXPECT_DOUBLE_EQ(groming->gui().y(), 396);
    EXPECT_EQ(groming->gui().currentFrame(), 2);
}

TEST_F(GroomTest, TheFifthStepDependsOnTheCharacter) {
    for (int ch = 1; ch <= 3; ++ch) {
        startStep(4, ch);
        // Step 4 has a frame for each character, 5, 6 and 7 for characters 1, 2 and 3, and the
        // checks below let exactly one game type match each time.
        EXPECT_EQ(groming->currentFrame(), 4 + ch);
        EXPECT_EQ(ch == 1, dynamic_cast<MgMice*>(groming->actNow()) != nullptr);
        EXPECT_EQ(ch == 2, dynamic_cast<MgClaw*>(groming->actNow()) != nullptr);
        EXPECT_EQ(ch == 3, dynamic_cast<MgAvoid*>(groming->actNow()) != nullptr);
        EXPECT_EQ(Groming::hintFrameOf(4, ch), 9 + ch);
    }
    EXPECT_EQ(Groming::hintFrameOf(2, 2), 8);
}

TEST_F(GroomTest, ProgressFrom99To104CompletesAtThatCallAndTheBarStaysFull) {
    startStep(0, 1);
    auto bar = groming->gui().vis1();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(groming->proPlus(99));
    EXPECT_EQ(bar->currentFrame(), 99);  // 1 + floor(99 x 99 / 100)
    EXPECT_EQ(groming->numActNow(), 0);
    // 99 + 5 passes 100, so this very call ends the step: the counter moves on and the game is
    // dropped without waiting for a tick.
    EXPECT_TRUE(groming->proPlus(5));
    EXPECT_EQ(groming->numActNow(), 1);
    EXPECT_EQ(groming->actNow(), nullptr);
    EXPECT_EQ(bar->currentFrame(), 100);
    // Later ticks must not wipe the full bar; it keeps its frame until the next step is started
    // below.
    ticks(5);
    EXPECT_EQ(bar->currentFrame(), 100);
    // Nothing is running: more progress completes nothing.
    EXPECT_FALSE(groming->proPlus(10));
    EXPECT_EQ(groming->numActNow(), 1);
    // Starting the next step clears the progress, and 1 + floor(0) puts the bar back on frame 1.
    groming->startNew(1);
    EXPECT_EQ(bar->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(groming->pro(), 0);
}

TEST_F(GroomTest, BackToMenuEndsTheStepAndRestartsAtFoaming) {
    startStep(2, 1);
    groming->backToMenu();
    EXPECT_EQ(groming->numActNow(), 0);
    EXPECT_EQ(groming->actNow(), nullptr);
    EXPECT_EQ(groming->currentFrame(), groming->totalFrames());
    ticks(2);  // the disposed game's handlers are gone: presses reach nobody
    tap({640, 300});
    ticks(1);
    // Step 2 was left, yet the counter is back at 0, so starting again yields the foam game and
    // not the one left behind.
    groming->startNew(1);
    EXPECT_NE(dynamic_cast<MgFoam*>(groming->actNow()), nullptr);
}

TEST_F(GroomTest, APressOnTheToolbarDoesNotSqueezeTheSponge) {
    startStep(0, 1);
    auto& foam = act<MgFoam>();
    auto bar = groming->gui().vis1();
    press(centre(*bar));
    ticks(1);
    EXPECT_FALSE(foam.squeezed());
    // The first press has to be let go before the next one, so that the press on the bucket counts
    // as a new press.
    release(centre(*bar));
    press(centre(*scene("bucket")));
    ticks(1);
    EXPECT_TRUE(foam.squeezed());
    release(centre(*bar));  // a release anywhere lets go
    ticks(1);
    EXPECT_FALSE(foam.squeezed());
}

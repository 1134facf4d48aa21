// The fifth steps: catching mice, trimming claws, leading the cubs to the eggs.
#include "GroomFixture.h"
#include "game/grooming/MgAvoid.h"
#include "game/grooming/MgClaw.h"
#include "game/grooming/MgMice.h"

// Each tap adds 35 frames and each tick takes one back, so the result depends on the gap between
// taps. One tick apart, the third tap lands on 69 + 35 = 104, past the 100 that counts as caught.
// Four ticks apart, it lands on 63 + 35 = 98 and only a fourth tap gets there.
TEST_F(ClassicGroomTest, MiceTappedThreeTicksInARowAreCaughtAndSlowTapsNeedAFourth) {
    // Steps count from 0, so 4 is the fifth one. The second argument picks its game: 1 for the
    // mice, 2 for the claws, 3 for the eggs.
    startStep(4, 1);
    auto& game = act<MgMice>();
    ASSERT_EQ(game.mice().size(), 4u);
    auto fast = game.mice()[0].clip;
    // Both clips are taken before the first catch, because a caught mouse leaves mice() and index
    // 3 would no longer exist.
    auto slow = game.mice()[3].clip;
    EXPECT_DOUBLE_EQ(fast->scaleX(), 0.975);
    EXPECT_DOUBLE_EQ(slow->scaleX(), 0.9);

    tap(centre(*fast));
    ticks(1);
    EXPECT_EQ(fast->currentFrame(), 35);  // 36, then one frame of daze wears off
    tap(centre(*fast));
    ticks(1);
    EXPECT_EQ(fast->currentFrame(), 69);
    tap(centre(*fast));
    ticks(1);
    EXPECT_GE(fast->currentFrame(), 100);  // 104: caught
    EXPECT_TRUE(fast->isPlaying());
    EXPECT_EQ(game.mice().size(), 3u);
    EXPECT_DOUBLE_EQ(groming->pro(), 25.25);

    // Taps four ticks apart: 36 -> 32, 67 -> 63, 98: still running.
    const int apart[] = {32, 63, 94};
    for (int want : apart) {
        tap(centre(*slow));
        ticks(4);
        ASSERT_EQ(slow->currentFrame(), want);
    }
    tap(centre(*slow));
    ticks(1);
    EXPECT_GE(slow->currentFrame(), 100);
}

TEST_F(GroomTest, FourMiceStepTheBarBy25Point25AndTheFourthCatchCompletes) {
    startStep(4, 1);
    auto& game = act<MgMice>();
    std::vector<groom::ClipPtr> all;
    // Catching shrinks mice(), so the loop below walks this copy of the clips instead of the live
    // list.
    for (auto& m : game.mice()) all.push_back(m.clip);
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (int t = 0; t < 3; ++t) {
            tap(centre(*all[i]));
            ticks(1);
        }
        if (i == 2) {
            // Three catches give 3 * 25.25 = 75.75; the fourth takes the sum to 101, past a full
            // bar.
            EXPECT_DOUBLE_EQ(groming->pro(), 75.75);
        }
    }
    EXPECT_EQ(groming->numActNow(), 5);
    EXPECT_EQ(groming->actNow(), nullptr);
    // A caught mouse plays its caught animation to the end and stays there.
    ticks(40);
    EXPECT_EQ(all[0]->currentFrame(), all[0]->totalFrames());
    EXPECT_FALSE(all[0]->isPlaying());
}

// A heading moves 2.5 % of the shortest difference per whole unit of speed. From 0 towards 200 the
// short way is -160, and speed 3.9 counts as 3, so the step is 7.5 % of -160 = -12. The result
// stays negative and is not wrapped to 348.
TEST_F(GroomTest, MiceTurnByTheirSpeedAndWrapPast360) {
    struct Case {
        int dir, nd;
        double spd;
        int want;
    };
    const Case cases[] = {
        {0, 100, 3, 7},      // 7.5 % of the way, cut toward zero
        {0, 100, 9, 22},     // 22.5 %
        {359, 20, 9, 3},     // counter-clockwise past 360: a small positive heading
        {10, 350, 3, 8},     // the short way round, clockwise: 10 - 1.5 cut toward zero
        {0, 200, 3.9, -12},  // speed counts by its whole part
    };
    for (const auto& c : cases) EXPECT_EQ(MgMice::turn(c.dir, c.nd, c.spd), c.want) << c.dir << " -> " << c.nd;
}

TEST_F(GroomTest, MiceRunFasterNearTheFingerAndCalmDownFarFromIt) {
    startStep(4, 1);
    auto& game = act<MgMice>();
    auto& m = game.mice()[0];
    moveTo(centre(*m.clip));
    ticks(1);
    EXPECT_NEAR(m.spd, 3.3, 1e-9);
    ticks(30);
    EXPECT_GE(m.spd, 9.0);
    // The comparison is strict, so the small margin lets a speed of exactly 9.3 pass, rounding
    // included.
    EXPECT_LT(m.spd, 9.3 + 1e-9);
}

namespace {

// Files the current claw by keeping the pointer on its gauge's `hit`.
void fileClaw(GroomTest& t, MgClaw& game, const std::function<void(rt::Point)>& moveTo,
              const std::function<void(int)>& ticks) {
    (void)t;
    auto claw = game.current();
    int guard = 0;
    // The loop ends when the game moves on to another claw. The guard turns a claw that never
    // finishes into a failed expectation in the caller instead of a hang.
    while (game.current() == claw && guard++ < 200) {
        auto reg = groom::clip(*claw, "reg");
        if (!reg) break;
        // The gauge is looked up and measured again before each tick, so the pointer follows it if
        // it has moved.
        rt::Rect b = reg->getChildByName("hit")->getBounds(nullptr);
        moveTo({std::floor(b.x + b.width / 2), std::floor(b.y + b.height / 2)});
        ticks(1);
    }
}

}  // namespace

TEST_F(GroomTest, ClawsFourOnAPawThenThePawLeavesAndComesBackUntouched) {
    startStep(4, 2);
    auto& game = act<MgClaw>();
    auto paw = scene("paw");
    auto file = scene("nailFile");
    // The fixture's own helpers are wrapped so that the free function fileClaw can drive this
    // test.
    auto mv = [this](rt::Point p) { moveTo(p); };
    auto tk = [this](int n) { ticks(n); };
    auto contClow = paw->getChild<rt::DisplayObjectContainer>("contClow");
    auto claws = groom::takePieces(contClow.get());
    ASSERT_EQ(claws.size(), 4u);
    // First child of the art first, brought to the front.
    auto first = groom::clip(*contClow, "claw1");
    EXPECT_EQ(game.current(), first);
    EXPECT_EQ(contClow->getChildIndex(first.get()), 3);
    EXPECT_EQ(game.current()->currentFrame(), 2);
    bool sawFileFrame2 = false;
    for (int i = 0; i < 4; ++i) {
        auto c = game.current();
        ASSERT_NE(c, nullptr);
        auto clawNow = c;
        int guard = 0;
        // The same filing as in fileClaw, written out so that the file's frame can be watched
        // after each tick.
        while (game.current() == clawNow && guard++ < 200) {
            auto reg = groom::clip(*clawNow, "reg");
            if (!reg) break;
            moveTo(centre(*reg->getChildByName("hit")));
            ticks(1);
            if (file->currentFrame() == 2) sawFileFrame2 = true;
        }
        EXPECT_EQ(clawNow->currentFrame(), clawNow->totalFrames());
    }
    EXPECT_TRUE(sawFileFrame2);
    // The 4 * 29 cancels out, which leaves 99 / 4 = 24.75 for one finished paw.
    EXPECT_NEAR(groming->pro(), 4 * 29 * 99.0 / (4 * 29) / 4, 1e-9);
    ASSERT_EQ(game.state(), MgClaw::State::Leaving);
    // The filed paw rests for 15 ticks and starts to move on the sixteenth.
    ticks(15);
    EXPECT_DOUBLE_EQ(paw->x(), 0);
    ticks(1);
    EXPECT_LT(paw->x(), 0);
    int guard = 0;
    while (game.state() == MgClaw::State::Leaving && guard++ < 200) ticks(1);
    ASSERT_EQ(game.state(), MgClaw::State::Coming);
    // The wait stops on the very tick the state changes, so the paw is still exactly where its way
    // in begins.
    EXPECT_DOUBLE_EQ(paw->x(), MgClaw::PAW_IN);
    // The second paw is the same four clips rewound to frame 1, which is why the first claw can be
    // compared by pointer below.
    for (auto& c : claws) EXPECT_EQ(c->currentFrame(), 1);
    while (game.state() == MgClaw::State::Coming && guard++ < 400) ticks(1);
    EXPECT_DOUBLE_EQ(paw->x(), 0);
    EXPECT_EQ(game.state(), MgClaw::State::Filing);
    EXPECT_EQ(game.current(), first);
    EXPECT_EQ(game.current()->currentFrame(), 2);
    // The second paw: the bar reaches 49.5 % with the eighth claw's last stroke, then completes.
    for (int i = 0; i < 4 && groming->numActNow() == 4; ++i) fileClaw(*this, game, mv, tk);
    EXPECT_EQ(groming->numActNow(), 5);
    // Two paws make 49.5, and completing the step adds 100.
    EXPECT_NEAR(groming->pro(), 149.5, 1e-9);
}

TEST_F(GroomTest, EggsAnObstacleSendsTheWholeFamilyBackWithin50OfTheStart) {
    startStep(4, 3);
    auto& game = act<MgAvoid>();
    ASSERT_EQ(game.units().size(), 4u);
    ASSERT_EQ(game.eggSpots().size(), 10u);
    // The cursor clip may be missing or merely hidden; either passes.
    EXPECT_FALSE(scene("cur") != nullptr && scene("cur")->visible());
    const rt::Point start = game.startPoint();
    auto fox = game.units().back().mc;
    EXPECT_EQ(fox, scene("fox"));
    ticks(30);  // the opening accent has played out
    auto osv = scene("osv");
    // The accent must be back on frame 1 here, or frame 2 below would not prove that the collision
    // started it again.
    ASSERT_EQ(osv->currentFrame(), 1);

    // The first cub steps into a stone while the finger rests on the fox.
    auto cub = game.units().front().mc;
    // Only the cub is put on the stone. The fox, last in the list, touches nothing itself and
    // still has to return with the others.
    cub->setPosition(470, 210);
    moveTo(centre(*fox));
    press(centre(*fox));
    ticks(1);
    for (const auto& u : game.units()) {
        // The limit holds for each axis separately, so the family lands in a square around the
        // start, not a circle.
        EXPECT_LE(std::abs(u.mc->x() - start.x), 50) << u.mc->name();
        EXPECT_LE(std::abs(u.mc->y() - start.y), 50) << u.mc->name();
    }
    EXPECT_EQ(osv->currentFrame(), 2);
    EXPECT_TRUE(osv->isPlaying());
}

TEST_F(GroomTest, EggsTheFoxStandsUnderAStillFingerAndTheSpookClosesIn) {
    startStep(4, 3);
    auto fox = scene("fox");
    auto spook = scene("spook");
    // The finger goes to the fox's own position converted to stage coordinates, not to the centre
    // of its picture, so there is no distance left to walk.
    groom::StagePoint feet = groom::designToStage(fox->x(), fox->y());
    moveTo({double(feet.x), double(feet.y)});
    press({double(feet.x), double(feet.y)});
    ticks(1);
    const double fx = fox->x(), fy = fox->y();
    const double d0 = std::hypot(spook->x() - fox->x(), spook->y() - fox->y());
    ticks(10);
    EXPECT_EQ(fox->currentFrame(), 1);
    EXPECT_EQ(fox->x(), fx);
    EXPECT_EQ(fox->y(), fy);
    const double d1 = std::hypot(spook->x() - fox->x(), spook->y() - fox->y());
    // The fox stands still, so the whole change is the spook's: about one unit per tick over ten
    // ticks.
    EXPECT_NEAR(d0 - d1, 10, 0.5);
}

TEST_F(GroomTest, EggsReachingTheEggAddsTenAndMovesItOn) {
    startStep(4, 3);
    auto& game = act<MgAvoid>();
    auto fox = scene("fox");
    auto egg = scene("egg");
    // Put the fox next to the egg, the finger on the egg.
    fox->setPosition(egg->x() - 12, egg->y() - 4);
    rt::Point eggAt = centre(*egg);
    moveTo(eggAt);
    press(eggAt);
    // The egg moves on once reached, so the wait watches the bar, and gives up after 30 ticks.
    int guard = 0;
    while (groming->pro() < 10 && guard++ < 30) ticks(1);
    EXPECT_DOUBLE_EQ(groming->pro(), 10);
    // Reaching the egg also moves the point to which an obstacle sends the family back.
    EXPECT_EQ(game.startPoint().x, 720);
    EXPECT_EQ(game.startPoint().y, 60);
}

// The four cleaning games: foaming, rubbing, washing off and wiping dry.
#include "GroomFixture.h"
#include "game/grooming/MgFoam.h"
#include "game/grooming/MgRub.h"
#include "game/grooming/MgWashOff.h"
#include "game/grooming/MgWipe.h"
#include "runtime/Shape.h"

namespace {

// A patch starts at frame 10 and loses one frame per dab until it rests at 1, so 10 minus its
// frame is the number of dabs it took. Six finished patches would give 6 * 9 = 54.
int foamSteps(const rt::DisplayObjectContainer& patches) {
    int steps = 0;
    for (auto& p : groom::takePieces(&patches)) steps += 10 - p->currentFrame();
    return steps;
}

}  // namespace

TEST_F(GroomTest, FoamingFillsTheSpongeAtTheBucketAndCompletesOnThe47thPatchStep) {
    startStep(0, 1);
    auto& foam = act<MgFoam>();
    auto patches = cont("contFoam");
    ASSERT_EQ(patches->numChildren(), 6);
    for (auto& p : groom::takePieces(patches.get())) EXPECT_EQ(p->currentFrame(), 10);

    rt::Point bucket = centre(*scene("bucket"));
    press(bucket);
    // The press is only queued until a tick runs. That same tick already adds the first foam, so
    // up to 30 the foam equals the ticks spent at the bucket.
    ticks(1);
    EXPECT_TRUE(foam.squeezed());
    EXPECT_EQ(foam.spngFoam(), 1);
    ticks(29);
    EXPECT_EQ(foam.spngFoam(), 30);
    ticks(1);
    EXPECT_EQ(foam.spngFoam(), 29);  // never above 30 at a tick's end
    ticks(1);
    EXPECT_EQ(foam.spngFoam(), 30);

    // Dab patch after patch, refilling when the sponge runs dry; count the patch steps.
    int guard = 0;
    // Only moves forward, since a patch at frame 1 is finished. The skip below can do without an
    // end check: the game ends after 47 of 54 steps, so some patch is still above frame 1 whenever
    // the loop body runs.
    std::size_t next = 0;
    auto list = groom::takePieces(patches.get());
    while (groming->numActNow() == 0 && guard++ < 1000) {
        if (foam.spngFoam() == 0) {
            moveTo(bucket);
            ticks(31);
            continue;
        }
        while (list[next]->currentFrame() == 1) ++next;
        moveTo(centre(*list[next]));
        ticks(1);
    }
    EXPECT_EQ(groming->numActNow(), 1);
    EXPECT_EQ(foamSteps(*patches), 47);
    EXPECT_GE(groming->pro(), 100);
    // Together with the check above, this pins the end to the first step that reaches 100: 47 *
    // 115 / 54 is about 100.09, while 46 steps give about 97.96.
    EXPECT_LT(groming->pro() - 115.0 / 54, 100);
}

TEST_F(GroomTest, FoamingSpendsOneFoamPerTickOverTheFurAndReleasesAnywhere) {
    startStep(0, 2);
    auto& foam = act<MgFoam>();
    press(centre(*scene("bucket")));
    ticks(10);
    ASSERT_EQ(foam.spngFoam(), 10);
    // Moved without a release, so the sponge stays squeezed on the way from bucket to fur; four
    // ticks there take the foam from 10 to 6.
    moveTo(centre(*scene("char")));
    ticks(4);
    EXPECT_EQ(foam.spngFoam(), 6);
    EXPECT_EQ(scene("sponge")->currentFrame(), 2);
    release({5, 5});
    ticks(1);
    EXPECT_FALSE(foam.squeezed());
    EXPECT_EQ(foam.spngFoam(), 6);
    EXPECT_EQ(scene("sponge")->currentFrame(), 1);
    EXPECT_EQ(scene("char")->currentFrame(), 2);
}

TEST_F(GroomTest, RubbingStepsWhileTheHitStaysUnderTheFinger) {
    // Four spots whose `hit` never moves: the one under the finger runs through all its frames in one tick.
    groming->gotoAndStop(2);
    auto spots = cont("contRub");
    spots->removeChildren();
    auto t = std::make_shared<rt::Timeline>(10);
    t->place(
        "hit",
        [] {
            auto s = std::make_shared<rt::Shape>();
            s->graphics().beginFill(0xFFFFFF);
            s->graphics().drawRect(-10, -10, 20, 20);
            return std::static_pointer_cast<rt::DisplayObject>(s);
        },
        1, 10);
    std::vector<std::shared_ptr<rt::MovieClip>> still;
    for (int i = 0; i < 4; ++i) {
        still.push_back(std::make_shared<rt::MovieClip>(t));
        // A playing clip would change frames by itself; stopped, its frame shows nothing but the
        // rubbing steps.
        still.back()->stop();
        still.back()->setPosition(100 + i * 100, 100);
        spots->addChild(still.back());
    }
    // Started only after the swap, so that the game works on these four spots and not on the art's
    // own.
    startStep(1, 1);
    moveTo(centre(*still[1]->getChildByName("hit")));
    ticks(1);
    EXPECT_EQ(still[1]->currentFrame(), 10);
    EXPECT_EQ(still[0]->currentFrame(), 1);
    // Four spots of nine steps make 36, each worth 105 / 36. One spot run from frame 1 to 10 gives
    // 9 * 105 / 36 = 26.25.
    EXPECT_NEAR(groming->pro(), 9 * 105.0 / 36, 1e-9);
}

TEST_F(GroomTest, RubbingByFollowingTheArtsHitCompletesAndLeavesTheFoamFull) {
    startStep(1, 3);
    for (auto& f : groom::takePieces(cont("contFoam").get())) EXPECT_EQ(f->currentFrame(), 1);
    auto spots = groom::takePieces(cont("contRub").get());
    ASSERT_EQ(spots.size(), 4u);
    // Resting still on a moving hit advances only a frame or two.
    moveTo(centre(*spots[0]->getChildByName("hit")));
    ticks(3);
    EXPECT_LE(spots[0]->currentFrame(), 3);
    int guard = 0;
    for (auto& s : spots) {
        // The hit moves with the frame, so the finger is aimed afresh before each tick. The step
        // number is checked too, because at 105 / 36 a step the 35th already passes 100 and the
        // last spot may stay unfinished.
        while (s->currentFrame() < 10 && groming->numActNow() == 1 && guard++ < 200) {
            moveTo(centre(*s->getChildByName("hit")));
            ticks(1);
        }
    }
    EXPECT_EQ(groming->numActNow(), 2);
}

TEST_F(GroomTest, WashingOffTipsFrameByFrameThenPoursAndRightsItself) {
    startStep(2, 1);
    auto pot = scene("pot");
    const double x0 = pot->x();
    press({640, 700});
    for (int n = 1; n <= 20; ++n) {
        ticks(1);
        ASSERT_EQ(pot->currentFrame(), n) << "tick " << n;
    }
    // The pot slides on each of the 20 ticks, including the first, which still shows frame 1.
    EXPECT_DOUBLE_EQ(pot->x(), x0 + 20 * MgWashOff::SPEED);
    // At frame 20 the pour no longer depends on the finger. The next test lets go at frame 12 and
    // sees the pot tip back, so the point of no return lies between the two.
    release({640, 700});
    // Pouring runs on by itself for thirty ticks, sliding on.
    ticks(30);
    EXPECT_EQ(pot->currentFrame(), 50);
    const double xPour = pot->x();
    EXPECT_DOUBLE_EQ(xPour, x0 + 50 * MgWashOff::SPEED);
    // Then it plays out its frames without moving and comes back to frame 1.
    ticks(pot->totalFrames() - 50);
    EXPECT_EQ(pot->currentFrame(), pot->totalFrames());
    EXPECT_DOUBLE_EQ(pot->x(), xPour);
    ticks(1);
    EXPECT_EQ(pot->currentFrame(), 1);
    ticks(3);
    EXPECT_EQ(pot->currentFrame(), 1);  // needs a new tipping
}

TEST_F(GroomTest, WashingOffTipsBackWhenReleasedAndBouncesBetweenItsBounds) {
    startStep(2, 1);
    auto pot = scene("pot");
    press({100, 100});
    ticks(12);
    ASSERT_EQ(pot->currentFrame(), 12);
    release({100, 100});
    for (int f = 11; f >= 1; --f) {
        ticks(1);
        EXPECT_EQ(pot->currentFrame(), f);
    }
    ticks(200);
    // The pot moves in whole steps of SPEED, so one step past either bound is accepted.
    EXPECT_GE(pot->x(), MgWashOff::LEFT - MgWashOff::SPEED);
    EXPECT_LE(pot->x(), MgWashOff::RIGHT + MgWashOff::SPEED);
}

TEST_F(GroomTest, WashingOffCleansThePatchesUnderTheStream) {
    startStep(2, 2);
    auto patches = groom::takePieces(cont("contFoam").get());
    int guard = 0;
    while (groming->numActNow() == 2 && guard++ < 6000) {
        // Pressed again before each tick, since a pot that has poured and righted itself waits for
        // a new tipping.
        press({10, 10});
        ticks(1);
    }
    EXPECT_EQ(groming->numActNow(), 3);
    int clean = 0;
    for (auto& p : patches) clean += p->currentFrame() - 1;
    EXPECT_GE(clean, 53);  // 101 of 101 + 1: all but the last step
}

TEST_F(GroomTest, WipingAdvancesAPatchAtMostOneFramePerTick) {
    startStep(3, 1);
    auto patches = groom::takePieces(cont("contWet").get());
    moveTo(centre(*patches[0]));
    for (int n = 1; n <= 9; ++n) {
        ticks(1);
        EXPECT_EQ(patches[0]->currentFrame(), 1 + n);
    }
    // Nine ticks have brought the patch to frame 10; three more under the finger must not carry it
    // past that.
    ticks(3);
    EXPECT_EQ(patches[0]->currentFrame(), 10);
    int guard = 0;
    for (auto& p : patches) {
        moveTo(centre(*p));
        while (p->currentFrame() < 10 && groming->numActNow() == 3 && guard++ < 100) ticks(1);
    }
    EXPECT_EQ(groming->numActNow(), 4);
}

// The spot to rub takes a finger near it (a square a finger wide around the small mark), not only
// on it; the classic game asks for the mark itself.
struct RubReach {
    bool classic;
    double dx, dy;  // stage pixels from the mark's centre
    bool steps;
};

class RubReachTest : public GroomTest, public ::testing::WithParamInterface<RubReach> {
protected:
    static platform::BuildSettings rules() {
        platform::BuildSettings s;
        s.classic = GetParam().classic;
        return s;
    }
    // Set up as members, so the rules are in force before SetUp builds the game. The scope is
    // declared after the services and therefore ends before them.
    std::unique_ptr<platform::Services> services = platform::makeFakeServices(rules());
    platform::ScopedServices scope{*services};
};

TEST_P(RubReachTest, AFingerNearTheMarkRubs) {
    const RubReach c = GetParam();
    startStep(1, 1);
    auto spots = groom::takePieces(cont("contRub").get());
    ASSERT_FALSE(spots.empty());
    auto spot = spots[0];
    const rt::Rect mark = spot->getChildByName("hit")->getBounds(nullptr);
    ASSERT_LT(mark.width, 88) << "the mark itself is smaller than a finger";
    const rt::Point at = centre(*spot->getChildByName("hit"));
    moveTo({at.x + c.dx, at.y + c.dy});
    // One tick only: once the spot steps, its mark may move and the offset would no longer be
    // measured from the right centre.
    ticks(1);
    EXPECT_EQ(spot->currentFrame() > 1, c.steps) << "frame " << spot->currentFrame();
}

// The reach is a square 88 wide, so 44 to each side: 42 rubs and 50 does not. The diagonal case
// lies about 59 from the centre and still rubs, which a circle of radius 44 would refuse. Under
// the classic rules 42 already misses the mark.
INSTANTIATE_TEST_SUITE_P(Rules, RubReachTest,
                         ::testing::Values(RubReach{false, 0, 0, true}, RubReach{false, 42, 0, true},
                                           RubReach{false, 0, -42, true}, RubReach{false, -42, 42, true},
                                           RubReach{false, 50, 0, false}, RubReach{false, 0, 50, false},
                                           RubReach{true, 0, 0, true}, RubReach{true, 42, 0, false},
                                           RubReach{true, 0, -42, false}));

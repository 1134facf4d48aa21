// The chase games' kinder rules for small children, and the classic rules they replace.
#include <algorithm>

#include "GroomFixture.h"
#include "game/grooming/MgAvoid.h"
#include "game/grooming/MgMice.h"

template <bool Classic>
class ChaseRulesTest : public RulesGroomTest<Classic> {
protected:
    using Base = RulesGroomTest<Classic>;
    void tapAt(rt::Point p) {
        this->moveTo(p);
        this->tap(p);
    }
    void hold(rt::Point p) {
        this->moveTo(p);
        this->press(p);
    }
    // Taps once a second, `beside` stage pixels to the right of the mouse's box, as a child
    // lagging behind a running mouse would; answers the taps it took to catch it (0: never).
    int tapsToCatch(MgMice& game, groom::ClipPtr mouse, double beside, int maxTaps) {
        for (int n = 1; n <= maxTaps; ++n) {
            rt::Rect b = mouse->getBounds(nullptr);
            tapAt({std::floor(b.x + b.width + beside), std::floor(b.y + b.height / 2)});
            this->ticks(1);
            if (std::none_of(game.mice().begin(), game.mice().end(), [&](auto& m) { return m.clip == mouse; }))
                return n;
            this->ticks(29);
        }
        return 0;
    }
    // The fox set 70 units left of the egg, the finger held on the egg; answers the progress
    // made within the given ticks.
    double eggsWithFingerOnEgg(int maxTicks) {
        auto fox = this->scene("fox");
        auto egg = this->scene("egg");
        auto spook = this->scene("spook");
        fox->setPosition(egg->x() - 70, egg->y() + 10);
        hold(Base::centre(*egg));
        for (int i = 0; i < maxTicks && this->groming->pro() < 10; ++i) {
            spook->setPosition(400, 400);  // the chaser stays out of the way
            this->ticks(1);
        }
        return this->groming->pro();
    }
};
using KinderChaseTest = ChaseRulesTest<false>;
using ClassicChaseTest = ChaseRulesTest<true>;

TEST_F(KinderChaseTest, OneTapASecondBesideARunningMouseCatchesIt) {
    startStep(4, 1);
    auto& game = act<MgMice>();
    EXPECT_EQ(tapsToCatch(game, game.mice()[0].clip, 40, 6), 3);
}

TEST_F(ClassicChaseTest, ClassicMiceShrugOffOneTapASecond) {
    startStep(4, 1);
    auto& game = act<MgMice>();
    auto mouse = game.mice()[0].clip;
    EXPECT_EQ(tapsToCatch(game, mouse, 0, 10), 0);
    // A tap beside the box does not even stun it.
    rt::Rect b = mouse->getBounds(nullptr);
    const int before = mouse->currentFrame();
    tapAt({std::floor(b.x + b.width + 40), std::floor(b.y + b.height / 2)});
    ticks(1);
    EXPECT_LE(mouse->currentFrame(), before);
}

TEST_F(KinderChaseTest, ATouchFurtherThan45PixelsMissesTheMouse) {
    startStep(4, 1);
    auto& game = act<MgMice>();
    auto mouse = game.mice()[0].clip;
    rt::Rect b = mouse->getBounds(nullptr);
    tapAt({std::floor(b.x + b.width + 60), std::floor(b.y + b.height / 2)});
    runtime.tick();
    EXPECT_EQ(mouse->currentFrame(), 1);
}

TEST_F(KinderChaseTest, TheEggCountsWhenTheFoxReachesTheFingerOnIt) {
    startStep(4, 3);
    EXPECT_DOUBLE_EQ(eggsWithFingerOnEgg(150), 10);
}

TEST_F(ClassicChaseTest, ClassicFoxStandsBesideTheFingerOnTheEgg) {
    startStep(4, 3);
    EXPECT_DOUBLE_EQ(eggsWithFingerOnEgg(150), 0);
}

TEST_F(KinderChaseTest, TheFamilyStaysInsideTheStage) {
    startStep(4, 3);
    auto& game = act<MgAvoid>();
    // The finger drags to every corner; the chaser is kept away.
    auto spook = scene("spook");
    const rt::Point corners[] = {{2, 2}, {1278, 2}, {1278, 766}, {2, 766}};
    for (auto c : corners) {
        hold(c);
        for (int i = 0; i < 120; ++i) {
            spook->setPosition(400, 250);
            ticks(1);
        }
        release(c);
        ticks(1);
        for (const auto& u : game.units()) {
            rt::Rect b = u.mc->getBounds(nullptr);
            EXPECT_GE(b.x, 0) << u.mc->name();
            EXPECT_GE(b.y, 0) << u.mc->name();
            EXPECT_LE(b.x + b.width, 1280) << u.mc->name();
            EXPECT_LE(b.y + b.height, 396 * 1.6 + 8) << u.mc->name();  // above the toolbar
        }
    }
}

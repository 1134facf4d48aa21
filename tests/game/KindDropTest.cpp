// Drops a small child makes: a flick counts where the finger left, and carrying a filled bowl
// points only at drops that are right. The classic game keeps the first design's behaviour.
#include "GameFixture.h"

namespace {

class KindDropTest : public GameTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        services->settings.classic = GetParam();
        GameTest::SetUp();
        startLevel(5);
        parkPets();
        ticks(1);
    }
    Item& bowl() const { return *game->itemArr()[0]; }
    void ask(int icon) const {
        game->obl().setVisible(true);
        game->obl().getChild<rt::MovieClip>("ic")->gotoAndStop(icon);
    }
    void press(rt::Point at) {
        runtime.queuePointerMove(at.x, at.y);
        runtime.queuePointerDown(at.x, at.y);
        runtime.tick();
    }
    [[nodiscard]] bool lit(std::size_t i) const { return game->hlArr()[i]->visible(); }
};

TEST_P(KindDropTest, AFlickReleasedOnTheMotherServesHer) {
    const bool classic = GetParam();
    bowl().gotoAndStop(2);
    ask(2);
    press(centre(bowl()));
    // The finger moves onto the mother and leaves the glass within one tick.
    const rt::Point mother = design(235, 95);
    runtime.queuePointerMove(mother.x, mother.y);
    runtime.queuePointerUp(mother.x, mother.y);
    runtime.tick();
    EXPECT_FALSE(game->cursor().visible());
    if (classic) {
        EXPECT_EQ(bowl().currentFrame(), 2) << "the drop counts one tick earlier, on the bowl's home";
        EXPECT_TRUE(game->obl().visible());
    } else {
        EXPECT_EQ(bowl().currentFrame(), 1) << "the water was served";
        EXPECT_FALSE(game->obl().visible());
        EXPECT_EQ(game->mom().currentFrame(), game->momFrameEating());
    }
}

TEST_P(KindDropTest, AFilledBowlNeverLightsTheBin) {
    const bool classic = GetParam();
    struct Case {
        int filled;  // 2 water, 3 food
        bool asked;
    };
    for (const Case c : {Case{2, true}, Case{2, false}, Case{3, true}, Case{3, false}}) {
        SCOPED_TRACE(testing::Message() << "bowl frame " << c.filled << (c.asked ? ", asked for" : ", not asked"));
        bowl().gotoAndStop(c.filled);
        if (c.asked)
            ask(c.filled);
        else
            game->obl().setVisible(false);
        const rt::Point home = centre(bowl());
        press(home);
        ASSERT_TRUE(game->cursor().visible()) << "the bowl is carried";
        EXPECT_EQ(lit(1), classic) << "the bin";
        EXPECT_EQ(lit(0), c.asked) << "the mother, when she asks for it";
        // Back home: nothing served, nothing lost.
        runtime.queuePointerUp(home.x, home.y);
        ticks(40);
        ASSERT_FALSE(game->cursor().visible());
        for (std::size_t i = 0; i < game->hlArr().size(); ++i) EXPECT_FALSE(lit(i)) << "highlight " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, KindDropTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Classic" : "Kind"; });

}  // namespace

namespace {

// A small thing to carry is taken by a press beside it, within a finger's square around it (the
// classic game asks for its drawn shape).
TEST_P(KindDropTest, APressBesideASmallBowlTakesIt) {
    const bool classic = GetParam();
    const rt::Rect b = bowl().getBounds(nullptr);
    ASSERT_LT(b.height, 88) << "the bowl is smaller than a finger";
    const rt::Point c = centre(bowl());
    const rt::Point beside{c.x, c.y + 43};
    ASSERT_FALSE(bowl().hitTestPoint(beside.x, beside.y, true)) << "beside it, not on it";
    press(beside);
    EXPECT_EQ(!bowl().visible(), !classic) << "taken up into the finger";
    runtime.queuePointerUp(beside.x, beside.y);
    ticks(40);
    EXPECT_TRUE(bowl().visible());
    press({c.x, c.y + 60});
    EXPECT_TRUE(bowl().visible()) << "a press further away takes nothing";
}

}  // namespace

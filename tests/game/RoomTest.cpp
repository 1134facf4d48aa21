// The room loop: the mother's quests, pets' hunger, depth order, tool sets, puddles.
#include "GameFixture.h"

namespace {
// The icon keeps a frame while the bubble is hidden, so the result means something only when obl
// is visible.
int iconOf(Game& g) { return g.obl().getChild<rt::MovieClip>("ic")->currentFrame(); }
}  // namespace

TEST_F(GameTest, OverdueQuestCostsFirstAfter271TicksThenEvery121) {
    startLevel(3);
    int shown = -1;
    // Steps singly to catch the very tick on which the wish appears, because the penalties are
    // counted from there.
    for (int t = 1; t <= 400 && shown < 0; ++t) {
        caredTicks(1);
        if (game->obl().visible()) shown = t;
    }
    ASSERT_GT(shown, 0);
    // Level 3 has water but no food item, so its wish can only be for water.
    EXPECT_EQ(iconOf(*game), 2);
    std::vector<int> penalties;
    // Ends at 513, exactly the tick on which the third penalty is due.
    for (int t = 1; t <= 271 + 121 * 2; ++t) {
        const auto before = game->levelTimer();
        caredTicks(1);
        // A plain tick moves the clock by 1 and a penalty by 150 more. Two penalties in one tick
        // would give 301 and not be listed.
        if (game->levelTimer() - before == 151) penalties.push_back(t);
    }
    EXPECT_EQ(penalties, (std::vector<int>{271, 392, 513}));
}

TEST_F(GameTest, QuestsOfToolSet5AreWaterOrFood) {
    startLevel(5);
    int water = 0, food = 0;
    // Stops at 40 wishes; the tick limit only keeps the loop finite should wishes fail to come.
    for (int t = 0; t < 20000 && water + food < 40; ++t) {
        caredTicks(1);
        if (game->obl().visible()) {
            (iconOf(*game) == 2 ? water : food) += 1;
            game->obl().setVisible(false);  // as if served
        }
        // A finished level leaves the game paused and no more wishes would come, so the level is
        // started over and the counts go on.
        if (game->pause()) startLevel(5);
    }
    EXPECT_GT(water, 5);
    EXPECT_GT(food, 5);
}

TEST_F(GameTest, NoQuestsWithoutBowls) {
    for (int level : {1, 2}) {
        startLevel(level);
        // Stays below the 781 ticks after which level 1 is won, so the level is still running
        // throughout.
        caredTicks(700);
        EXPECT_FALSE(game->obl().visible()) << level;
    }
}

TEST_F(GameTest, StarvingPetCostsOnIts121stTickAtMilkZero) {
    startLevel(1);
    parkPets();
    auto& k = *game->kitnArr()[0];
    k.setPosition(360, 260);
    k.setMilk(9);  // reaches 0 on the next crawling tick
    const auto start = game->levelTimer();
    int first = -1;
    for (int t = 1; t <= 130 && first < 0; ++t) {
        // Feeds the other pets before each tick, so that a jump of the clock can only come from
        // the first one.
        for (std::size_t i = 1; i < game->kitnArr().size(); ++i) game->kitnArr()[i]->setMilk(10000);
        ticks(1);
        // Without a penalty the clock has moved by exactly t after t ticks; anything more is the
        // cost.
        if (game->levelTimer() - start > t) first = t;
    }
    EXPECT_EQ(first, 121);
    ticks(50);
    // The count began again from zero at the penalty, so 50 further ticks read 50 and not 171.
    EXPECT_EQ(k.errTime(), 50);
    // Milk left after a tick resets the count.
    k.setMilk(1000);
    ticks(1);
    EXPECT_EQ(k.errTime(), 0);
}

TEST_F(GameTest, ToolSetsShowTheirItemsAndBowlsStartEmpty) {
    startLevel(5);
    // The item objects are kept from level to level; a start changes only their state, so this
    // reference stays good.
    auto& items = game->itemArr();
    // Leaves water in the bowl, which the start of level 3 has to empty again.
    items[0]->gotoAndStop(2);
    startLevel(1);
    for (auto& it : items) EXPECT_FALSE(it->visible());
    startLevel(3);
    EXPECT_EQ(items[0]->currentFrame(), 1);
    EXPECT_TRUE(items[0]->visible());
    EXPECT_TRUE(items[1]->visible());
    EXPECT_TRUE(items[2]->visible());
    EXPECT_FALSE(items[3]->visible());
    startLevel(16);
    EXPECT_EQ(items[2]->x(), 440);
    EXPECT_EQ(items[2]->y(), 90);
    EXPECT_EQ(items[3]->getChild<rt::MovieClip>("food")->currentFrame(), 3);
    // Frame 3 is a place without a pad, so laying pads is left to the player.
    for (auto& b : game->bumpArr()) EXPECT_EQ(b->currentFrame(), 3);
}

TEST_F(GameTest, PetsOfToolSet1MakeNoPuddlesAndShowNoPuddleBar) {
    startLevel(1);
    for (auto& k : game->kitnArr()) {
        EXPECT_FALSE(k->anim().getChildByName("proP")->visible());
        k->setPiss(9999);
    }
    // The need stays at exactly 9999: on this level it neither grows nor spills.
    ticks(200);
    for (auto& k : game->kitnArr()) EXPECT_EQ(k->piss(), 9999);
    EXPECT_EQ(game->pissLayer(false).numChildren(), 0);
}

TEST_F(GameTest, PuddleOnACleanPadIsFreeTheSecondCosts) {
    startLevel(2);
    auto& pad = *game->bumpArr()[4];
    // Frame 1 is a clean pad, and frame 2 a soiled one that no longer absorbs anything.
    pad.gotoAndStop(1);
    const auto before = game->levelTimer();
    // No tick runs between the three puddles, so the clock differences are pure penalties: 0, then
    // 150, then 300 in total.
    game->addPiss(static_cast<int>(pad.x()) + 8, static_cast<int>(pad.y()) - 15);
    EXPECT_EQ(pad.currentFrame(), 2);
    EXPECT_EQ(game->levelTimer(), before);
    EXPECT_EQ(game->pissLayer(true).numChildren(), 1);
    game->addPiss(static_cast<int>(pad.x()) + 8, static_cast<int>(pad.y()) - 15);
    EXPECT_EQ(game->levelTimer(), before + 150);
    // The second puddle costs time but still lies on the pad, so it goes to the same layer as the
    // first.
    EXPECT_EQ(game->pissLayer(true).numChildren(), 2);
    // Off every pad: the background layer and a penalty.
    game->addPiss(700, 150);
    EXPECT_EQ(game->levelTimer(), before + 300);
    EXPECT_EQ(game->pissLayer(false).numChildren(), 1);
    // Puddles and marks leave once played.
    caredTicks(120);
    EXPECT_EQ(game->pissLayer(true).numChildren() + game->pissLayer(false).numChildren(), 0);
    EXPECT_EQ(game->errLayer().numChildren(), 0);
}

TEST_F(GameTest, ErrorSoundIsGatedButEveryPenaltyCounts) {
    startLevel(2);
    sink.clear();
    const auto before = game->levelTimer();
    // All four calls fall within one tick, so the sound gate cannot reopen between them. Time and
    // marks are not gated: 4 times 150 makes 600, with four marks.
    for (int i = 0; i < 4; ++i) game->errorShow(100, 100);
    EXPECT_EQ(game->levelTimer(), before + 600);
    const auto s = sounds();
    EXPECT_EQ(std::count(s.begin(), s.end(), 6), 1);
    EXPECT_EQ(game->errLayer().numChildren(), 4);
}

TEST_F(GameTest, DepthFollowsHeightOnTheFloor) {
    startLevel(13);
    caredTicks(40);  // one bubble pass a tick settles the order
    auto& pets = game->kitnArr();
    for (auto& a : pets)
        for (auto& b : pets)
            if (a->y() > b->y() + 1) {
                // A larger y is nearer to the viewer and must be drawn later. Pairs within one
                // unit of each other are left out, as their order is not fixed here.
                EXPECT_GT(game->getChildIndex(a.get()), game->getChildIndex(b.get()));
            }
}

TEST_F(GameTest, UpdateListHoldsTheRoomAndThisLevelsPets) {
    startLevel(2);
    // hint, 9 pads, 3 nursing places, 4 items, cursor, and the pets
    EXPECT_EQ(game->updList().size(), 18u + game->kitnArr().size());
    // Weak pointers, because shared ones would themselves keep the old pets alive.
    std::vector<std::weak_ptr<Kitn>> old;
    for (auto& k : game->kitnArr()) old.emplace_back(k);
    startLevel(3);
    for (auto& w : old) EXPECT_TRUE(w.expired());
    // Still 18 besides the pets: the room's own objects are not entered a second time by a new
    // start.
    EXPECT_EQ(game->updList().size(), 18u + game->kitnArr().size());
}

TEST_F(GameTest, HighlightFadesInOverFourTicks) {
    startLevel(2);
    game->highLightAct(4);
    auto& floor = *game->hlArr()[2];
    ASSERT_TRUE(floor.visible());
    ticks(3);
    EXPECT_LT(floor.alpha(), 1);
    ticks(1);
    // The fade has to end on exactly 1, not merely close to it.
    EXPECT_EQ(floor.alpha(), 1);
}

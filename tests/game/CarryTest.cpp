// Carrying and placing: every drop rule, what one press takes, pets to and from the mother.
#include <functional>

#include "GameFixture.h"

namespace {

// Gives the rows readable names for the things in the room, so the fixed positions in itemArr and
// bumpArr are written down in one place. It only borrows the game; Row keeps it on the stack for
// one drag.
struct Room {
    Game& g;
    Item& bowl() const { return *g.itemArr()[0]; }
    Item& pads() const { return *g.itemArr()[1]; }
    Item& water() const { return *g.itemArr()[2]; }
    Item& food() const { return *g.itemArr()[3]; }
    Bump& spot(int i) const { return *g.bumpArr()[static_cast<std::size_t>(i)]; }
    // Icon numbers follow the bowl's frames, 2 for water and 3 for food. The rows expect a bowl to
    // be served when both agree and refused when they differ.
    void ask(int icon) const {
        g.obl().setVisible(true);
        g.obl().getChild<rt::MovieClip>("ic")->gotoAndStop(icon);
    }
};

// Drop targets in stage coordinates.
rt::Point feeding() { return {235 * 1.6, 95 * 1.6}; }
// The factor repeats GameTest::SCL, which is protected and out of reach for these free functions:
// 560 * 1.6 = 896 and 110 * 1.6 = 176 on the stage.
rt::Point bin() { return {560 * 1.6, 110 * 1.6}; }
rt::Point wall() { return {760 * 1.6, 40 * 1.6}; }

// One drag and what must hold after it. setup may be empty, but take, to and check are called
// without a test, so a row has to fill them.
struct DropRow {
    const char* name;
    std::function<void(Room&)> setup;
    std::function<rt::DisplayObject&(Room&)> take;
    std::function<rt::Point(Room&)> to;
    // Index into the names in GameTest::sounds(): 14 is Sfx_wtrPour, 19 is Sfx_bumpLay. Row looks
    // for it among everything played, so further sounds do not fail a row.
    int sound;  // -1: none expected
    bool penalty;
    std::function<void(Room&, GameTest&)> check;
};

// GoogleTest finds this by argument-dependent lookup and prints a row by its name instead of its
// bytes, so it has to stay in DropRow's namespace.
void PrintTo(const DropRow& r, std::ostream* os) { *os << r.name; }

}  // namespace

class DropRuleTest : public GameTest, public ::testing::WithParamInterface<DropRow> {};

TEST_P(DropRuleTest, Row) {
    const auto& row = GetParam();
    startLevel(5);
    // A pet lying over an item would be taken in its place, so the pets leave before anything is
    // pressed.
    parkPets();
    ticks(1);
    Room room{*game};
    // Runs before the centres are read, so the press is aimed at the object in its prepared state.
    if (row.setup) row.setup(room);
    auto& obj = row.take(room);
    const rt::Point from = centre(obj);
    const rt::Point to = row.to(room);
    const auto timer = game->levelTimer();
    sink.clear();
    drag(from, to);
    if (row.sound >= 0) {
        EXPECT_TRUE(played(row.sound)) << row.name;
    }
    // The drag itself lasts three ticks, well under 10, while an error costs 150, so the threshold
    // separates the two clearly.
    EXPECT_EQ(game->levelTimer() - timer > 10, row.penalty) << row.name;
    EXPECT_FALSE(game->cursor().visible());
    EXPECT_EQ(game->cursor().currentFrame(), 8);
    row.check(room, *this);
}

namespace {

// For drops that the target accepts: the item is back at its home in normal size by the end of the
// release tick, with no flight to wait for.
void homeAtOnce(Item& it, GameTest&, double x, double y) {
    EXPECT_TRUE(it.visible());
    EXPECT_EQ(it.x(), x);
    EXPECT_EQ(it.y(), y);
    EXPECT_EQ(it.scaleX(), 1);
}

// Flies back from the drop point, enlarged, then lands at home.
auto fliesHome(Item& (Room::*which)() const, double hx, double hy) {
    // Captures by value because the lambda lives on in ROWS after fliesHome has returned. The
    // accessor is resolved to an item only when the check runs.
    return [which, hx, hy](Room& r, GameTest&) {
        Item& it = (r.*which)();
        EXPECT_TRUE(it.visible());
        EXPECT_TRUE(it.fly());
        EXPECT_GT(it.scaleX(), 1);
        // Ticks through Main because ticks() is protected in the fixture. The limit of 30 lets an
        // endless flight fail on the next line instead of hanging the test.
        for (int i = 0; i < 30 && it.fly(); ++i) Main::INS->stage()->runtime().tick();
        EXPECT_FALSE(it.fly());
        EXPECT_EQ(it.x(), hx);
        EXPECT_EQ(it.y(), hy);
    };
}

// The take lambdas spell out their return type; without it, deduction would drop the reference and
// ask for a copy. Frames used below: bowl 1 empty, 2 water, 3 food; pad spot 1 laid, 2 soiled, 3
// empty, 4 while its soiled pad flies back.
const DropRow ROWS[] = {
    {"empty bowl on water", nullptr, [](Room& r) -> rt::DisplayObject& { return r.bowl(); },
     [](Room& r) { return GameTest::centre(r.water()); }, 14, false,
     [](Room& r, GameTest& t) {
         EXPECT_EQ(r.bowl().currentFrame(), 2);
         homeAtOnce(r.bowl(), t, 305, 100);
     }},
    {"empty bowl on food", nullptr, [](Room& r) -> rt::DisplayObject& { return r.bowl(); },
     [](Room& r) { return GameTest::centre(r.food()); }, 10, false,
     [](Room& r, GameTest&) { EXPECT_EQ(r.bowl().currentFrame(), 3); }},
    {"empty bowl elsewhere", nullptr, [](Room& r) -> rt::DisplayObject& { return r.bowl(); },
     [](Room&) { return wall(); }, 5, false, fliesHome(&Room::bowl, 305, 100)},
    {"water bowl served", [](Room& r) { r.bowl().gotoAndStop(2), r.ask(2); },
     [](Room& r) -> rt::DisplayObject& { return r.bowl(); }, [](Room&) { return feeding(); }, 8, false,
     [](Room& r, GameTest&) {
         EXPECT_FALSE(r.g.obl().visible());
         EXPECT_EQ(r.bowl().currentFrame(), 1);
         EXPECT_EQ(r.g.mom().currentFrame(), r.g.momFrameEating());
         EXPECT_EQ(r.g.momTimer(), 1);  // reset by the drop, counted once by the tick after it
         auto posa = r.g.mom().getChild<rt::MovieClip>("posa");
         // chash shows the frame the bowl carried when it was dropped, so 2 here and 3 in the food
         // row.
         EXPECT_EQ(posa->getChild<rt::MovieClip>("chash")->currentFrame(), 2);
     }},
    {"water bowl while food is asked", [](Room& r) { r.bowl().gotoAndStop(2), r.ask(3); },
     [](Room& r) -> rt::DisplayObject& { return r.bowl(); }, [](Room&) { return feeding(); }, 5, false,
     [](Room& r, GameTest&) {
         EXPECT_TRUE(r.g.obl().visible());
         // A refused bowl keeps its water and the request stays open, so the player can still
         // fetch the right thing.
         EXPECT_EQ(r.bowl().currentFrame(), 2);
     }},
    {"water bowl in the bin", [](Room& r) { r.bowl().gotoAndStop(2); },
     [](Room& r) -> rt::DisplayObject& { return r.bowl(); }, [](Room&) { return bin(); }, 6, true,
     [](Room& r, GameTest& t) {
         EXPECT_EQ(r.bowl().currentFrame(), 1);
         homeAtOnce(r.bowl(), t, 305, 100);
         // ASSERT leaves the check when the count is wrong, so getChildAt(0) is not reached with
         // an empty layer. The mark's 568, 90 is 8 to the right of and 20 above the unscaled drop
         // point 560, 110.
         ASSERT_EQ(r.g.errLayer().numChildren(), 1);
         EXPECT_EQ(r.g.errLayer().getChildAt(0)->x(), 568);
         EXPECT_EQ(r.g.errLayer().getChildAt(0)->y(), 90);
     }},
    {"water bowl elsewhere", [](Room& r) { r.bowl().gotoAndStop(2); },
     [](Room& r) -> rt::DisplayObject& { return r.bowl(); }, [](Room&) { return wall(); }, 5, false,
     fliesHome(&Room::bowl, 305, 100)},
    {"food bowl served", [](Room& r) { r.bowl().gotoAndStop(3), r.ask(3); },
     [](Room& r) -> rt::DisplayObject& { return r.bowl(); }, [](Room&) { return feeding(); }, 9, false,
     [](Room& r, GameTest&) {
         EXPECT_FALSE(r.g.obl().visible());
         auto posa = r.g.mom().getChild<rt::MovieClip>("posa");
         EXPECT_EQ(posa->getChild<rt::MovieClip>("chash")->currentFrame(), 3);
     }},
    {"food bowl while water is asked", [](Room& r) { r.bowl().gotoAndStop(3), r.ask(2); },
     [](Room& r) -> rt::DisplayObject& { return r.bowl(); }, [](Room&) { return feeding(); }, 5, false,
     [](Room& r, GameTest&) { EXPECT_TRUE(r.g.obl().visible()); }},
    {"food bowl in the bin", [](Room& r) { r.bowl().gotoAndStop(3); },
     [](Room& r) -> rt::DisplayObject& { return r.bowl(); }, [](Room&) { return bin(); }, 6, true,
     [](Room& r, GameTest&) { EXPECT_EQ(r.bowl().currentFrame(), 1); }},
    {"food bowl elsewhere", [](Room& r) { r.bowl().gotoAndStop(3); },
     [](Room& r) -> rt::DisplayObject& { return r.bowl(); }, [](Room&) { return wall(); }, 5, false,
     fliesHome(&Room::bowl, 305, 100)},
    {"clean pad on an empty spot", nullptr, [](Room& r) -> rt::DisplayObject& { return r.pads(); },
     [](Room& r) { return GameTest::centre(r.spot(4)); }, 19, false,
     [](Room& r, GameTest& t) {
         EXPECT_EQ(r.spot(4).currentFrame(), 1);
         homeAtOnce(r.pads(), t, 270, 40);
     }},
    {"clean pad on a laid pad", [](Room& r) { r.spot(4).gotoAndStop(1); },
     [](Room& r) -> rt::DisplayObject& { return r.pads(); }, [](Room& r) { return GameTest::centre(r.spot(4)); }, 18,
     false, fliesHome(&Room::pads, 270, 40)},
    {"soiled pad in the bin", [](Room& r) { r.spot(2).gotoAndStop(2); },
     [](Room& r) -> rt::DisplayObject& { return r.spot(2); }, [](Room&) { return bin(); }, 19, false,
     [](Room& r, GameTest&) {
         // The spot need not read as empty at once; it gets ten ticks to reach frame 3.
         for (int i = 0; i < 10; ++i) Main::INS->stage()->runtime().tick();
         EXPECT_EQ(r.spot(2).currentFrame(), 3);
     }},
    {"soiled pad elsewhere", [](Room& r) { r.spot(2).gotoAndStop(2); },
     [](Room& r) -> rt::DisplayObject& { return r.spot(2); }, [](Room&) { return wall(); }, 18, false,
     [](Room& r, GameTest&) {
         // The soiled frame 2, the one that can be dragged, returns only once the pad has landed.
         EXPECT_EQ(r.spot(2).currentFrame(), 4);
         for (int i = 0; i < 30 && r.spot(2).fly(); ++i) Main::INS->stage()->runtime().tick();
         EXPECT_EQ(r.spot(2).currentFrame(), 2);
         EXPECT_EQ(r.spot(2).x(), 169);
         EXPECT_EQ(r.spot(2).y(), 315);
     }},
    {"water on the empty bowl", nullptr, [](Room& r) -> rt::DisplayObject& { return r.water(); },
     [](Room& r) { return GameTest::centre(r.bowl()); }, 14, false,
     [](Room& r, GameTest& t) {
         // Pouring works from either side: frame 2 and sound 14 are the same as for the bowl on
         // water, but here the water is what goes home.
         EXPECT_EQ(r.bowl().currentFrame(), 2);
         homeAtOnce(r.water(), t, 625, 210);
     }},
    {"water elsewhere", nullptr, [](Room& r) -> rt::DisplayObject& { return r.water(); }, [](Room&) { return wall(); },
     13, false, fliesHome(&Room::water, 625, 210)},
    {"food on the empty bowl", nullptr, [](Room& r) -> rt::DisplayObject& { return r.food(); },
     [](Room& r) { return GameTest::centre(r.bowl()); }, 10, false,
     [](Room& r, GameTest&) { EXPECT_EQ(r.bowl().currentFrame(), 3); }},
    {"food on a full bowl", [](Room& r) { r.bowl().gotoAndStop(2); },
     [](Room& r) -> rt::DisplayObject& { return r.food(); }, [](Room& r) { return GameTest::centre(r.bowl()); }, 11,
     false, [](Room& r, GameTest&) { EXPECT_EQ(r.bowl().currentFrame(), 2); }},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Rows, DropRuleTest, ::testing::ValuesIn(ROWS), [](const ::testing::TestParamInfo<DropRow>& i) {
    // GoogleTest allows only letters, digits and underscores here, so "empty bowl on water"
    // becomes "empty_bowl_on_water". Row names must still differ after the replacement, since
    // duplicate test names are rejected.
    std::string n = i.param.name;
    for (auto& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

// ---- Pets ----

class PetCarryTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startLevel(2);
        parkPets();
        // Must follow parkPets, which would otherwise push this pet out to x = 4100 with the rest.
        pet().setPosition(360, 260);
        ticks(1);
    }
    Kitn& pet(std::size_t i = 0) { return *game->kitnArr()[i]; }
    KitnSuck& place(std::size_t i) { return *game->momKitnArr()[i]; }
    rt::Point nursing() { return design(170, 150); }
    rt::Point floorPoint() { return design(420, 300); }
};

// With three free places, number 2 is filled first. The pet itself is only hidden, with act() set,
// and stays in kitnArr so that it can reappear on the floor later.
TEST_F(PetCarryTest, PetPutToTheMotherNursesInTheLastFreePlace) {
    pet().setMilk(3000);
    sink.clear();
    drag(centre(pet()), nursing());
    EXPECT_TRUE(played(20));
    EXPECT_TRUE(place(2).visible());
    EXPECT_FALSE(place(0).visible());
    // At least 3000 rather than exactly, because nursing may already add milk within the release
    // tick.
    EXPECT_GE(place(2).milk(), 3000);
    EXPECT_EQ(place(2).currentFrame(), 1);
    EXPECT_FALSE(pet().visible());
    EXPECT_TRUE(pet().act());
    // Nursing fills it up, never above full.
    ticks(300);
    EXPECT_EQ(place(2).milk(), 10000);
}

TEST_F(PetCarryTest, PetWithAllPlacesTakenFliesBack) {
    // A place counts as taken when it is visible, so no pets need to be carried there first.
    for (int i = 0; i < 3; ++i) place(static_cast<std::size_t>(i)).setVisible(true);
    const double x = pet().x(), y = pet().y();
    sink.clear();
    drag(centre(pet()), nursing());
    EXPECT_FALSE(played(20));
    EXPECT_TRUE(pet().fly());
    for (int i = 0; i < 30 && pet().fly(); ++i) ticks(1);
    EXPECT_NEAR(pet().x(), x, 1.5);
    EXPECT_NEAR(pet().y(), y, 1.5);
    EXPECT_EQ(pet().scaleX(), Kitn::SCALE);
}

TEST_F(PetCarryTest, PetPutDownOnTheFloorLandsThereShrinkingOnTheWay) {
    sink.clear();
    drag(centre(pet()), floorPoint());
    EXPECT_TRUE(played(21));
    EXPECT_TRUE(pet().fly());
    ticks(1);
    EXPECT_LT(pet().scaleX(), Kitn::SCALE);
    // The release tick made the first step of the flight.
    int steps = 2;
    // Starts at 2 for the release tick and the single tick above. A flight ending on its seventh
    // step runs this loop five times and leaves 7, the least accepted.
    for (; steps < 30 && pet().fly(); ++steps) ticks(1);
    EXPECT_GE(steps, 7);
    // Pets are placed in design units: the drop at 672, 480 on the stage is 420, 300 here.
    EXPECT_NEAR(pet().x(), 420, 1);
    EXPECT_NEAR(pet().y(), 300, 1);
    EXPECT_EQ(pet().scaleX(), Kitn::SCALE);
}

TEST_F(PetCarryTest, PetDroppedOffTheFloorFliesBack) {
    const double x = pet().x();
    drag(centre(pet()), wall());
    for (int i = 0; i < 30 && pet().fly(); ++i) ticks(1);
    EXPECT_NEAR(pet().x(), x, 1.5);
}

TEST_F(PetCarryTest, PetFromTheMotherBackToTheFloorBringsItsMilk) {
    drag(centre(pet()), nursing());
    // The second drag needs a pet in this place, so the test stops here if the first one failed.
    ASSERT_TRUE(place(2).visible());
    ticks(50);
    const int milk = place(2).milk();
    drag(centre(place(2)), floorPoint());
    EXPECT_FALSE(place(2).visible());
    ASSERT_TRUE(pet().visible());
    // The milk was read before the drag, so 20 is allowed for what may be lost while it runs.
    EXPECT_GE(pet().milk(), milk - 20);
    EXPECT_TRUE(pet().fly());
}

TEST_F(PetCarryTest, PetFromTheMotherDroppedOnHerFliesBackToItsPlace) {
    drag(centre(pet()), nursing());
    ASSERT_TRUE(place(2).visible());
    drag(centre(place(2)), nursing());
    EXPECT_TRUE(place(2).visible());
    EXPECT_TRUE(place(2).fly());
    for (int i = 0; i < 30 && place(2).fly(); ++i) ticks(1);
    // The pet lands at the place's own fixed position, not at the point where it was released.
    EXPECT_EQ(place(2).x(), 146);
    EXPECT_EQ(place(2).y(), 168);
    EXPECT_EQ(place(2).currentFrame(), 1);
}

TEST_F(PetCarryTest, HeldAndFlyingPetsNeitherHungerNorFill) {
    pet().setPiss(100);
    pet().setMilk(5000);
    runtime.queuePointerMove(centre(pet()).x, centre(pet()).y);
    runtime.queuePointerDown(centre(pet()).x, centre(pet()).y);
    // No pointer up is queued, so the pet stays in hand for all 20 ticks.
    ticks(20);
    EXPECT_TRUE(pet().act());
    EXPECT_EQ(pet().milk(), 5000);
    EXPECT_EQ(pet().piss(), 100);
}

// One press takes one thing: the one drawn on top.
TEST_F(PetCarryTest, OnePressTakesOnlyTheTopmostThing) {
    startLevel(5);
    parkPets();
    // Taken after startLevel because the set of pets depends on the level: 5 on level 1, 6 on
    // level 5.
    auto& other = pet(1);
    other.setVisible(true);
    other.setPosition(pet().x(), pet().y());
    auto& bowl = *game->itemArr()[0];
    // The bowl and both pets now overlap at the pressed point, so three things compete for one
    // press.
    pet().setPosition(bowl.x(), bowl.y() + 10);
    other.setPosition(bowl.x(), bowl.y() + 10);
    ticks(1);
    // Settled before the press: the higher child index is drawn later and so lies on top.
    Kitn& top = game->getChildIndex(&pet()) > game->getChildIndex(&other) ? pet() : other;
    const auto at = centre(bowl);
    runtime.queuePointerMove(at.x, at.y);
    runtime.queuePointerDown(at.x, at.y);
    ticks(1);
    // A taken pet is hidden while the cursor shows it, so adding the two flags counts the pets
    // taken, from 0 to 2.
    const int taken = !pet().visible() + !other.visible();
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(bowl.visible());
    EXPECT_EQ(game->cursor().currentFrame(), 9);
    // The one taken is the one drawn above the other.
    EXPECT_TRUE(top.act());
}

TEST_F(PetCarryTest, NothingIsTakenWhilePaused) {
    auto& spot = *game->bumpArr()[3];
    // Frame 2 makes the spot draggable, which leaves the pause as the reason that nothing moves.
    spot.gotoAndStop(2);
    game->pauseGui(true);
    drag(centre(spot), wall());
    drag(centre(pet()), wall());
    EXPECT_EQ(spot.currentFrame(), 2);
    EXPECT_TRUE(pet().visible());
    EXPECT_FALSE(game->cursor().visible());
}

TEST_F(PetCarryTest, PadSpotsWithoutASoiledPadIgnorePresses) {
    for (int f : {1, 3}) {
        auto& spot = *game->bumpArr()[3];
        spot.gotoAndStop(f);
        drag(centre(spot), wall());
        EXPECT_EQ(spot.currentFrame(), f);
        EXPECT_FALSE(game->cursor().visible());
    }
}

// What the room sounds like: every pick-up and drop heard exactly, in order, and nothing else;
// pet voices by type; the error sound's gate; win and fail.
#include <functional>

#include "GameFixture.h"

namespace {

// Negative so that it cannot be mistaken for a sound number in a row's list.
constexpr int VOICE = -1;  // one of the level type's three pet voices

// One drag and the exact sounds it must make. The functions run against the started level, so they
// can return live objects and positions. setup may be null; heard must hold at least one entry,
// because its first one tells whether the row drags a pet.
struct SoundRow {
    const char* name;
    int level;
    std::function<void(Game&)> setup;
    std::function<rt::DisplayObject&(Game&)> take;
    std::function<rt::Point(Game&)> to;
    std::vector<int> heard;
};

// GoogleTest finds this by argument type and prints the row's name in place of its raw bytes.
void PrintTo(const SoundRow& r, std::ostream* os) { *os << r.name; }

// These helpers rely on the fixed order of the item list: bowl, pads, water, food. The bowl's
// frame is its content: 1 empty, 2 water, 3 food.
Item& bowl(Game& g) { return *g.itemArr()[0]; }
Item& pads(Game& g) { return *g.itemArr()[1]; }
Item& water(Game& g) { return *g.itemArr()[2]; }
Item& food(Game& g) { return *g.itemArr()[3]; }
Bump& spot(Game& g) { return *g.bumpArr()[4]; }
Kitn& pet(Game& g) { return *g.kitnArr()[0]; }
// Puts up the mother's wish at once, without waiting for a quest. Icons use the bowl's numbers, 2
// for water and 3 for food, so a bowl serves her when its frame equals the icon.
void ask(Game& g, int icon) {
    g.obl().setVisible(true);
    g.obl().getChild<rt::MovieClip>("ic")->gotoAndStop(icon);
}
rt::Point at(const rt::DisplayObject& o) { return GameTest::centre(o); }
// The points are written in design units and scaled by 1.6 to the stage, so 235, 95 becomes 376,
// 152.
rt::Point feeding(Game&) { return {235 * 1.6, 95 * 1.6}; }
rt::Point bin(Game&) { return {560 * 1.6, 110 * 1.6}; }
rt::Point wall(Game&) { return {760 * 1.6, 40 * 1.6}; }
rt::Point nursing(Game&) { return {170 * 1.6, 150 * 1.6}; }
rt::Point floorPoint(Game&) { return {420 * 1.6, 300 * 1.6}; }

// The first number is the pick-up and the rest belong to the drop: the empty bowl gives 4 when
// lifted, then 14 over water, 10 over food or 5 when put back.
const SoundRow ROWS[] = {
    {"empty bowl onto water", 5, nullptr, bowl, [](Game& g) { return at(water(g)); }, {4, 14}},
    {"empty bowl onto food", 5, nullptr, bowl, [](Game& g) { return at(food(g)); }, {4, 10}},
    {"empty bowl put back", 5, nullptr, bowl, wall, {4, 5}},
    {"water bowl to a thirsty mother", 5, [](Game& g) { bowl(g).gotoAndStop(2), ask(g, 2); }, bowl, feeding, {4, 8}},
    {"food bowl to a hungry mother", 5, [](Game& g) { bowl(g).gotoAndStop(3), ask(g, 3); }, bowl, feeding, {4, 9}},
    {"water bowl to a hungry mother", 5, [](Game& g) { bowl(g).gotoAndStop(2), ask(g, 3); }, bowl, feeding, {4, 5}},
    {"full bowl into the bin", 5, [](Game& g) { bowl(g).gotoAndStop(3); }, bowl, bin, {4, 6}},
    {"clean pad laid", 5, nullptr, pads, [](Game& g) { return at(spot(g)); }, {17, 19}},
    {"clean pad put back", 5, nullptr, pads, wall, {17, 18}},
    {"soiled pad thrown away", 5, [](Game& g) { spot(g).gotoAndStop(2); }, spot, bin, {17, 19}},
    {"soiled pad put back", 5, [](Game& g) { spot(g).gotoAndStop(2); }, spot, wall, {17, 18}},
    {"water poured", 5, nullptr, water, [](Game& g) { return at(bowl(g)); }, {12, 14}},
    {"water put back", 5, nullptr, water, wall, {12, 13}},
    {"food poured", 5, nullptr, food, [](Game& g) { return at(bowl(g)); }, {11, 10}},
    {"food put back", 5, nullptr, food, wall, {11, 11}},
    {"kitten to the mother", 2, nullptr, pet, nursing, {VOICE, 20}},
    {"kitten to a full mother",
     2,
     [](Game& g) {
         // A visible nursing place is a taken one. With all of them taken the drop finds no room,
         // so 20 is not heard.
         for (auto& k : g.momKitnArr()) k->setVisible(true);
     },
     pet,
     nursing,
     {VOICE}},
    {"kitten put down", 2, nullptr, pet, floorPoint, {VOICE, 21, VOICE}},
    {"puppy put down", 9, nullptr, pet, floorPoint, {VOICE, 21, VOICE}},
    {"fox cub put down", 16, nullptr, pet, floorPoint, {VOICE, 21, VOICE}},
};

}  // namespace

// GameTest already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second base.
class RoomSoundTest : public GameTest, public ::testing::WithParamInterface<SoundRow> {};

TEST_P(RoomSoundTest, Row) {
    const auto& row = GetParam();
    startLevel(row.level);
    // Clears the pets away so that a drag cannot pick one up by accident.
    parkPets();
    if (row.heard[0] == VOICE) pet(*game).setPosition(360, 260);  // a pet row: one pet in reach
    ticks(1);
    // Runs after the tick and just before the drag, leaving the room no tick in between to change
    // the prepared frames.
    if (row.setup) row.setup(*game);
    const rt::Point from = centre(row.take(*game)), to = row.to(*game);
    // Sounds from the level start and the setup must not count as part of the drag.
    sink.clear();
    drag(from, to);
    const std::vector<int> voices[3] = {{7, 15, 16}, {22, 23, 24}, {25, 26, 27}};
    // Types count from 1, so type 2 reads index 1: voices 22, 23 and 24.
    const auto& mine = voices[game->type() - 1];
    const auto heard = sounds();
    // An extra sound fails the row just as a missing one does, and equal sizes keep the indexing
    // below in range.
    ASSERT_EQ(heard.size(), row.heard.size()) << ::testing::PrintToString(heard);
    for (std::size_t i = 0; i < heard.size(); ++i)
        if (row.heard[i] == VOICE)
            EXPECT_NE(std::find(mine.begin(), mine.end(), heard[i]), mine.end()) << i << ": " << heard[i];
        else
            EXPECT_EQ(heard[i], row.heard[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Rows, RoomSoundTest, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<SoundRow>& i) {
                             // Test names may not hold spaces, so "water put back" becomes
                             // water_put_back. Row names have to stay distinct after this.
                             std::string n = i.param.name;
                             for (auto& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST_F(GameTest, ErrorSoundStartsAtMostOnceInThreeTicks) {
    startLevel(2);
    sink.clear();
    // Seven calls on successive ticks are enough to see the gate open three times; a fourth would
    // need tick 9.
    for (int t = 0; t < 7; ++t) {
        game->errorShow(100, 100);
        ticks(1);
    }
    const auto s = sounds();
    EXPECT_EQ(std::count(s.begin(), s.end(), 6), 3);  // ticks 0, 3 and 6
}

TEST_F(GameTest, WinAndFailEachPlayTheirOwnSoundOnce) {
    startLevel(1);
    sink.clear();
    caredTicks(781);
    auto s = sounds();
    EXPECT_EQ(std::count(s.begin(), s.end(), 2), 1);
    EXPECT_EQ(std::count(s.begin(), s.end(), 3), 0);
    game->osvWin().gotoAndStop(1);
    startLevel(2);
    for (int i = 0; i < 30; ++i) game->errorShow(300, 300);
    // Also drops the win sound of level 1, which would otherwise spoil the zero count of sound 2
    // below.
    sink.clear();
    // Each of the 30 errors has moved the clock on by 150, together 4500, so 901 ticks are left of
    // the 5401.
    caredTicks(5401 - 150 * 30);
    ASSERT_GT(game->osvFaild().currentFrame(), 1);
    s = sounds();
    EXPECT_EQ(std::count(s.begin(), s.end(), 3), 1);
    EXPECT_EQ(std::count(s.begin(), s.end(), 2), 0);
}

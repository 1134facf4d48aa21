/*
 * Pins down the whole-number results of GM's direction, distance and movement helpers, including
 * the small errors that come from truncation and from a table step slightly under one degree.
 */
#include "game/GM.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/Sprite.h"

TEST(GMTest, DirectionsAreWholeDegreesCountedCounterClockwiseOnScreen) {
    struct Case {
        double x2, y2;
        int dir;
    } cases[] = {{10, 0, 0}, {0, -10, 90}, {-10, 0, 180}, {0, 10, 270}, {10, 10, 315}, {0, 0, 0}, {-10, -10, 135}};
    // Screen y grows downwards, so 0, -10 is up and gives 90. Two equal points give 0.
    for (auto& c : cases) EXPECT_EQ(GM::pdir(0, 0, c.x2, c.y2), c.dir) << c.x2 << "," << c.y2;
}

TEST(GMTest, DistancesTruncate) {
    EXPECT_EQ(GM::pdis2(0, 0, 3, -4), 7);
    EXPECT_EQ(GM::pdis(0, 0, 3, -4), 5);
    EXPECT_EQ(GM::pdis(0, 0, 1, 1), 1);
}

TEST(GMTest, TablesStepBy0_0174) {
    EXPECT_EQ(GM::lengthdir_x(100, 0), 100);
    // 90 * 0.0174 is 1.566, just short of a quarter turn, so 99.998 truncates to 99.
    EXPECT_EQ(GM::lengthdir_y(100, 90), 99);
    EXPECT_NEAR(GM::sinAt(90), 0.99998850, 1e-8);
    EXPECT_NEAR(GM::sinAt(360), -0.01918413, 1e-8);
    EXPECT_NEAR(GM::cosAt(360), 0.99981597, 1e-8);
}

TEST(GMTest, MoveToMirrorsTheDirectionConventionAndWrapsAngles) {
    struct Case {
        int dir;
        double dx, dy;
    } cases[] = {
        {0, -100, 0},
        {90, static_cast<double>(-GM::lengthdir_x(100, 90)), 99},
        {180, 99, static_cast<double>(GM::lengthdir_y(100, 180))},
        {-30, static_cast<double>(-GM::lengthdir_x(100, 330)), static_cast<double>(GM::lengthdir_y(100, 330))},
        {720, static_cast<double>(-GM::lengthdir_x(100, 360)), static_cast<double>(GM::lengthdir_y(100, 360))},
    };
    for (auto& c : cases) {
        rt::Sprite s;
        s.setPosition(500, 500);
        // The x step is the negative of lengthdir_x: direction 0 moves the sprite by -100. An
        // angle of -30 reads entry 330.
        GM::moveTo(s, 100, c.dir);
        EXPECT_EQ(s.x() - 500, c.dx) << c.dir;
        EXPECT_EQ(s.y() - 500, c.dy) << c.dir;
    }
    // 720 wraps to 360, the table's last entry, not to 0.
    EXPECT_EQ(GM::lengthdir_y(100, 360), -1);
}

TEST(GMTest, ChooseWithOneValueAlwaysReturnsIt) {
    for (int i = 0; i < 20; ++i) EXPECT_EQ(GM::choose({42}), 42);
}

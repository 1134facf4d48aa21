// Every test program starts as the real program does: the game's classes registered once, in the
// one registration place, before any test makes a clip.
#include <gtest/gtest.h>

#include "app/Registration.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    app::registerAll();
    return RUN_ALL_TESTS();
}

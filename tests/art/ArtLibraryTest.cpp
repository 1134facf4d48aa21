// The art library as start-up leaves it: every area registered, every class builds.
#include <gtest/gtest.h>

#include "runtime/ArtLibrary.h"
#include "runtime/Runtime.h"

TEST(ArtLibrary, EveryRegisteredClassBuildsAClipWithFrames) {
    rt::Runtime runtime;
    const auto& library = rt::ArtLibrary::instance();
    for (const char* name : {"AppRootMc", "PreloaderPanelMc", "MainMenuMc", "PlayBtnMc", "BtnMusMc", "BtnSfxMc"})
        EXPECT_TRUE(library.has(name)) << name;
    for (const std::string& name : library.names()) {
        auto clip = library.create(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GE(clip->totalFrames(), 1) << name;
        EXPECT_EQ(clip->artClass(), name);
    }
}

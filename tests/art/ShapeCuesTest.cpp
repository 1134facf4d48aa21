// What colour tells the child, shape tells too: a clean pad and a soiled one, and the milk bar's
// colours, cover different pixels (not only in other colours); a mistake's mark shakes its head.
// The classic art tells them by colour alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "art/Art.h"
#include "render/Renderer.h"
#include "runtime/ArtLibrary.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "support/Screenshots.h"

namespace {

class ShapeCuesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { art::setShapeCues(GetParam()); }
    void TearDown() override {
        art::setShapeCues(false);
        runtime.stage().removeChildren();
    }

    // The pixels the clip covers at a frame, drawn alone and enlarged in the middle of the stage.
    std::vector<bool> silhouette(rt::MovieClip& clip, int frame, double scale) {
        // On a backdrop of a colour the art never uses, so that white parts count too.
        runtime.stage().removeChildren();
        auto backdrop = std::make_shared<rt::Shape>();
        backdrop->graphics().beginFill(0xFF00FF);
        backdrop->graphics().drawRect(0, 0, rt::Stage::WIDTH, rt::Stage::HEIGHT);
        backdrop->graphics().endFill();
        runtime.stage().addChild(backdrop);
        render::Renderer empty(W, H, 1);
        empty.render(runtime.stage());
        const std::vector<std::uint32_t> bare(empty.pixels(), empty.pixels() + W * H);
        clip.gotoAndStop(frame);
        clip.setScale(scale);
        clip.setPosition(rt::Stage::WIDTH / 2.0, rt::Stage::HEIGHT / 2.0);
        runtime.stage().addChild(clip.shared_from_this());
        render::Renderer picture(W, H, 1);
        picture.render(runtime.stage());
        std::vector<bool> out(W * H);
        for (int i = 0; i < W * H; ++i) out[static_cast<std::size_t>(i)] = picture.pixels()[i] != bare[static_cast<std::size_t>(i)];
        runtime.stage().removeChildren();
        return out;
    }
    static int apart(const std::vector<bool>& a, const std::vector<bool>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    }

    static constexpr int W = 640, H = 384;
    rt::Runtime runtime;
};

TEST_P(ShapeCuesTest, ASoiledPadAndTheMilkBarsColoursDifferByShape) {
    const bool cues = GetParam();
    // Enough pixels to see at a glance; a few are antialiasing.
    const auto differ = [cues](int pixels) { return cues ? pixels > 150 : pixels < 20; };

    auto pad = rt::ArtLibrary::instance().create("bumpMc");
    const auto clean = silhouette(*pad, 1, 3), soiled = silhouette(*pad, 2, 3);
    EXPECT_TRUE(differ(apart(clean, soiled))) << "clean and soiled pads: " << apart(clean, soiled);

    auto pet = rt::ArtLibrary::instance().create("kitnAnim");
    auto bar = std::dynamic_pointer_cast<rt::MovieClip>(pet->getChildByName("proM"));
    ASSERT_TRUE(bar);
    // Red, orange and green, each past the bubble of the first design.
    const auto red = silhouette(*bar, 28, 6), orange = silhouette(*bar, 45, 6), green = silhouette(*bar, 80, 6);
    EXPECT_TRUE(differ(apart(red, orange))) << "red and orange: " << apart(red, orange);
    EXPECT_TRUE(differ(apart(orange, green))) << "orange and green: " << apart(orange, green);
}

TEST_P(ShapeCuesTest, AMistakesMarkShakesItsHeadUnlessScreensAreCalm) {
    const bool cues = GetParam();
    for (bool calm : {false, true}) {
        art::setShapeCues(cues, calm);
        auto err = rt::ArtLibrary::instance().create("ErrMc");
        auto mark = err->getChildByName("mark");
        ASSERT_TRUE(mark);
        double least = 1e9, most = -1e9;
        for (int f = 1; f <= 12; ++f) {
            err->gotoAndStop(f);
            least = std::min(least, mark->x());
            most = std::max(most, mark->x());
        }
        EXPECT_EQ(most - least > 4, cues && !calm) << (calm ? "calm" : "lively");
    }
}

// The cues side by side, for the record: pads clean and soiled, the milk bar red, orange and green,
// a mistake's mark.
TEST_P(ShapeCuesTest, APictureOfTheCues) {
    auto& lib = rt::ArtLibrary::instance();
    auto backdrop = std::make_shared<rt::Shape>();
    backdrop->graphics().beginFill(0xF6E3C8);
    backdrop->graphics().drawRect(0, 0, rt::Stage::WIDTH, rt::Stage::HEIGHT);
    backdrop->graphics().endFill();
    runtime.stage().addChild(backdrop);
    auto put = [this](const std::shared_ptr<rt::MovieClip>& c, int frame, double x, double y, double s) {
        c->gotoAndStop(frame);
        c->setScale(s);
        c->setPosition(x, y);
        runtime.stage().addChild(c);
    };
    put(lib.create("bumpMc"), 1, 200, 250, 3);
    put(lib.create("bumpMc"), 2, 520, 250, 3);
    put(lib.create("ErrMc"), 3, 900, 250, 4);
    int x = 260;
    for (int frame : {28, 45, 80}) {
        auto pet = lib.create("kitnAnim");
        put(std::dynamic_pointer_cast<rt::MovieClip>(pet->getChildByName("proM")), frame, x, 600, 6);
        x += 360;
    }
    render::Renderer picture(rt::Stage::WIDTH, rt::Stage::HEIGHT, 1);
    picture.render(runtime.stage());
    EXPECT_TRUE(picture.writePng(testsupport::shotPath(GetParam() ? "shape-cues.png" : "shape-cues-classic.png")));
}

INSTANTIATE_TEST_SUITE_P(Art, ShapeCuesTest, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "Cues" : "Classic"; });

}  // namespace

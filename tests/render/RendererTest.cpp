/*
 * Draws small scenes of shapes, bitmaps and filtered groups and checks the resulting pixels,
 * together with the renderer's own figures on how much work a frame took. The fixture gives each
 * test a fresh runtime and stage. Most of the scenes are drawn once, changed and drawn again by
 * the same renderer, since a later frame repaints only what changed. The reference is then a
 * second renderer that has no earlier frame, or one that works on a single thread or in its own
 * buffer. Pixel positions are worked out from a stage of 1280 by 768.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "render/Renderer.h"
#include "runtime/Bitmap.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

namespace {

struct Rgb {
    int r, g, b;
};

// stride() is in bytes and a pixel takes four, so the row length is divided by 4. It is used in
// place of the width because a row may be longer than the picture.
Rgb pixelAt(const render::Renderer& r, int x, int y) {
    std::uint32_t p = r.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.stride() / 4) +
                                 static_cast<std::size_t>(x)];
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

bool isWhite(Rgb c) { return c.r == 255 && c.g == 255 && c.b == 255; }

// Pixels, every other one each way, where a renderer that drew frame after frame differs from
// one drawing the stage afresh.
int differingFromAFreshRender(const render::Renderer& incremental, rt::Stage& stage) {
    // The new renderer has no earlier frame to build on, so it has to paint everything, and stale
    // pixels in the other one show up as differences.
    render::Renderer fresh(1280, 768);
    fresh.render(stage);
    int differing = 0;
    for (int y = 0; y < 768; y += 2)
        for (int x = 0; x < 1280; x += 2) {
            Rgb p = pixelAt(incremental, x, y), q = pixelAt(fresh, x, y);
            differing += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    return differing;
}

// The rectangle is drawn at the shape's own origin and placed by setPosition(), so a test can move
// it later without touching its graphics.
std::shared_ptr<rt::Shape> rectShape(double x, double y, double w, double h, std::uint32_t color = 0xFF0000) {
    auto s = std::make_shared<rt::Shape>();
    s->graphics().beginFill(color);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

class RendererTest : public ::testing::Test {
protected:
    rt::Runtime runtime;
    rt::Stage& stage = runtime.stage();
};

struct StretchCase {
    int width, height;
    int insideX, insideY;    // output pixel inside the rect
    int outsideX, outsideY;  // output pixel just left of it
};

// The stage is stretched separately in each direction. At 640 x 384 both halve, so the rect covers
// x 50 to 70 and y 25 to 40, with (60, 32) inside and (48, 32) outside. At 2560 x 768 only x
// doubles: it covers 200 to 280, and the probes are at 240 and 196.
TEST_F(RendererTest, RedRectLandsWhereTheStretchedStagePutsIt) {
    // Rect at stage (100, 50), 40 x 30.
    for (const StretchCase& c : {StretchCase{1280, 768, 120, 65, 97, 65}, StretchCase{640, 384, 60, 32, 48, 32},
                                 StretchCase{2560, 768, 240, 65, 196, 65}}) {
        SCOPED_TRACE(c.width);
        stage.removeChildren();
        stage.addChild(rectShape(100, 50, 40, 30));
        render::Renderer r(c.width, c.height);
        r.render(stage);
        Rgb in = pixelAt(r, c.insideX, c.insideY);
        EXPECT_EQ(in.r, 255);
        EXPECT_EQ(in.g, 0);
        EXPECT_EQ(in.b, 0);
        EXPECT_TRUE(isWhite(pixelAt(r, c.outsideX, c.outsideY)));
    }
}

TEST_F(RendererTest, OnlyMovedObjectsRasteriseNothingAndStillFramesDoNothing) {
    auto a = rectShape(10, 10, 20, 20);
    auto b = rectShape(300, 200, 50, 50, 0x00FF00);
    stage.addChild(a);
    stage.addChild(b);
    render::Renderer r(1280, 768);
    r.render(stage);
    EXPECT_EQ(r.lastStats().rasterised, 2);

    // The first frame has already turned both shapes into pictures, so a move only blends them at
    // a new place, even to a fraction of a pixel. That is why rasterised is 0 while composited is
    // not.
    a->setX(500.4);
    b->setY(400);
    EXPECT_FALSE(r.render(stage).empty());
    EXPECT_EQ(r.lastStats().rasterised, 0);
    EXPECT_GT(r.lastStats().composited, 0);

    // Nothing changed at all.
    EXPECT_TRUE(r.render(stage).empty());
    EXPECT_EQ(r.lastStats().composited, 0);
    EXPECT_EQ(r.lastStats().dirtyArea, 0);

    // A change that leaves the picture as it was.
    stage.invalidate();
    EXPECT_TRUE(r.render(stage).empty());
    EXPECT_EQ(r.lastStats().dirtyArea, 0);
}

TEST_F(RendererTest, IncrementalFramesEqualAFreshRender) {
    auto back = rectShape(100, 100, 200, 200, 0x0000FF);
    auto front = rectShape(150, 150, 100, 100);
    auto gone = rectShape(600, 100, 50, 50, 0x00FF00);
    auto group = std::make_shared<rt::Sprite>();
    group->addChild(rectShape(0, 0, 30, 30, 0x888888));
    group->setPosition(700, 400);
    auto redrawn = rectShape(900, 500, 60, 60, 0x00FFFF);
    auto turning = rectShape(1000, 200, 80, 20, 0xFF00FF);
    auto picture = std::make_shared<rt::BitmapData>(16, 16, 0xFF00FF00);
    auto bitmap = std::make_shared<rt::Bitmap>(picture);
    bitmap->setPosition(50, 600);
    for (auto o : std::initializer_list<rt::DisplayObjectPtr>{back, front, gone, group, redrawn, turning, bitmap})
        stage.addChild(o);
    // This first frame has to come before the changes below, otherwise the second one would paint
    // everything and test nothing incremental.
    render::Renderer incremental(1280, 768);
    incremental.render(stage);

    // The two squares overlap from 150 to 250 in both directions, so the swap changes pixels there
    // although neither shape moved or was redrawn.
    stage.swapChildren(back.get(), front.get());  // order changes, nothing moves
    stage.removeChild(gone);
    group->setPosition(720, 380);
    group->setScale(1.5);
    redrawn->graphics().clear();
    redrawn->graphics().beginFill(0x222222);
    redrawn->graphics().drawCircle(30, 30, 20);
    turning->setRotation(30);
    turning->setAlpha(0.5);
    for (int y : {3, 4})
        for (int x : {3, 4}) picture->setPixel32(x, y, 0xFFFF0000);
    picture->touch();
    bitmap->setScale(2);
    incremental.render(stage);
    // Pixels 3 and 4 of the picture, doubled, cover 6 to 10 in each direction, and 8 is the middle
    // of that block. With the bitmap at (50, 600) the probe is at (58, 608).
    Rgb px = pixelAt(incremental, 50 + 8, 600 + 8);  // inside the doubled red 2 x 2 block
    EXPECT_EQ(px.r, 255);
    EXPECT_EQ(px.g, 0);

    EXPECT_EQ(differingFromAFreshRender(incremental, stage), 0);
}

TEST_F(RendererTest, WhatChangedWhileHiddenShowsWhenShownAgain) {
    auto group = std::make_shared<rt::Sprite>();
    auto inner = rectShape(0, 0, 40, 40);
    group->addChild(inner);
    group->setPosition(200, 200);
    stage.addChild(group);
    render::Renderer incremental(1280, 768);
    incremental.render(stage);

    group->setVisible(false);
    incremental.render(stage);
    // The move and the redraw happen while the group is hidden, when no frame shows them. Once
    // visible again, the shape must appear at 200 + 300 and 200 + 100, covering x 500 to 560 and y
    // 300 to 320, which holds the probe at (510, 305). Its old place around (220, 220) must be
    // empty.
    inner->setPosition(300, 100);
    inner->graphics().clear();
    inner->graphics().beginFill(0x0000FF);
    inner->graphics().drawRect(0, 0, 60, 20);
    group->setVisible(true);
    incremental.render(stage);

    EXPECT_EQ(differingFromAFreshRender(incremental, stage), 0);
    EXPECT_EQ(pixelAt(incremental, 510, 305).b, 255);
    EXPECT_TRUE(isWhite(pixelAt(incremental, 220, 220)));
}

// Both bitmaps share one BitmapData, and between the frames no object moves. The change has to
// reach the plain bitmap at x 4 and also the one inside the filtered sprite at 104, where the
// picture kept for the whole group has to be made again.
TEST_F(RendererTest, PixelsChangedInPlaceShowWithNoOtherChange) {
    auto picture = std::make_shared<rt::BitmapData>(8, 8, 0xFF0000FF);
    auto plain = std::make_shared<rt::Bitmap>(picture);
    auto framed = std::make_shared<rt::Sprite>();  // filtered: drawn as one group picture
    framed->addChild(std::make_shared<rt::Bitmap>(picture));
    framed->setPosition(100, 0);
    framed->setFilters({rt::GlowFilter{}});
    stage.addChild(plain);
    stage.addChild(framed);
    render::Renderer r(1280, 768);
    r.render(stage);
    picture->setPixel32(4, 4, 0xFF00FF00);
    picture->touch();
    r.render(stage);
    for (int x : {4, 104}) {
        SCOPED_TRACE(x);
        Rgb c = pixelAt(r, x, 4);
        EXPECT_EQ(c.g, 255);
        EXPECT_EQ(c.b, 0);
    }
}

TEST_F(RendererTest, AlphaMultipliesDownAndHiddenSubtreesAreSkipped) {
    auto parent = std::make_shared<rt::Sprite>();
    auto child = rectShape(0, 0, 40, 40);
    parent->addChild(child);
    stage.addChild(parent);
    parent->setAlpha(0.5);
    child->setAlpha(0.5);
    render::Renderer r(1280, 768);
    r.render(stage);
    // Half of a half is 0.25, so green and blue come to 255 x 0.75, about 191, while red stays 255
    // over white. The tolerance of 2 allows for rounding in the blend.
    Rgb c = pixelAt(r, 20, 20);  // a quarter of red over white
    EXPECT_EQ(c.r, 255);
    EXPECT_NEAR(c.g, 191, 2);
    EXPECT_NEAR(c.b, 191, 2);

    parent->setVisible(false);
    r.render(stage);
    EXPECT_TRUE(isWhite(pixelAt(r, 20, 20)));
    EXPECT_EQ(r.lastStats().composited, 0);
}

TEST_F(RendererTest, GlowDrawsOutsideTheShapeOnLeavesAndOnContainers) {
    rt::GlowFilter glow;
    glow.color = 0x0000FF;
    glow.blurX = glow.blurY = 10;
    glow.strength = 3;

    auto leaf = rectShape(100, 100, 40, 40);
    leaf->setFilters({glow});
    auto group = std::make_shared<rt::Sprite>();
    group->addChild(rectShape(0, 0, 40, 40));
    group->setPosition(400, 100);
    group->setFilters({glow});
    stage.addChild(leaf);
    stage.addChild(group);
    render::Renderer r(1280, 768);
    r.render(stage);
    // The same probes serve both objects: 2 pixels left of the edge lies within the glow, the
    // middle of the square must stay pure red, and 30 pixels away is out of reach of a blur of 10.
    for (int left : {100, 400}) {
        SCOPED_TRACE(left);
        Rgb outside = pixelAt(r, left - 2, 120);
        EXPECT_LT(outside.r, 200);  // tinted blue, no longer white
        EXPECT_GT(outside.b, outside.r);
        Rgb inside = pixelAt(r, left + 20, 120);
        EXPECT_EQ(inside.r, 255);
        EXPECT_EQ(inside.b, 0);
        EXPECT_TRUE(isWhite(pixelAt(r, left - 30, 120)));
    }
}

// Bands composed by several threads give the very pixels one thread does, frame after frame:
// full frames, partial dirty regions, overlapping and translucent items, edges of the output.
TEST_F(RendererTest, BandsOnManyThreadsGiveTheSamePixelsAsOne) {
    std::vector<std::shared_ptr<rt::Shape>> shapes;
    for (int i = 0; i < 300; ++i) {
        auto s = std::make_shared<rt::Shape>();
        auto& g = s->graphics();
        g.lineStyle(1, 0x203040);
        g.beginFill(0x102030u * static_cast<std::uint32_t>(i % 7 + 1), i % 5 == 0 ? 0.5 : 1.0);
        g.drawCircle(20, 20, 18 + i % 9);
        g.endFill();
        // The offsets of -20 put some circles partly beyond the left and top edges, and the
        // largest positions, up to 1279 and 779, do the same at the right and bottom.
        s->setPosition((i * 97) % 1300 - 20, (i * 53) % 800 - 20);
        if (i % 11 == 0) s->setAlpha(0.3 + 0.05 * (i % 7));
        stage.addChild(s);
        shapes.push_back(s);
    }
    render::Renderer one(1280, 768, 1);
    std::vector<std::unique_ptr<render::Renderer>> many;
    for (int threads : {2, 3, 4, 7}) many.push_back(std::make_unique<render::Renderer>(1280, 768, threads));
    EXPECT_EQ(one.threads(), 1);
    EXPECT_EQ(many.back()->threads(), 7);
    const std::size_t bytes = static_cast<std::size_t>(one.stride()) * 768;
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        // Frame 0 is whole; then many shapes move (one large region), then only a few (small ones).
        const int step = frame < 3 ? 2 : 60;
        // Half of the 300 shapes move while the step is 2, but only five of them with a step of
        // 60: numbers 0, 60, 120, 180 and 240.
        for (std::size_t i = 0; i < shapes.size(); i += static_cast<std::size_t>(step))
            shapes[i]->setPosition(shapes[i]->x() + 7 * (frame + 1), shapes[i]->y() + 3);
        one.render(stage);
        // Five renderers draw the same stage in turn, so each must work out for itself what
        // changed since its own last frame. If one frame used up the changes, the next renderer
        // would report a smaller dirty area.
        for (auto& r : many) {
            r->render(stage);
            ASSERT_EQ(r->lastStats().dirtyArea, one.lastStats().dirtyArea);
            ASSERT_EQ(std::memcmp(r->pixels(), one.pixels(), bytes), 0) << r->threads() << " threads";
        }
    }
}

}  // namespace

// A renderer drawing into memory it does not own (a window's surface, with a wider row than
// the picture's) gives the pixels its own buffer would, starting with a whole frame, and keeps
// them in step as things move; going back to its own buffer draws whole again.
TEST_F(RendererTest, DrawsIntoCallersMemoryAsIntoItsOwn) {
    auto a = rectShape(100, 50, 40, 30);
    auto b = rectShape(600, 400, 80, 20, 0x00AA00);
    stage.addChild(a);
    stage.addChild(b);
    render::Renderer own(1280, 768, 1), into(1280, 768, 2);
    own.render(stage);
    into.render(stage);
    const int pitch = 1280 * 4 + 64;
    // The fill value is not what the scene would draw, so a row left unpainted differs from the
    // picture and makes sameRows() fail. Each row has 64 bytes to spare, which the comparison
    // leaves out.
    std::vector<std::uint8_t> memory(static_cast<std::size_t>(pitch) * 768, 0x5A);
    ASSERT_TRUE(into.drawInto(memory.data(), pitch));
    EXPECT_EQ(into.stride(), pitch);
    auto sameRows = [&] {
        for (int y = 0; y < 768; ++y)
            if (std::memcmp(
                    memory.data() + static_cast<std::ptrdiff_t>(y) * pitch,
                    reinterpret_cast<const std::uint8_t*>(own.pixels()) + static_cast<std::ptrdiff_t>(y) * own.stride(),
                    1280 * 4) != 0)
                return false;
        return true;
    };
    const std::vector<rt::Rect>& whole = into.render(stage);  // nothing moved, yet all is drawn
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].width * whole[0].height, 1280.0 * 768.0);
    EXPECT_TRUE(sameRows());
    for (int step = 1; step <= 3; ++step) {
        a->setPosition(100 + 50 * step, 50 + 20 * step);
        own.render(stage);
        into.render(stage);
        EXPECT_LT(into.lastStats().dirtyArea, 1280.0 * 768.0);
        EXPECT_TRUE(sameRows()) << step;
    }
    // A row needs 1280 x 4 = 5120 bytes, so a pitch of 3 is refused. A null pointer is the way
    // back to the renderer's own buffer, which missed the last moves and so must be painted whole.
    EXPECT_FALSE(into.drawInto(memory.data(), 3));  // rows too short for the picture
    ASSERT_TRUE(into.drawInto(nullptr, 0));
    EXPECT_EQ(into.render(stage).size(), 1u);
    EXPECT_EQ(std::memcmp(into.pixels(), own.pixels(), static_cast<std::size_t>(own.stride()) * 768), 0);
}

// A backdrop that keeps still under moving things is composed once and copied from then on: the
// frames stay exactly what a renderer drawing everything afresh makes, also when the backdrop
// itself changes or something new slips in under the moving parts.
TEST_F(RendererTest, StillBackdropUnderMovingThingsGivesTheSamePixels) {
    auto wall = rectShape(0, 0, 1280, 768, 0xF0E0C0);
    stage.addChild(wall);
    std::vector<std::shared_ptr<rt::Shape>> decor;
    for (int i = 0; i < 6; ++i) {
        auto s = std::make_shared<rt::Shape>();
        s->graphics().beginFill(0x3060A0, i % 2 ? 0.5 : 1.0);
        s->graphics().drawCircle(40, 40, 38);
        s->graphics().endFill();
        s->setPosition(100 + i * 180, 200 + (i % 3) * 90);
        stage.addChild(s);
        decor.push_back(s);
    }
    auto mover = rectShape(0, 300, 120, 90, 0xCC2244);
    // A translucent mover lets the backdrop show through, so a wrong or outdated backdrop would
    // change the pixels under it too.
    mover->setAlpha(0.7);
    stage.addChild(mover);
    render::Renderer one(1280, 768, 1), four(1280, 768, 4);
    const std::size_t bytes = static_cast<std::size_t>(one.stride()) * 768;
    int leastComposited = 1 << 30;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        mover->setPosition(20.0 * frame, 300 + (frame % 5) * 7);
        if (frame == 20) decor[2]->setPosition(decor[2]->x() + 30, decor[2]->y());      // the backdrop moves
        // The wall is child 0 and the decor children 1 to 6, so index 3 puts the new square
        // between decor[1] and decor[2]. It covers x 500 to 700 and y 250 to 450, right where the
        // mover is in this frame, at x 600.
        if (frame == 30) stage.addChildAt(rectShape(500, 250, 200, 200, 0x22AA66), 3);  // slips in under
        one.render(stage);
        four.render(stage);
        render::Renderer fresh(1280, 768, 1);
        fresh.render(stage);
        ASSERT_EQ(std::memcmp(one.pixels(), fresh.pixels(), bytes), 0);
        ASSERT_EQ(std::memcmp(four.pixels(), fresh.pixels(), bytes), 0);
        // Frames 11 to 19 lie after the backdrop has been still for a while and before it moves at
        // 20. The least count is kept, so a single frame that blends only the mover is enough.
        if (frame > 10 && frame < 20) leastComposited = std::min(leastComposited, one.lastStats().composited);
    }
    EXPECT_EQ(leastComposited, 1);  // only the mover is blended once the backdrop is kept
}

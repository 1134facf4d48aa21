/*
 * Exercises the display tree from coordinates up to change tracking. Small trees are built from
 * the fixture's boxes and other display objects, changed, and then asked for points, bounds, hits,
 * child order or version counters. Events land in the shared trace in the order they are heard, so
 * a test clears it before the step it wants to see. The stage's revision follows changes to the
 * visible picture, while an object's contentVersion follows only what it draws itself.
 */
#include <cmath>

#include "RuntimeFixture.h"
#include "runtime/Bitmap.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"

using rt::Event;

namespace {
void expectRect(const rt::Rect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-6);
    EXPECT_NEAR(r.y, y, 1e-6);
    EXPECT_NEAR(r.width, w, 1e-6);
    EXPECT_NEAR(r.height, h, 1e-6);
}
}  // namespace

TEST_F(RuntimeTest, TransformScalesThenRotatesThenTranslates) {
    auto s = box(100, 50, 10, 20);
    s->setScaleX(2);
    s->setRotation(90);
    rt::Point p = s->localToGlobal({10, 0});  // scaled to (20, 0), rotated to (0, 20)
    // The rotated offset (0, 20) added to the position (100, 50) gives (100, 70).
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 70, 1e-9);
    rt::Point back = s->globalToLocal(p);
    EXPECT_NEAR(back.x, 10, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    s->setRotation(270);
    // Angles read back within half a turn of zero: 270 - 360 = -90.
    EXPECT_DOUBLE_EQ(s->rotation(), -90);
}

// The cached inverses follow every change of an ancestor, set by component or as a whole matrix.
TEST_F(RuntimeTest, StageToLocalFollowsAncestorChangesAndZeroScale) {
    auto outer = box(40, 30, 100, 100);
    auto inner = box(10, 5, 20, 20);
    stage.addChild(outer);
    outer->addChild(inner);
    const rt::Point local{3, 7};
    // Goes out through the forward transform and back through the inverse, so an inverse left
    // stale by an ancestor's change shows up as a point that does not return to (3, 7).
    auto roundTrip = [&] {
        rt::Point g = inner->localToGlobal(local);
        rt::Point back = inner->globalToLocal(g);
        EXPECT_NEAR(back.x, local.x, 1e-9);
        EXPECT_NEAR(back.y, local.y, 1e-9);
        return g;
    };
    const rt::Point before = roundTrip();
    outer->setRotation(30);
    outer->setScaleY(1.5);
    // The round trip alone would also pass if both directions ignored the parent's change, so the
    // global point itself has to have moved.
    EXPECT_GT(std::abs(roundTrip().x - before.x), 1) << "the parent's change moved the point";
    outer->setTransform(rt::Matrix{1, 0.4, -0.3, 1, 5, 6});  // with skew
    roundTrip();
    EXPECT_TRUE(inner->hitTestPoint(inner->localToGlobal({10, 10}).x, inner->localToGlobal({10, 10}).y, true));

    outer->setScaleX(0);  // scaled to nothing: covers no point, maps every point to its origin
    const rt::Point g = inner->localToGlobal({10, 10});
    EXPECT_FALSE(inner->hitTestPoint(g.x, g.y, true));
    const rt::Point zero = inner->globalToLocal({500, 500});
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    // Leaving zero scale must rebuild the inverse; one kept from the collapsed state would send
    // the point to (0, 0) instead of (3, 7).
    outer->setScaleX(1);
    roundTrip();
}

TEST_F(RuntimeTest, BoundsCoverTheSubtreeInTheRequestedSpace) {
    auto parent = box(100, 100, 10, 10);
    auto child = box(50, 0, 20, 30);
    parent->addChild(child);
    parent->setScale(2);
    stage.addChild(parent);
    // In its own space the parent's scale does not count: its 10 x 10 box joined with the child's
    // span of x 50 to 70 and y 0 to 30 gives 70 x 30.
    expectRect(parent->getBounds(parent.get()), 0, 0, 70, 30);
    // A null target asks for global space, where the position (100, 100) and the scale of 2 apply:
    // 70 x 30 becomes 140 x 60.
    expectRect(parent->getBounds(nullptr), 100, 100, 140, 60);
    expectRect(child->getBounds(parent.get()), 50, 0, 20, 30);
    EXPECT_DOUBLE_EQ(parent->width(), 140);
    // Width and height are measured in the object's parent's space, so the parent's scale of 2
    // leaves the child's height at 30.
    EXPECT_DOUBLE_EQ(child->height(), 30);

    parent->setWidth(35);  // through the scale
    // The subtree is 70 wide unscaled, so a width of 35 needs a scale of 35 / 70 = 0.5.
    EXPECT_DOUBLE_EQ(parent->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(parent->width(), 35);

    auto tf = std::make_shared<rt::TextField>();
    tf->setScale(2);
    tf->setWidth(300);  // a text field changes its box instead
    // The box is set in local units: 300 / 2 = 150, with the scale left at 2.
    EXPECT_DOUBLE_EQ(tf->boxWidth(), 150);
    EXPECT_DOUBLE_EQ(tf->scaleX(), 2);
}

TEST_F(RuntimeTest, HitTestPointByShapeOrByBox) {
    auto circle = std::make_shared<rt::Shape>();
    circle->graphics().beginFill(0xFF0000);
    circle->graphics().drawCircle(50, 50, 50);
    auto ring = std::make_shared<rt::Shape>();  // a stroke only, 10 px wide
    ring->graphics().lineStyle(10, 0);
    ring->graphics().moveTo(0, 0);
    ring->graphics().lineTo(100, 0);
    auto curve = std::make_shared<rt::Shape>();  // a filled quadratic bump over the base line
    curve->graphics().beginFill(0);
    curve->graphics().moveTo(0, 0);
    curve->graphics().curveTo(50, -100, 100, 0);
    curve->graphics().lineTo(0, 0);
    curve->graphics().endFill();
    auto holed = std::make_shared<rt::Shape>();  // same-direction rects: non-zero keeps the inner one filled
    holed->graphics().beginFill(0);
    holed->graphics().drawRect(0, 0, 100, 100);
    holed->graphics().drawRect(25, 25, 50, 50);
    for (auto* s : {circle.get(), ring.get(), curve.get(), holed.get()}) s->setPosition(200, 100);

    struct Case {
        const char* what;
        rt::Shape* shape;
        double x, y;
        bool byShape, byBox;
    };
    // Points are global, with each shape moved by (200, 100). The stroke reaches 5 px to either
    // side of y = 100, so 104 hits and 106 misses even the box. The curve rises to half its
    // control height, so its box starts at y = 50: (205, 55) is inside the box, but there the
    // curve is less than 10 px high.
    const Case cases[] = {
        {"circle centre", circle.get(), 250, 150, true, true},
        {"circle box corner", circle.get(), 203, 103, false, true},
        {"outside", circle.get(), 190, 150, false, false},
        {"on the stroke", ring.get(), 250, 104, true, true},
        {"beside the stroke", ring.get(), 250, 106, false, false},
        {"under the bump", curve.get(), 250, 70, true, true},
        {"bump box corner", curve.get(), 205, 55, false, true},
        {"inner rect", holed.get(), 250, 150, true, true},
    };
    for (const auto& c : cases) {
        // None of these shapes is on the stage; the answer needs only the object's own transform
        // and graphics.
        EXPECT_EQ(c.shape->hitTestPoint(c.x, c.y, true), c.byShape) << c.what;
        EXPECT_EQ(c.shape->hitTestPoint(c.x, c.y, false), c.byBox) << c.what;
    }
    circle->setVisible(false);
    EXPECT_TRUE(circle->hitTestPoint(250, 150, true)) << "hidden objects answer too";
}

TEST_F(RuntimeTest, HitTestObjectComparesStageBounds) {
    auto a = box(0, 0, 10, 10), b = box(5, 5, 10, 10), c = box(20, 0, 5, 5);
    // a spans 0 to 10 and b 5 to 15 on both axes, so they overlap; c starts at x = 20, clear of a.
    EXPECT_TRUE(a->hitTestObject(*b));
    EXPECT_FALSE(a->hitTestObject(*c));
}

TEST_F(RuntimeTest, ChildOrderNamesAndIndices) {
    auto p = std::make_shared<rt::Sprite>();
    auto a = box(0, 0, 1, 1, "a"), b = box(0, 0, 1, 1, "b"), c = box(0, 0, 1, 1, "c");
    p->addChild(a);
    p->addChild(b);
    // Inserting at 0 pushes the others up, giving c, a, b.
    p->addChildAt(c, 0);
    EXPECT_EQ(p->getChildAt(0), c);
    EXPECT_EQ(p->getChildByName("b"), b);
    EXPECT_EQ(p->getChild<rt::Sprite>("a"), a);
    // An index past the end gives null rather than throwing.
    EXPECT_EQ(p->getChildAt(7), nullptr);
    // The order is now a, b, c; swapping a with c below makes it c, b, a.
    p->setChildIndex(c.get(), 2);
    EXPECT_EQ(p->getChildIndex(c.get()), 2);
    p->swapChildren(a.get(), c.get());
    EXPECT_EQ(p->getChildAt(0), c);
    EXPECT_EQ(p->getChildAt(2), a);
    p->addChild(c);  // re-adding moves it to the top
    // c left index 0 before being appended, so the order is b, a, c and the count stays 3.
    EXPECT_EQ(p->getChildAt(2), c);
    EXPECT_EQ(p->numChildren(), 3);
    EXPECT_TRUE(p->contains(c.get()));
    // An object counts as contained in itself.
    EXPECT_TRUE(p->contains(p.get()));
    // Removing an object that is not a child returns null and does not throw.
    EXPECT_EQ(p->removeChild(box(0, 0, 1, 1).get()), nullptr);
    // c is already a child of p, so taking p in would close a loop in the tree.
    EXPECT_THROW(c->addChild(p), std::invalid_argument);
}

TEST_F(RuntimeTest, StageEventsReachTheWholeSubtreeAddedBubbles) {
    auto outer = std::make_shared<rt::Sprite>();
    auto inner = std::make_shared<rt::Sprite>();
    outer->addChild(inner);
    record(*outer, Event::ADDED_TO_STAGE, "outer+");
    record(*inner, Event::ADDED_TO_STAGE, "inner+");
    record(*outer, Event::REMOVED_FROM_STAGE, "outer-");
    record(*inner, Event::REMOVED_FROM_STAGE, "inner-");
    record(stage, Event::ADDED, "stage heard added");
    // The removal event must go out before the object is detached, so that a listener can still
    // reach the stage it is leaving.
    inner->addEventListener(Event::REMOVED_FROM_STAGE, rt::ListenerKey::named(this, "check"),
                            [&](Event&) { EXPECT_NE(inner->stage(), nullptr) << "still on the stage"; });

    stage.addChild(outer);
    // ADDED bubbles up to the stage before the subtree is told it is on the stage, and the parent
    // is told before its child.
    EXPECT_EQ(trace, (std::vector<std::string>{"stage heard added", "outer+", "inner+"}));
    EXPECT_EQ(inner->stage(), &stage);

    trace.clear();
    auto other = std::make_shared<rt::Sprite>();  // off the stage
    other->addChild(outer);                       // takes it off the stage
    // No ADDED reaches the stage this time, because the new parent is not under it.
    EXPECT_EQ(trace, (std::vector<std::string>{"outer-", "inner-"}));
    EXPECT_EQ(inner->stage(), nullptr);

    trace.clear();
    auto onStage = std::make_shared<rt::Sprite>();
    stage.addChild(onStage);
    // Putting onStage itself on the stage was also heard as added; dropping that leaves only the
    // events of the move below.
    trace.clear();
    onStage->addChild(outer);
    EXPECT_EQ(trace, (std::vector<std::string>{"stage heard added", "outer+", "inner+"}));
}

TEST_F(RuntimeTest, RevisionFollowsPictureChangesContentVersionOnlyContent) {
    auto s = box(0, 0, 10, 10);
    stage.addChild(s);
    auto content = s->contentVersion();

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool content;
    };
    auto tf = std::make_shared<rt::TextField>();
    auto bmp = std::make_shared<rt::Bitmap>();
    stage.addChild(tf);
    stage.addChild(bmp);
    // The order matters: hiding s comes last, because changes to an object that is already hidden
    // would not move the revision. The reorder is a real move, as tf and bmp sit above s by then.
    const Change changes[] = {
        {"x", [&] { s->setX(5); }, false},
        {"rotation", [&] { s->setRotation(10); }, false},
        {"alpha", [&] { s->setAlpha(0.5); }, false},
        {"filters", [&] { s->setFilters({rt::GlowFilter{}}); }, false},
        {"child added", [&] { s->addChild(box(0, 0, 1, 1)); }, false},
        {"reorder", [&] { stage.setChildIndex(s.get(), 2); }, false},
        {"graphics", [&] { s->graphics().lineTo(3, 3); }, true},
        {"visible", [&] { s->setVisible(false); }, false},
    };
    for (const auto& c : changes) {
        auto rev = stage.revision();
        auto ver = s->contentVersion();
        c.apply();
        EXPECT_GT(stage.revision(), rev) << c.what;
        // Compares both ways: a content change must raise the version, and any other change must
        // leave it alone.
        EXPECT_EQ(s->contentVersion() > ver, c.content) << c.what;
    }
    EXPECT_GT(s->contentVersion(), content);

    auto rev = stage.revision();
    auto tv = tf->contentVersion();
    tf->setText("hello");
    EXPECT_GT(tf->contentVersion(), tv);
    tv = tf->contentVersion();
    tf->setText("hello");  // rewritten unchanged, as counters do every frame
    EXPECT_EQ(tf->contentVersion(), tv);
    bmp->setBitmapData(std::make_shared<rt::BitmapData>(2, 2));
    EXPECT_GT(stage.revision(), rev);
    rev = stage.revision();
    s->setX(s->x());  // no change, no new frame
    EXPECT_EQ(stage.revision(), rev);
}

TEST_F(RuntimeTest, ChangesUnderAHiddenObjectAskForNoFrameUntilItShows) {
    auto parent = box(0, 0, 10, 10);
    auto child = box(0, 0, 5, 5);
    parent->addChild(child);
    stage.addChild(parent);
    parent->setVisible(false);
    auto rev = stage.revision();
    // Hiding and showing the child are both here because neither can be seen under a hidden
    // parent. The last entry moves the hidden object itself.
    const std::function<void()> hidden[] = {
        [&] { child->setX(7); },
        [&] { child->setAlpha(0.3); },
        [&] { child->graphics().lineTo(2, 2); },
        [&] { child->addChild(box(0, 0, 1, 1)); },
        [&] { child->setVisible(false); },
        [&] { child->setVisible(true); },
        [&] { parent->setX(3); },
    };
    for (const auto& change : hidden) change();
    // One comparison after the whole list is enough, since a raised revision would still show
    // here.
    EXPECT_EQ(stage.revision(), rev);
    parent->setVisible(true);
    // Showing the parent has to raise the revision, as that is when the changes held back above
    // come into view.
    EXPECT_GT(stage.revision(), rev);
    rev = stage.revision();
    // The list above left the child visible, so with its parent shown this really takes something
    // off the picture.
    child->setVisible(false);  // hiding what shows is a change
    EXPECT_GT(stage.revision(), rev);
}

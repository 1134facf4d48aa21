/*
 * Feeds queued pointer and key input to a runtime and checks which object each event reaches. A
 * test builds a small scene on the fixture's stage, queues positions and calls tick(), which works
 * through the queue and sends the events. watch() turns them into name:type strings in the shared
 * trace, so a whole sequence can be compared as one list, while targetAt() asks for the hit object
 * directly, without a tick.
 */
#include "RuntimeFixture.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"

using rt::MouseEvent;

namespace {
const char* const ALL[] = {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP,  MouseEvent::CLICK,    MouseEvent::MOUSE_OVER,
                           MouseEvent::MOUSE_OUT,  MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT, MouseEvent::MOUSE_MOVE};
}

class PointerTest : public RuntimeTest {
protected:
    // Records "name:type" for events whose target is obj (not ones bubbling through it).
    void watch(rt::DisplayObject& obj, const std::string& name) {
        // Each type gets its own key, the name joined with the type, so the listeners on one
        // object stay apart.
        for (const char* type : ALL)
            obj.addEventListener(type, rt::ListenerKey::named(this, name + type), [this, name, &obj](rt::Event& e) {
                if (e.target() == &obj) trace.push_back(name + ":" + e.type());
            });
    }
    // pointerTarget() gives null where nothing is hit; mapping that to the stage lets a miss be
    // compared like any other target.
    rt::DisplayObject* targetAt(double x, double y) {
        rt::DisplayObject* t = runtime.pointerTarget(x, y);
        return t ? t : &stage;
    }
};

TEST_F(PointerTest, TargetIsTheTopmostObjectThatTakesThePointer) {
    auto back = box(0, 0, 100, 100, "back");
    auto front = box(0, 0, 100, 100, "front");
    stage.addChild(back);
    stage.addChild(front);
    auto shape = std::make_shared<rt::Shape>();
    shape->graphics().beginFill(0);
    // The circle's box runs from 280 to 320 on both axes. The point (282, 282) lies in it, but is
    // about 25.5 from the centre (18 on each axis), beyond the radius of 20.
    shape->graphics().drawCircle(300, 300, 20);
    auto holder = std::make_shared<rt::Sprite>();
    holder->addChild(shape);
    stage.addChild(holder);

    EXPECT_EQ(targetAt(50, 50), front.get());
    EXPECT_EQ(targetAt(300, 300), holder.get()) << "a shape's container takes its hits";
    EXPECT_EQ(targetAt(282, 282), &stage) << "inside the circle's box but not the circle";
    EXPECT_EQ(targetAt(500, 500), &stage);

    front->setMouseEnabled(false);
    EXPECT_EQ(targetAt(50, 50), back.get()) << "mouseEnabled false falls through";
    front->setMouseEnabled(true);
    front->setVisible(false);
    EXPECT_EQ(targetAt(50, 50), back.get()) << "hidden objects are skipped";
    front->setVisible(true);
    // A zero scale leaves a matrix with no inverse, so a point can't be mapped into front's own
    // space. (0, 0) is tested because the collapsed front still passes through it.
    front->setScaleX(0);
    EXPECT_EQ(targetAt(0, 0), back.get()) << "scaled to nothing covers nothing";
    front->setScaleX(1);

    auto child = box(10, 10, 20, 20, "child");
    front->addChild(child);
    EXPECT_EQ(targetAt(15, 15), child.get());
    front->setMouseChildren(false);
    EXPECT_EQ(targetAt(15, 15), front.get()) << "mouseChildren false takes the event for its children";

    auto field = std::make_shared<rt::TextField>();
    field->setPosition(600, 0);
    field->setBoxSize(50, 20);
    stage.addChild(field);
    EXPECT_EQ(targetAt(640, 15), field.get()) << "text fields are hit by their box";
}

TEST_F(PointerTest, ClickOnlyWhenDownAndUpOnTheSameObject) {
    auto a = box(0, 0, 100, 100, "a");
    auto b = box(200, 0, 100, 100, "b");
    stage.addChild(a);
    stage.addChild(b);
    int clicks = 0;
    a->addEventListener(MouseEvent::CLICK, rt::ListenerKey::named(this, "c"), [&](rt::Event& e) {
        auto& me = static_cast<MouseEvent&>(e);
        EXPECT_DOUBLE_EQ(me.stageX, 60);
        EXPECT_DOUBLE_EQ(me.localX, 60);
        ++clicks;
    });
    // Press on a and release on b must not click a. The second pair ends 10 further right but
    // still on a, so it clicks, and the event carries the release point. a sits at the stage
    // origin, which makes local and stage x equal.
    runtime.queuePointerDown(50, 50);
    runtime.queuePointerUp(250, 50);
    runtime.tick();
    EXPECT_EQ(clicks, 0);
    runtime.queuePointerDown(50, 50);
    runtime.queuePointerUp(60, 50);
    runtime.tick();
    EXPECT_EQ(clicks, 1);
    EXPECT_DOUBLE_EQ(stage.mouseX(), 60);
}

TEST_F(PointerTest, OverOutAndRollEventsFollowThePointer) {
    auto group = std::make_shared<rt::Sprite>();
    auto a = box(0, 0, 100, 100);
    auto b = box(100, 0, 100, 100);
    group->addChild(a);
    group->addChild(b);
    stage.addChild(group);
    watch(*group, "group");
    watch(*a, "a");
    watch(*b, "b");

    // Leaving runs from the inner object outward, entering from the group inward. Crossing from a
    // to b stays inside the group, so the group rolls over once at the start and out once at the
    // end.
    runtime.queuePointerMove(50, 50);
    runtime.queuePointerMove(150, 50);
    runtime.queuePointerMove(500, 50);
    runtime.tick();
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "group:rollOver", "a:rollOver", "a:mouseOver", "a:mouseMove",           // enter a
                         "a:mouseOut", "a:rollOut", "b:rollOver", "b:mouseOver", "b:mouseMove",  // a -> b
                         "b:mouseOut", "b:rollOut", "group:rollOut",                             // leave
                     }));
}

TEST_F(PointerTest, ClickOnAnEventLinkSendsLinkWithTheTextAfterThePrefix) {
    auto field = std::make_shared<rt::TextField>();
    field->setBoxSize(300, 40);
    field->setHtmlText("go <a href=\"event:openShop\">shop</a>");
    stage.addChild(field);
    std::vector<std::string> links;
    field->addEventListener(rt::TextEvent::LINK, rt::ListenerKey::named(this, "l"),
                            [&](rt::Event& e) { links.push_back(static_cast<rt::TextEvent&>(e).text); });
    // Tags don't count as characters: in "go shop" index 4 is the h of the link and index 0 the
    // plain g. The field stays at the stage origin, so its character boxes serve as stage
    // positions.
    auto box = field->getCharBoundaries(4);
    ASSERT_TRUE(box);
    double lx = box->x + box->width / 2, ly = box->y + box->height / 2;
    runtime.queuePointerDown(lx, ly);
    runtime.queuePointerUp(lx, ly);
    auto plain = field->getCharBoundaries(0);
    runtime.queuePointerDown(plain->x + 1, ly);
    runtime.queuePointerUp(plain->x + 1, ly);
    runtime.tick();
    EXPECT_EQ(links, std::vector<std::string>{"openShop"});
}

TEST_F(PointerTest, KeysGoToTheStage) {
    std::vector<std::uint32_t> keys;
    stage.addEventListener(rt::KeyboardEvent::KEY_DOWN, rt::ListenerKey::named(this, "k"),
                           [&](rt::Event& e) { keys.push_back(static_cast<rt::KeyboardEvent&>(e).keyCode); });
    runtime.queueKeyDown(rt::Keys::BACK);
    runtime.queueKeyUp(rt::Keys::BACK);
    runtime.queueKeyDown(rt::Keys::MENU);
    runtime.tick();
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{rt::Keys::BACK, rt::Keys::MENU}));
}

namespace {
// A box that counts how often the pointer is tested against it.
class CountingBox : public rt::Sprite {
public:
    CountingBox() {
        graphics().beginFill(0x808080);
        graphics().drawRect(0, 0, 100, 100);
    }
    bool hitTestContent(rt::Point local, bool shape) const override {
        ++tests;
        return rt::Sprite::hitTestContent(local, shape);
    }
    mutable int tests = 0;
};
}  // namespace

TEST_F(PointerTest, HoverIsTestedAgainOnlyWhenThePointerMovedOrTheStageChanged) {
    auto probe = std::make_shared<CountingBox>();
    stage.addChild(probe);
    watch(*probe, "probe");
    EXPECT_EQ(probe->tests, 0);  // the pointer was never over the window

    runtime.queuePointerMove(50, 50);
    runtime.tick();
    EXPECT_EQ(probe->tests, 1);  // one test for the move, none more in the same tick
    EXPECT_EQ(trace, (std::vector<std::string>{"probe:rollOver", "probe:mouseOver", "probe:mouseMove"}));

    ticks(3);
    EXPECT_EQ(probe->tests, 1);  // still pointer, still stage

    trace.clear();
    // Changing the position is enough to have hover worked out again on the next tick. No
    // mouseMove follows, as the pointer itself stood still.
    probe->setX(200);  // moves away from under the still pointer
    runtime.tick();
    EXPECT_EQ(probe->tests, 2);
    EXPECT_EQ(trace, (std::vector<std::string>{"probe:mouseOut", "probe:rollOut"}));

    trace.clear();
    probe->setX(0);
    runtime.tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"probe:rollOver", "probe:mouseOver"}));
    ticks(2);
    EXPECT_EQ(probe->tests, 3);
}

TEST_F(PointerTest, HitTestsFollowTransformChangesThroughTheCachedInverse) {
    auto outer = std::make_shared<rt::Sprite>();
    auto inner = box(0, 0, 10, 10, "inner");
    outer->addChild(inner);
    stage.addChild(outer);
    // One step of a running sequence: change is applied on top of what earlier steps left behind,
    // then the point is tested. An empty change probes a second point in the same state.
    struct Case {
        const char* what;
        std::function<void()> change;
        double x, y;
        bool hit;
    };
    // With outer at (100, 100), the scale of 4 makes inner cover 100 to 140 on both axes. The
    // quarter turn swings it to x 60 to 100, so (65, 135) maps back to (8.75, 8.75) inside the 10
    // by 10 box, while (135, 135) misses. The new matrix replaces turn and scale together, giving
    // 100 to 120.
    const std::vector<Case> cases = {
        {"moved", [&] { outer->setPosition(100, 100); }, 105, 105, true},
        {"old place", [] {}, 5, 5, false},
        {"scaled", [&] { inner->setScale(4); }, 135, 135, true},
        {"rotated", [&] { inner->setRotation(90); }, 65, 135, true},
        {"rotated, old side", [] {}, 135, 135, false},
        {"matrix set",
         [&] {
             inner->setTransform(rt::Matrix{2, 0, 0, 2, 0, 0});
         },
         115, 115, true},
        {"scaled to nothing", [&] { outer->setScaleX(0); }, 100, 105, false},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(targetAt(c.x, c.y) == inner.get(), c.hit) << c.what;
    }
}

// Cases the game leans on across dispatch, stage membership, hover, clips and the clock.
#include "RuntimeFixture.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"

using rt::Event;
using rt::ListenerKey;
using rt::MouseEvent;

TEST_F(RuntimeTest, ListenersOfThePathAreTakenBeforeAnyRuns) {
    auto outer = std::make_shared<rt::Sprite>();
    auto inner = std::make_shared<rt::Sprite>();
    stage.addChild(outer);
    outer->addChild(inner);
    record(*outer, "x", "outer-old");
    inner->addEventListener("x", ListenerKey::named(this, "target"), [&](Event&) {
        trace.push_back("inner");
        outer->removeEventListener("x", ListenerKey::named(outer.get(), "outer-old"));
        record(stage, "x", "stage-new");  // e.g. "a click anywhere closes the popup just opened"
    });
    Event e("x", true);
    inner->dispatchEvent(e);
    // The listeners along the path were gathered before inner's ran, so outer-old still runs after
    // its removal, and stage-new, added too late, doesn't. Both changes show in the second
    // dispatch.
    EXPECT_EQ(trace, (std::vector<std::string>{"inner", "outer-old"}));
    trace.clear();
    inner->dispatchEvent(e);
    EXPECT_EQ(trace, (std::vector<std::string>{"inner", "stage-new"}));
}

TEST_F(RuntimeTest, ReparentingOnTheStageLeavesThenJoins) {
    auto from = std::make_shared<rt::Sprite>();
    auto to = std::make_shared<rt::Sprite>();
    auto child = std::make_shared<rt::Sprite>();
    auto grandchild = std::make_shared<rt::Sprite>();
    child->addChild(grandchild);
    stage.addChild(from);
    stage.addChild(to);
    from->addChild(child);
    record(*from, Event::REMOVED, "from:removed");
    record(*to, Event::ADDED, "to:added");
    record(*child, Event::REMOVED_FROM_STAGE, "child-");
    record(*grandchild, Event::REMOVED_FROM_STAGE, "grandchild-");
    record(*child, Event::ADDED_TO_STAGE, "child+");
    record(*grandchild, Event::ADDED_TO_STAGE, "grandchild+");
    child->addEventListener(Event::ADDED_TO_STAGE, ListenerKey::named(this, "where"),
                            [&](Event&) { EXPECT_EQ(child->parent(), to.get()); });
    // No removeChild() comes first: addChild() takes the child out of its old parent by itself.
    // The whole leaving, parent before descendants, is finished before the joining starts, and by
    // then child already reports its new parent.
    to->addChild(child);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"from:removed", "child-", "grandchild-", "to:added", "child+", "grandchild+"}));
    EXPECT_EQ(from->numChildren(), 0);
}

// Records hover changes alone: with no move, press or click events in the trace, a pointer move
// that crosses no edge leaves nothing.
class HoverTest : public RuntimeTest {
protected:
    void watch(rt::DisplayObject& obj, const std::string& name) {
        for (const char* type :
             {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT})
            obj.addEventListener(type, ListenerKey::named(this, name + type), [this, name, &obj](Event& e) {
                if (e.target() == &obj) trace.push_back(name + ":" + e.type());
            });
    }
};

TEST_F(HoverTest, NestedObjectsRollOnlyAtTheirOwnEdge) {
    auto parent = box(0, 0, 200, 200, "parent");
    auto child = box(50, 50, 50, 50, "child");
    parent->addChild(child);
    stage.addChild(parent);
    watch(*parent, "p");
    watch(*child, "c");
    runtime.queuePointerMove(10, 10);
    // The child lies within the parent, so stepping onto it at (60, 60) takes mouseOver from the
    // parent but not the roll. That is why p:mouseOut comes without p:rollOut, and the way back
    // gives p:mouseOver without a second p:rollOver.
    runtime.queuePointerMove(60, 60);
    runtime.queuePointerMove(10, 10);
    runtime.tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"p:rollOver", "p:mouseOver",                  // onto the parent
                                               "p:mouseOut", "c:rollOver", "c:mouseOver",    // into the child
                                               "c:mouseOut", "c:rollOut", "p:mouseOver"}));  // back out
}

TEST_F(HoverTest, AStillPointerNoticesWhatMovesUnderItOrGoes) {
    auto under = box(0, 0, 100, 100, "under");
    auto cover = box(300, 0, 100, 100, "cover");
    stage.addChild(under);
    stage.addChild(cover);
    watch(*under, "under");
    watch(*cover, "cover");
    runtime.queuePointerMove(50, 50);
    runtime.tick();
    trace.clear();

    // cover was added after under, so it lies on top once they overlap. They are siblings, so
    // entering one means rolling out of the other, unlike a parent and its child.
    cover->setX(0);  // a popup slides over the pointer
    runtime.tick();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"under:mouseOut", "under:rollOut", "cover:rollOver", "cover:mouseOver"}));
    trace.clear();
    stage.removeChild(cover);  // and goes away
    runtime.tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"under:rollOver", "under:mouseOver"}));
    trace.clear();
    runtime.tick();
    EXPECT_TRUE(trace.empty()) << "nothing changed, nothing sent";
}

TEST_F(RuntimeTest, ShortFadeEndsOnItsTickWhateverTickItStartsOn) {
    auto s = box(0, 0, 10, 10);
    // Each run uses four ticks, three for the fade and one extra, so the starts fall on ticks 0,
    // 4, 8 and on to 44. Rounding can differ between them, and an elapsed time a hair under 100 ms
    // must not cost a fourth tick.
    for (int run = 0; run < 12; ++run) {  // starts on every phase of the 1000/30 ms grid
        int done = 0;
        auto tween = rt::AlphaTween::start(s, 0.1, 1.0, 0.0);  // 100 ms: three ticks
        tween->addEventListener(Event::COMPLETE, ListenerKey::named(this, "d"), [&](Event&) { ++done; });
        std::uint64_t began = runtime.tickCount();
        while (!done && runtime.tickCount() < began + 10) runtime.tick();
        EXPECT_EQ(runtime.tickCount() - began, 3u) << "started after tick " << began;
        runtime.tick();  // the next one starts one tick further on the grid
    }
}

TEST_F(RuntimeTest, TimersStoppedRestartedAndMadeFromTheirOwnCallbacks) {
    std::vector<std::string> seen;
    auto note = [&](const std::string& what) { seen.push_back(what + "@" + std::to_string(runtime.tickCount())); };
    ticks(7);  // off the 1000 ms grid of tick 0

    // At 30 ticks a second, 100 ms is 3 ticks: started at tick 7, the stopper fires at 10 and 13.
    // Its repeat count of 0 sets no end, so its own listener has to stop it.
    rt::Timer stopper(100, 0);
    stopper.addEventListener(rt::TimerEvent::TIMER, ListenerKey::named(this, "s"), [&](Event&) {
        note("stopper");
        if (stopper.currentCount() == 2) stopper.stop();
    });
    stopper.start();
    rt::TimerId every = 0;
    int calls = 0;
    // The callback reads every by reference, because the id isn't known until setInterval() has
    // returned. 1000 ms is 30 ticks, which gives 37 and 67.
    every = rt::setInterval(
        [&] {
            note("interval");
            if (++calls == 2) rt::clearInterval(every);
        },
        1000);
    // 250 ms is 7.5 ticks, so this falls due between ticks 14 and 15 and runs at 15. The zero
    // delay asked for inside it waits for tick 16 rather than running in the same one.
    rt::setTimeout(
        [&] {
            note("outer");
            rt::setTimeout([&] { note("inner"); }, 0);
            rt::setTimeout([&] { note("inner1000"); }, 1000);
        },
        250);
    // Runs on to tick 107, past 16 and 97, where a third call of stopper or interval would have
    // come.
    ticks(100);
    EXPECT_EQ(seen, (std::vector<std::string>{"stopper@10", "stopper@13", "outer@15", "inner@16", "interval@37",
                                              "inner1000@45", "interval@67"}));
    EXPECT_FALSE(stopper.running());
    EXPECT_EQ(stopper.currentCount(), 2);
}

TEST_F(RuntimeTest, GotoAndPlayFromAClickRunsThatFrameAndPlaysOn) {
    auto tl = std::make_shared<rt::Timeline>(6);
    tl->label("go", 4);
    auto clip = std::make_shared<rt::MovieClip>(tl);
    for (int f = 1; f <= 6; ++f) clip->addFrameScript(f, [this, f] { trace.push_back("f" + std::to_string(f)); });
    clip->addFrameScript(1, [&] {
        trace.push_back("f1");
        clip->stop();
    });
    clip->graphics().beginFill(0);
    clip->graphics().drawRect(0, 0, 50, 50);
    clip->addEventListener(MouseEvent::CLICK, ListenerKey::named(this, "click"), [&](Event&) {
        // The frame's script runs inside this call, which puts f4 ahead of the entry below. The
        // frame step of the same tick doesn't move the clip on, so the three ticks show frames 4,
        // 5 and 6.
        clip->gotoAndPlay("go");
        trace.push_back("clicked on " + std::to_string(clip->currentFrame()));
    });
    stage.addChild(clip);
    ticks(3);
    runtime.queuePointerDown(10, 10);
    runtime.queuePointerUp(10, 10);
    ticks(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"f1", "f4", "clicked on 4", "f5", "f6"}));
}

TEST_F(RuntimeTest, TimelineChildReappearingIsNewAndStaysBelowCodeChildren) {
    auto tl = std::make_shared<rt::Timeline>(3);
    tl->place(
        "back", [] { return std::make_shared<rt::Sprite>(); }, 1, 3);
    tl->place(
        "blink", [] { return std::make_shared<rt::Sprite>(); }, 1, 1);
    auto clip = std::make_shared<rt::MovieClip>(tl);
    stage.addChild(clip);
    auto code = box(0, 0, 1, 1, "code");
    clip->addChild(code);
    auto back = clip->getChildByName("back");
    // Holding on to the first blink keeps it alive, so the new one can't turn up at the same
    // address and pass for it.
    auto blink = clip->getChildByName("blink");
    ticks(4);  // frames 1, 2, 3, 1 again
    EXPECT_EQ(clip->currentFrame(), 1);
    // back spans the whole timeline and survives the jump from 3 to 1, while blink was dropped
    // after frame 1 and its factory runs again. The new one goes in between back and code, not on
    // top.
    EXPECT_EQ(clip->getChildByName("back"), back);
    auto again = clip->getChildByName("blink");
    ASSERT_TRUE(again);
    EXPECT_NE(again, blink);
    EXPECT_EQ(clip->getChildIndex(back.get()), 0);
    EXPECT_EQ(clip->getChildIndex(again.get()), 1);
    EXPECT_EQ(clip->getChildIndex(code.get()), 2);
}

TEST(TextFieldReview, HtmlRoundTripKeepsTextAndTheFormatOfEveryCharacter) {
    const char* cases[] = {
        "<p align=\"right\">one</p><p align=\"center\">two<br>three</p>",
        "\n<b>lead</b> line",
        "a <a href=\"event:x&amp;y&quot;z\">q&lt;&gt;</a>\n\n",
        "<font size=\"30\" color=\"#00FF00\">big</font><font size=\"10\">small</font>",
        "&nbsp;&#x1F600;<u>under</u>",
    };
    for (const char* html : cases) {
        rt::TextField tf;
        tf.setHtmlText(html);
        rt::TextField copy;
        copy.setHtmlText(tf.htmlText());
        ASSERT_EQ(copy.text(), tf.text()) << html << " -> " << tf.htmlText();
        // A line break takes its paragraph's alignment either way; what is drawn must match.
        std::vector<bool> isBreak;  // per UTF-16 unit
        // The text is UTF-8, while character positions count UTF-16 units. Continuation bytes are
        // skipped, and a lead byte from 0xF0 up starts a character beyond 0xFFFF that takes two
        // units, hence the extra entry. U+1F600 is four bytes but two entries; the no-break space
        // is two bytes and one entry.
        for (unsigned char c : tf.text()) {
            if ((c & 0xC0) == 0x80) continue;
            isBreak.push_back(c == '\n');
            if (c >= 0xF0) isBreak.push_back(false);
        }
        ASSERT_EQ(static_cast<int>(isBreak.size()), tf.length());
        for (int i = 0; i < tf.length(); ++i) {
            auto a = tf.getTextFormat(i, i + 1), b = copy.getTextFormat(i, i + 1);
            if (isBreak[static_cast<std::size_t>(i)]) a.align = b.align = std::nullopt;
            EXPECT_EQ(a, b) << html << " at " << i << " -> " << tf.htmlText();
        }
    }
}

TEST_F(HoverTest, AClosedContainerIsOneObjectToThePointer) {
    auto button = box(0, 0, 200, 100, "button");
    auto left = box(0, 0, 100, 100), right = box(100, 0, 100, 100);
    button->addChild(left);
    button->addChild(right);
    // With its children closed off, button is the target on both halves, so crossing from left to
    // right at x 100 sends none of the watched events, and left and right stay silent.
    button->setMouseChildren(false);
    stage.addChild(button);
    watch(*button, "button");
    watch(*left, "left");
    watch(*right, "right");
    runtime.queuePointerMove(50, 50);
    runtime.queuePointerMove(150, 50);
    runtime.queuePointerMove(300, 50);
    runtime.tick();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"button:rollOver", "button:mouseOver", "button:mouseOut", "button:rollOut"}));
}

TEST_F(RuntimeTest, PressedObjectGoneBeforeTheReleaseClicksNothing) {
    auto a = box(0, 0, 100, 100, "a");
    auto b = box(0, 0, 100, 100, "b");
    stage.addChild(b);
    stage.addChild(a);
    record(*a, MouseEvent::CLICK, "a:click");
    record(*b, MouseEvent::CLICK, "b:click");
    record(*b, MouseEvent::MOUSE_UP, "b:up");
    // a lies on top and takes the press, then loses its last owner while its own event is being
    // sent. The release finds b underneath, which hears mouseUp but no click, because the press
    // was never on it.
    a->addEventListener(MouseEvent::MOUSE_DOWN, ListenerKey::named(this, "gone"), [&](Event&) {
        stage.removeChild(a);
        a.reset();  // its last owner
    });
    runtime.queuePointerDown(50, 50);
    runtime.queuePointerUp(50, 50);
    runtime.tick();
    EXPECT_EQ(trace, std::vector<std::string>{"b:up"});
    EXPECT_EQ(a, nullptr);
}

TEST_F(RuntimeTest, CaptureOnTheStageCanStopAPressBeforeItsTarget) {
    auto button = box(0, 0, 100, 100);
    stage.addChild(button);
    record(*button, MouseEvent::MOUSE_DOWN, "button");
    // Priority decides the order, not registration: 10 runs before -1. stopPropagation() keeps the
    // event from going on to the button but still lets the stage's other capture listener run.
    record(stage, MouseEvent::MOUSE_DOWN, "stage-capture-low", true, -1);
    stage.addEventListener(
        MouseEvent::MOUSE_DOWN, ListenerKey::named(this, "block"),
        [&](Event& e) {
            trace.push_back("stage-capture-high");
            e.stopPropagation();
        },
        true, 10);
    runtime.queuePointerDown(10, 10);
    runtime.tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"stage-capture-high", "stage-capture-low"}));
}

TEST_F(RuntimeTest, SelfGotoFromAScriptEnteredByAClickGoesOn) {
    auto tl = std::make_shared<rt::Timeline>(6);
    tl->label("here", 3);
    auto clip = std::make_shared<rt::MovieClip>(tl);
    clip->stop();
    for (int f = 1; f <= 6; ++f) clip->addFrameScript(f, [this, f] { trace.push_back("f" + std::to_string(f)); });
    // Going to the frame the clip is already on doesn't run its script again, or this one would
    // call itself without end. The second goto, made while the script is still running, does take
    // effect, so the clip is on 5 as soon as the outer call returns.
    clip->addFrameScript(3, [&] {
        trace.push_back("f3");
        clip->gotoAndStop("here");  // the frame it is on
        clip->gotoAndStop(5);
    });
    stage.addChild(clip);
    runtime.tick();
    clip->gotoAndStop("here");
    EXPECT_EQ(clip->currentFrame(), 5);
    clip->gotoAndStop(5);
    runtime.tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"f1", "f3", "f5"}));
}

TEST_F(RuntimeTest, AChildMovedByAStageListenerHearsOnlyItsOwnMove) {
    // A listener on the joining (or leaving) object moves one of its children to a container
    // that stays on the stage.
    for (const char* type : {Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE}) {
        SCOPED_TRACE(type);
        trace.clear();
        auto outer = std::make_shared<rt::Sprite>();
        auto inner = std::make_shared<rt::Sprite>();
        auto other = std::make_shared<rt::Sprite>();
        outer->addChild(inner);
        stage.addChild(other);
        if (type == std::string(Event::REMOVED_FROM_STAGE)) stage.addChild(outer);
        // In both cases inner counts as on the stage when this runs, so the move sends it one
        // leave and one join. outer's own change must not then be reported to inner as well, since
        // inner is no longer below it.
        outer->addEventListener(type, ListenerKey::named(this, "move"), [&](Event&) { other->addChild(inner); });
        record(*inner, Event::ADDED_TO_STAGE, "inner+");
        record(*inner, Event::REMOVED_FROM_STAGE, "inner-");
        if (type == std::string(Event::REMOVED_FROM_STAGE))
            stage.removeChild(outer);
        else
            stage.addChild(outer);
        EXPECT_EQ(trace, (std::vector<std::string>{"inner-", "inner+"}));
        EXPECT_EQ(inner->stage(), &stage);
        EXPECT_EQ(inner->parent(), other.get());
    }
}

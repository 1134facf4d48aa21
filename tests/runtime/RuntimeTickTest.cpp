/*
 * Checks what one tick does and in what order, and the clock that timers and tweens run on. Time
 * is the tick count times a frame length of 1000/30 ms, so a test steps ticks and can name the
 * exact tick on which something is due, with no real waiting. Timers, timeouts and tweens are
 * created without naming a runtime, yet follow the ticks of the fixture's one.
 */
#include "RuntimeFixture.h"
#include "runtime/MovieClip.h"
#include "runtime/Timer.h"

using rt::Event;

TEST_F(RuntimeTest, ATickRunsInputTimersPollHooksEnterFrameThenFrames) {
    auto button = box(0, 0, 50, 50);
    stage.addChild(button);
    button->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerKey::named(this, "in"),
                             [&](Event&) { trace.push_back("input"); });
    rt::setTimeout([&] { trace.push_back("timer"); }, 0);
    runtime.addPollHook([&] { trace.push_back("poll"); });
    record(*button, Event::ENTER_FRAME, "enterFrame");
    auto tl = std::make_shared<rt::Timeline>(2);
    auto clip = std::make_shared<rt::MovieClip>(tl);
    clip->addFrameScript(1, [&] { trace.push_back("frame1"); });
    clip->addFrameScript(2, [&] { trace.push_back("frame2"); });
    stage.addChild(clip);

    runtime.queuePointerDown(10, 10);
    // A zero timeout set before the tick already runs in it. By the next tick the press and the
    // timeout are used up, while the poll hook stays and runs again.
    runtime.tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"input", "timer", "poll", "enterFrame", "frame1"}));
    trace.clear();
    runtime.tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"poll", "enterFrame", "frame2"}));
}

TEST_F(RuntimeTest, EnterFrameReachesObjectsOffTheListInRegistrationOrder) {
    auto on = std::make_shared<rt::Sprite>();
    auto off = std::make_shared<rt::Sprite>();
    stage.addChild(on);
    // off has no parent and still hears enterFrame. It comes first because it registered first,
    // whatever the display list holds.
    record(*off, Event::ENTER_FRAME, "off");
    record(*on, Event::ENTER_FRAME, "on");
    runtime.tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"off", "on"}));

    trace.clear();
    off->removeEventListener(Event::ENTER_FRAME, rt::ListenerKey::named(off.get(), "off"));
    {
        auto temp = std::make_shared<rt::Sprite>();
        // temp is destroyed before the next tick, so the runtime must have let go of it and its
        // listener by then.
        record(*temp, Event::ENTER_FRAME, "temp");
    }  // dies with its listener
    runtime.tick();
    EXPECT_EQ(trace, std::vector<std::string>{"on"});

    trace.clear();
    on->removeListenersOf(on.get());  // the fixture keys listeners by their object
    runtime.tick();
    EXPECT_TRUE(trace.empty());
}

TEST_F(RuntimeTest, TimeIsTicksTimesFrameDuration) {
    ticks(30);
    // Exact equality needs time to be worked out from the tick count. Adding a rounded 33.33 ms to
    // a sum 3000 times could let the error pile up.
    EXPECT_EQ(runtime.now(), 1000.0);
    ticks(2970);
    EXPECT_EQ(runtime.now(), 100000.0);
}

TEST_F(RuntimeTest, TimerFiresOnTheVirtualClockAndCompletes) {
    rt::Timer timer(1000, 3);
    std::vector<std::pair<std::string, std::uint64_t>> seen;
    timer.addEventListener(rt::TimerEvent::TIMER, rt::ListenerKey::named(this, "t"),
                           [&](Event&) { seen.emplace_back("timer", runtime.tickCount()); });
    timer.addEventListener(rt::TimerEvent::TIMER_COMPLETE, rt::ListenerKey::named(this, "c"),
                           [&](Event&) { seen.emplace_back("complete", runtime.tickCount()); });
    timer.start();
    ticks(29);
    EXPECT_TRUE(seen.empty());
    // Makes 129 ticks in all, past tick 120, where a fourth firing would fall. The completion
    // comes on the same tick as the third firing, after it.
    ticks(100);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::uint64_t>>{
                        {"timer", 30}, {"timer", 60}, {"timer", 90}, {"complete", 90}}));
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.currentCount(), 3);
    timer.reset();
    EXPECT_EQ(timer.currentCount(), 0);
}

TEST_F(RuntimeTest, TimerDestroyedByItsOwnListenerStopsQuietly) {
    auto timer = std::make_unique<rt::Timer>(100, 1);
    int complete = 0;
    // The listener destroys the timer that is calling it. With a count of 1 the completion would
    // be next, and it must be dropped without touching the dead timer.
    timer->addEventListener(rt::TimerEvent::TIMER, rt::ListenerKey::named(this, "t"), [&](Event&) { timer.reset(); });
    timer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, rt::ListenerKey::named(this, "c"),
                            [&](Event&) { ++complete; });
    timer->start();
    ticks(10);
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(complete, 0);
}

TEST_F(RuntimeTest, TimeoutsAndIntervals) {
    int timeouts = 0, cancelled = 0, interval = 0;
    rt::setTimeout([&] { ++timeouts; }, 100);
    auto id = rt::setTimeout([&] { ++cancelled; }, 100);
    rt::clearTimeout(id);
    // Missed calls aren't made up for: about 33 ms pass per tick, yet the callback runs once.
    auto every = rt::setInterval([&] { ++interval; }, 1);  // far below a frame: once per tick
    ticks(2);
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(interval, 2);
    ticks(1);  // exactly 100 ms
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(interval, 3);
    rt::clearInterval(every);
    ticks(10);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(interval, 3);
}

TEST_F(RuntimeTest, AlphaTweenRunsOnTheClockAndLivesWithoutAnOwner) {
    auto s = box(0, 0, 10, 10);
    int done = 0;
    {
        // The local handle is gone at the closing brace, so the running tween has to be kept alive
        // elsewhere until it completes. The starting alpha is set at once, before any tick.
        auto tween = rt::AlphaTween::start(s, 1.0, 0.0, 1.0);
        tween->addEventListener(Event::COMPLETE, rt::ListenerKey::named(this, "d"), [&](Event&) { ++done; });
    }
    EXPECT_EQ(s->alpha(), 0.0);
    ticks(15);
    EXPECT_NEAR(s->alpha(), 0.5, 1e-9);
    ticks(14);
    EXPECT_EQ(done, 0);
    ticks(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(s->alpha(), 1.0);
    ticks(5);
    EXPECT_EQ(done, 1);
}

TEST_F(RuntimeTest, ApplicationEventsAndExit) {
    record(runtime.application(), Event::DEACTIVATE, "deactivate");
    record(runtime.application(), Event::ACTIVATE, "activate");
    record(runtime.application(), Event::EXITING, "exiting");
    runtime.queueDeactivate();
    runtime.tick();
    EXPECT_FALSE(runtime.active());
    runtime.queueActivate();
    runtime.queueExiting();
    runtime.tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"deactivate", "activate", "exiting"}));
    EXPECT_TRUE(runtime.active());
    EXPECT_TRUE(runtime.exitRequested());
}

// Uses no fixture, since the fixture's own runtime would already be current and the first check
// expects none.
TEST(RuntimeStack, NewestRuntimeIsCurrentUntilItGoes) {
    EXPECT_EQ(rt::Runtime::currentOrNull(), nullptr);
    EXPECT_THROW(rt::Runtime::current(), std::logic_error);
    rt::Runtime outer;
    {
        rt::Runtime inner;
        EXPECT_EQ(&rt::Runtime::current(), &inner);
    }
    EXPECT_EQ(&rt::Runtime::current(), &outer);
    EXPECT_EQ(outer.stage().stageWidth(), 1280);
    EXPECT_EQ(outer.stage().stageHeight(), 768);
    EXPECT_EQ(outer.stage().frameRate(), 30);
}

/*
 * Checks how events travel and who hears them: the order of phases and priorities, stopping and
 * preventing, listener identity, and what happens when listeners, the tree or an owner change in
 * the middle of a dispatch. Listeners write their names to the fixture's trace or raise a counter,
 * and the tests compare that with the expected order. A dispatch works from a path and a listener
 * list fixed when it starts, while an owner's life is checked again before its listener is called.
 */
#include "RuntimeFixture.h"
#include "runtime/Timer.h"

using rt::Event;
using rt::ListenerKey;

namespace {

// An owner that is no display object, to show that the lifetime rule hangs on ListenerOwner alone.
struct Counter : rt::ListenerOwner {
    int calls = 0;
    void on(Event&) { ++calls; }
};

// A pet that listens to the stage and, like a careless owner, never removes its listeners.
struct Pet : rt::Sprite {
    explicit Pet(int& heard) : heard_(heard) {}
    void onStageDown(rt::MouseEvent&) { ++heard_; }
    // Refers to a count held by the test, so it can still be read once the pet is gone.
    int& heard_;
};

}  // namespace

TEST_F(RuntimeTest, DispatchRunsCaptureFromTheStageDownThenTargetThenBubble) {
    auto outer = std::make_shared<rt::Sprite>();
    auto inner = std::make_shared<rt::Sprite>();
    stage.addChild(outer);
    outer->addChild(inner);
    for (auto* o : {static_cast<rt::DisplayObject*>(&stage), static_cast<rt::DisplayObject*>(outer.get()),
                    static_cast<rt::DisplayObject*>(inner.get())}) {
        std::string n = o == &stage ? "stage" : o == outer.get() ? "outer" : "inner";
        // Both listeners go on every object, the target included, so the trace also shows which of
        // them stay silent.
        record(*o, "ping", n + "-capture", true);
        record(*o, "ping", n + "-bubble", false);
    }
    std::vector<rt::EventPhase> phases;
    inner->addEventListener("ping", ListenerKey::named(this, "phase"),
                            [&](Event& e) { phases.push_back(e.eventPhase()); });

    Event bubbling("ping", true);
    inner->dispatchEvent(bubbling);
    // "inner-capture" is missing on purpose: a capture listener is called only on the target's
    // ancestors, not on the target itself.
    EXPECT_EQ(trace, (std::vector<std::string>{"stage-capture", "outer-capture", "inner-bubble", "outer-bubble",
                                               "stage-bubble"}));
    EXPECT_EQ(phases, std::vector<rt::EventPhase>{rt::EventPhase::AtTarget});

    trace.clear();
    // Without bubbling only the way back up is dropped; the capture phase still runs from the
    // stage.
    Event flat("ping", false);
    inner->dispatchEvent(flat);
    EXPECT_EQ(trace, (std::vector<std::string>{"stage-capture", "outer-capture", "inner-bubble"}));
}

TEST_F(RuntimeTest, HigherPriorityFirstThenRegistrationOrder) {
    rt::EventDispatcher d;
    record(d, "x", "a", false, 0);
    record(d, "x", "b", false, 5);
    record(d, "x", "c", false, 0);
    record(d, "x", "d", false, 5);
    record(d, "x", "e", false, -1);
    Event e("x");
    d.dispatchEvent(e);
    // Priority 5 comes first with b before d as registered, then a and c at 0, then e at -1.
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "d", "a", "c", "e"}));
}

TEST_F(RuntimeTest, StopPropagationFinishesTheCurrentObjectStopImmediateDoesNot) {
    struct Case {
        bool immediate;
        std::vector<std::string> expected;
    };
    // Objects and listeners are new in each round, so the stopper, which holds c by reference,
    // does not outlive the case it reads.
    for (const auto& c : {Case{false, {"inner-1", "inner-2"}}, Case{true, {"inner-1"}}}) {
        auto outer = std::make_shared<rt::Sprite>();
        auto inner = std::make_shared<rt::Sprite>();
        outer->addChild(inner);
        trace.clear();
        inner->addEventListener("x", ListenerKey::named(this, "stopper"), [&](Event& e) {
            trace.push_back("inner-1");
            if (c.immediate)
                e.stopImmediatePropagation();
            else
                e.stopPropagation();
        });
        record(*inner, "x", "inner-2");
        record(*outer, "x", "outer");
        Event e("x", true);
        inner->dispatchEvent(e);
        EXPECT_EQ(trace, c.expected) << "immediate=" << c.immediate;
    }
}

TEST_F(RuntimeTest, PreventDefaultOnlyOnCancelableEvents) {
    rt::EventDispatcher d;
    d.addEventListener("x", ListenerKey::named(this, "p"), [](Event& e) { e.preventDefault(); });
    // The second argument sets bubbling, the third whether the event can be cancelled.
    // dispatchEvent returns false when a listener prevented the default.
    Event cancelable("x", false, true), plain("x");
    EXPECT_FALSE(d.dispatchEvent(cancelable));
    EXPECT_TRUE(d.dispatchEvent(plain));
    EXPECT_FALSE(d.dispatchEvent(cancelable)) << "a second dispatch of the same event is prevented again";
}

TEST_F(RuntimeTest, SameListenerTwiceIsOneListenerAndRemovesByIdentity) {
    rt::EventDispatcher d;
    Counter c;
    d.addEventListener("x", &c, &Counter::on);
    d.addEventListener("x", &c, &Counter::on);
    d.addEventListener("x", &c, &Counter::on, true);  // another phase is another listener
    Event e("x");
    d.dispatchEvent(e);
    // Registered three times, called once: the repeat is the same listener, and the capture one is
    // not called on the target.
    EXPECT_EQ(c.calls, 1);

    d.removeEventListener("x", &c, &Counter::on);
    d.dispatchEvent(e);
    EXPECT_EQ(c.calls, 1);
    EXPECT_TRUE(d.hasEventListener("x"));  // the capture one is left
    d.removeListenersOf(&c);
    EXPECT_FALSE(d.hasEventListener("x"));
}

TEST_F(RuntimeTest, ListenersRemovedDuringDispatchStillHearItAddedOnesDoNot) {
    rt::EventDispatcher d;
    d.addEventListener("x", ListenerKey::named(this, "first"), [&](Event&) {
        trace.push_back("first");
        // Matches the key under which record() registers: the dispatcher as owner and the text as
        // name.
        d.removeEventListener("x", ListenerKey::named(&d, "second"));
        record(d, "x", "late");
    });
    record(d, "x", "second");
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"}));
    trace.clear();
    d.dispatchEvent(e);
    // The first listener adds "late" again during this dispatch; the same key makes it no second
    // listener, so it is heard once.
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "late"}));
}

TEST_F(RuntimeTest, TreeChangedByAListenerKeepsThePath) {
    auto outer = std::make_shared<rt::Sprite>();
    auto inner = std::make_shared<rt::Sprite>();
    stage.addChild(outer);
    outer->addChild(inner);
    // Both removals happen while the event is at its target, before it bubbles. If the path were
    // read from parent() on the way up, it would end at inner.
    inner->addEventListener("x", ListenerKey::named(this, "detach"), [&](Event&) {
        trace.push_back("inner");
        outer->removeChild(inner);
        stage.removeChild(outer);
    });
    record(*outer, "x", "outer");
    record(stage, "x", "stage");
    Event e("x", true);
    inner->dispatchEvent(e);
    EXPECT_EQ(trace, (std::vector<std::string>{"inner", "outer", "stage"}));
    EXPECT_EQ(inner->parent(), nullptr);
}

TEST_F(RuntimeTest, AListenerMayDropTheLastReferenceToItsTarget) {
    auto parent = std::make_shared<rt::Sprite>();
    std::weak_ptr<rt::Sprite> weak;
    {
        auto child = std::make_shared<rt::Sprite>();
        weak = child;
        parent->addChild(child);
    }
    // The temporary from lock() ends with this statement, so the parent holds the only reference
    // when the listener drops it. The event must still bubble to the parent, and nothing may keep
    // the child once the dispatch is over.
    auto* raw = weak.lock().get();
    raw->addEventListener("x", ListenerKey::named(this, "drop"), [&](Event&) { parent->removeChildren(); });
    record(*parent, "x", "parent");
    Event e("x", true);
    raw->dispatchEvent(e);
    EXPECT_EQ(trace, std::vector<std::string>{"parent"});
    EXPECT_TRUE(weak.expired());
}

// Owners gone while their listeners or timed calls are still registered: nothing of theirs runs
// again, by member, by named lambda, as a plain owner, or on a timer or interval.
TEST_F(RuntimeTest, ListenersAndTimedCallsOfADestroyedOwnerAreNeverCalled) {
    int heard = 0;
    auto pet = std::make_shared<Pet>(heard);
    auto other = std::make_shared<Pet>(heard);
    stage.addEventListener(rt::MouseEvent::MOUSE_DOWN, pet.get(), &Pet::onStageDown);
    stage.addEventListener(rt::MouseEvent::MOUSE_DOWN, other.get(), &Pet::onStageDown);
    // The lambda holds a raw pointer, so the key's owner is all that stops it from being called on
    // a destroyed pet. The timed calls below rely on their owner argument in the same way.
    stage.addEventListener(Event::ENTER_FRAME, ListenerKey::named(pet.get(), "tick"),
                           [raw = pet.get()](Event&) { ++raw->heard_; });
    auto counter = std::make_unique<Counter>();
    stage.addEventListener(rt::MouseEvent::MOUSE_DOWN, counter.get(), &Counter::on);
    rt::setTimeout(
        *pet, [raw = pet.get()] { ++raw->heard_; }, 10);
    rt::setInterval(
        *pet, [raw = pet.get()] { ++raw->heard_; }, 10);

    rt::MouseEvent down(rt::MouseEvent::MOUSE_DOWN, true, 10, 10);
    stage.dispatchEvent(down);
    // One press each for pet and other. No tick has run yet, so the enter-frame listener and the
    // timed calls have added nothing.
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(counter->calls, 1);

    pet.reset();  // still registered on the stage, the scheduler and the enter-frame broadcast
    counter.reset();
    heard = 0;
    stage.dispatchEvent(down);
    // Gives the enter-frame listener, the timeout and the interval their chance to run; each would
    // raise the count above 1.
    ticks(3);
    EXPECT_EQ(heard, 1) << "only the live pet hears the press";
    EXPECT_TRUE(stage.hasEventListener(rt::MouseEvent::MOUSE_DOWN));
    EXPECT_FALSE(stage.hasEventListener(Event::ENTER_FRAME)) << "a dead owner's listener does not count";

    // A listener that destroys another owner during the dispatch: the snapshot skips it.
    heard = 0;
    auto victim = std::make_shared<Pet>(heard);
    rt::EventDispatcher d;
    // Registered first at equal priority, so it runs before the victim's listener, which is
    // already in the list being worked through.
    d.addEventListener("x", ListenerKey::named(this, "killer"), [&](Event&) { victim.reset(); });
    d.addEventListener("x", victim.get(), &Pet::onStageDown);
    rt::MouseEvent x("x", false, 0, 0);
    d.dispatchEvent(x);
    EXPECT_EQ(heard, 0);
}

// The tick's list of clips: kept as clips join and leave the stage and as they change places,
// always in drawing order with parents before children.
#include "RuntimeFixture.h"
#include "runtime/MovieClip.h"

using rt::MovieClip;
using rt::Timeline;

class ClipListTest : public RuntimeTest {
protected:
    // A clip of `frames` frames whose every frame script records "nameN".
    std::shared_ptr<MovieClip> clip(const std::string& name, int frames = 3) {
        auto c = std::make_shared<MovieClip>(std::make_shared<Timeline>(frames));
        for (int f = 1; f <= frames; ++f)
            c->addFrameScript(f, [this, f, name] { trace.push_back(name + std::to_string(f)); });
        return c;
    }
    std::vector<std::string> tickTrace() {
        trace.clear();
        runtime.tick();
        return trace;
    }
};

TEST_F(ClipListTest, ClipsJoinAndLeaveWithTheirSubtreesWhereverTheyAreAdded) {
    auto holder = std::make_shared<rt::Sprite>();  // not a clip itself
    auto inner = std::make_shared<rt::Sprite>();
    auto a = clip("a");
    inner->addChild(a);
    holder->addChild(inner);
    EXPECT_TRUE(tickTrace().empty());  // off the stage: nothing runs

    stage.addChild(holder);
    EXPECT_EQ(tickTrace(), (std::vector<std::string>{"a1"}));
    EXPECT_EQ(tickTrace(), (std::vector<std::string>{"a2"}));

    // A clip added below a subtree already on the stage joins too.
    auto b = clip("b");
    inner->addChild(b);
    EXPECT_EQ(tickTrace(), (std::vector<std::string>{"a3", "b1"}));

    holder->removeChild(inner);
    EXPECT_TRUE(tickTrace().empty());
    EXPECT_EQ(a->currentFrame(), 3);  // its playhead rests while it is off the stage

    stage.addChild(inner);
    EXPECT_EQ(tickTrace(), (std::vector<std::string>{"a1", "b2"}));
}

TEST_F(ClipListTest, OrderFollowsDepthChangesAndParentsComeFirst) {
    auto parent = clip("p");
    auto x = clip("x"), y = clip("y"), z = clip("z");
    parent->addChild(x);
    parent->addChild(y);
    stage.addChild(parent);
    stage.addChild(z);
    EXPECT_EQ(tickTrace(), (std::vector<std::string>{"p1", "x1", "y1", "z1"}));

    parent->swapChildren(x.get(), y.get());
    EXPECT_EQ(tickTrace(), (std::vector<std::string>{"p2", "y2", "x2", "z2"}));

    stage.setChildIndex(z.get(), 0);
    EXPECT_EQ(tickTrace(), (std::vector<std::string>{"z3", "p3", "y3", "x3"}));

    // Moving a clip under another one puts it after its new parent.
    x->addChild(z);
    EXPECT_EQ(tickTrace(), (std::vector<std::string>{"p1", "y1", "x1", "z1"}));
}

TEST_F(ClipListTest, ClipsAScriptTakesOffOrPutsOnAreSeenAtOnce) {
    auto a = clip("a", 2), b = clip("b", 2), c = clip("c", 2);
    stage.addChild(a);
    stage.addChild(b);
    EXPECT_EQ(tickTrace(), (std::vector<std::string>{"a1", "b1"}));
    // a's next script takes b off and puts c on: b's script does not run; c shows its first
    // frame, whose script runs in the next frame phase.
    a->addFrameScript(2, [&] {
        trace.push_back("a2");
        stage.removeChild(b);
        stage.addChild(c);
    });
    EXPECT_EQ(tickTrace(), (std::vector<std::string>{"a2"}));
    EXPECT_EQ(b->currentFrame(), 2);  // advanced before a's script ran, as every clip is
    EXPECT_EQ(tickTrace(), (std::vector<std::string>{"a1", "c1"}));
}

TEST_F(ClipListTest, StoppedClipsStillHearEnterFrameAndAClipFreedOffStageIsForgotten) {
    auto a = clip("a");
    a->stop();
    a->addEventListener(rt::Event::ENTER_FRAME, rt::ListenerKey::named(this, "enter"),
                        [this](rt::Event&) { trace.push_back("enter"); });
    stage.addChild(a);
    EXPECT_EQ(tickTrace(), (std::vector<std::string>{"enter", "a1"}));
    EXPECT_EQ(tickTrace(), (std::vector<std::string>{"enter"}));

    {
        auto gone = clip("gone");
        stage.addChild(gone);
        runtime.tick();
        stage.removeChild(gone);
    }
    EXPECT_EQ(tickTrace(), (std::vector<std::string>{"enter"}));
}

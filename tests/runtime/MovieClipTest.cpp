/*
 * Checks the playhead of a movie clip and what hangs on it: frame scripts, gotos, labels,
 * enter-frame events, the children a timeline places, and clips built by name from the art
 * library. Scripts record clip name and frame number in the trace, so one comparison covers both
 * which scripts ran and in what order. A tick moves the playing clips on the stage and then runs
 * the scripts of newly shown frames, parents first; a goto made outside a script takes effect at
 * once.
 */
#include "RuntimeFixture.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"
#include "runtime/MovieClip.h"

using rt::MovieClip;
using rt::Timeline;

class MovieClipTest : public RuntimeTest {
protected:
    // A five-frame clip with labels "intro" (1) and "end" (4) and a script per frame that records
    // "clipN" and then runs the hook for that frame, if any.
    std::shared_ptr<MovieClip> makeClip(const std::string& name = "clip") {
        auto tl = std::make_shared<Timeline>(5);
        tl->label("intro", 1);
        tl->label("end", 4);
        auto clip = std::make_shared<MovieClip>(tl);
        for (int f = 1; f <= 5; ++f)
            clip->addFrameScript(f, [this, f, name] {
                trace.push_back(name + std::to_string(f));
                if (auto it = hooks.find(f); it != hooks.end()) it->second();
            });
        return clip;
    }
    // Keyed by frame alone, so every clip from makeClip shares them: a test with two clips has to
    // tell inside the hook which one is running. Looked up when the script runs, so hooks can be
    // set or erased after the clip is made.
    std::map<int, std::function<void()>> hooks;
};

TEST_F(MovieClipTest, FrameOneScriptWaitsForTheStageThenThePlayheadLoops) {
    auto clip = makeClip();
    ticks(2);
    EXPECT_TRUE(trace.empty()) << "off the stage nothing runs";
    stage.addChild(clip);
    ticks(6);
    // The ticks off the stage do not count: the first tick on it runs frame 1, and the sixth wraps
    // round from 5 to 1.
    EXPECT_EQ(trace, (std::vector<std::string>{"clip1", "clip2", "clip3", "clip4", "clip5", "clip1"}));
}

TEST_F(MovieClipTest, GotoShowsAndRunsAtOnceClampsAndIgnoresTheCurrentFrame) {
    auto clip = makeClip();
    stage.addChild(clip);
    runtime.tick();
    trace.clear();

    struct Case {
        std::function<void()> go;
        int frame;
        bool playing;
        std::vector<std::string> scripts;
    };
    // The cases form one sequence, each starting from the frame the one before left. 99 is clamped
    // to 5 and -4 to 1, while an unknown label leaves both the frame and the stopped state alone.
    const Case cases[] = {
        {[&] { clip->gotoAndStop(3); }, 3, false, {"clip3"}},
        {[&] { clip->gotoAndStop(3); }, 3, false, {}},  // already there: nothing runs
        {[&] { clip->gotoAndPlay(99); }, 5, true, {"clip5"}},
        {[&] { clip->gotoAndStop(-4); }, 1, false, {"clip1"}},
        {[&] { clip->gotoAndStop("end"); }, 4, false, {"clip4"}},
        {[&] { clip->gotoAndStop("nope"); }, 4, false, {}},
        {[&] { clip->prevFrame(); }, 3, false, {"clip3"}},
        {[&] { clip->nextFrame(); }, 4, false, {"clip4"}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        trace.clear();
        cases[i].go();
        EXPECT_EQ(clip->currentFrame(), cases[i].frame) << "case " << i;
        EXPECT_EQ(clip->isPlaying(), cases[i].playing) << "case " << i;
        EXPECT_EQ(trace, cases[i].scripts) << "case " << i;
    }
    EXPECT_EQ(clip->currentLabel(), "end");
    // Frame 3 carries no label of its own; "intro" from frame 1 holds until "end" starts at 4.
    clip->gotoAndStop(3);
    EXPECT_EQ(clip->currentLabel(), "intro") << "the label in force";
}

TEST_F(MovieClipTest, UnknownLabelIsLogged) {
    std::vector<std::string> lines;
    int sink = rt::addLogSink([&](std::string_view l) { lines.emplace_back(l); });
    auto clip = makeClip();
    clip->gotoAndPlay("missing");
    // Taken out before the assertions: a failed ASSERT leaves the test at once, and a sink still
    // registered would write to a vector that is gone.
    rt::removeLogSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("missing"), std::string::npos);
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(MovieClipTest, SelfGotoFromAScriptRunsWhenTheScriptReturnsLastOneWins) {
    auto clip = makeClip();
    stage.addChild(clip);
    // Inside its own script the clip only notes the goto, so it still reads frame 1 between the
    // two calls. The second request replaces the first: frame 2 is not shown and "clip2" does not
    // run.
    hooks[1] = [&] {
        clip->gotoAndStop(2);
        trace.push_back("after goto: frame " + std::to_string(clip->currentFrame()));
        clip->gotoAndStop(4);
    };
    runtime.tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"clip1", "after goto: frame 1", "clip4"}));
    EXPECT_EQ(clip->currentFrame(), 4);

    trace.clear();
    // Otherwise the goto to frame 1 below would be sent on to frame 4 by the old hook.
    hooks.erase(1);
    hooks[4] = [&] { clip->gotoAndPlay(4); };  // to the frame it is on: no second run
    clip->gotoAndStop(1);
    clip->gotoAndStop(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"clip1", "clip4"}));
    // The goto to the same frame runs no script but still sets the clip playing, overriding the
    // gotoAndStop that led here.
    EXPECT_TRUE(clip->isPlaying());
}

TEST_F(MovieClipTest, ScriptGotoOnAnotherClipIsImmediate) {
    auto a = makeClip("a"), b = makeClip("b");
    stage.addChild(a);
    stage.addChild(b);
    b->stop();
    hooks[1] = [&] {
        // Limits the goto to a's script, as b's frame 1 would run this hook too. It does not get
        // that far: b has left frame 1 before its turn, and its script for frame 3 runs once,
        // inside the goto.
        if (trace.back() == "a1") {
            b->gotoAndStop(3);
            trace.push_back("b now " + std::to_string(b->currentFrame()));
        }
    };
    runtime.tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"a1", "b3", "b now 3"}));
}

TEST_F(MovieClipTest, GotoOutsideTheFramePhaseShowsItsFrameForATick) {
    auto clip = makeClip();
    stage.addChild(clip);
    ticks(2);  // frame 2
    clip->gotoAndPlay(4);
    // This tick does not advance the clip, although it is playing. Otherwise frame 4 would be
    // passed over before it had its tick on the stage.
    runtime.tick();
    EXPECT_EQ(clip->currentFrame(), 4);
    runtime.tick();
    EXPECT_EQ(clip->currentFrame(), 5);
}

TEST_F(MovieClipTest, EnterFrameReachesStoppedClips) {
    auto clip = makeClip();
    clip->stop();
    stage.addChild(clip);
    int heard = 0;
    clip->addEventListener(rt::Event::ENTER_FRAME, rt::ListenerKey::named(this, "ef"), [&](rt::Event&) { ++heard; });
    ticks(3);
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(MovieClipTest, TimelineInstancesPersistAcrossFramesAndKeepDepth) {
    auto tl = std::make_shared<Timeline>(4);
    int made = 0;
    auto factory = [&made] {
        ++made;
        return std::make_shared<rt::Sprite>();
    };
    // The two numbers are the first and last frame of the span, both included. The order of the
    // calls sets the depth, back to front.
    int back = tl->place("back", factory, 1, 4, {.x = 10});
    tl->key(back, 3, {.x = 30});
    tl->place("front", factory, 2, 2);
    tl->place("again", factory, 1, 1);
    tl->place("again", factory, 3, 4);
    auto clip = std::make_shared<MovieClip>(tl);
    clip->stop();

    // The children of frame 1 are there as soon as the clip is built, without a stage or a tick.
    auto first = clip->getChildByName("back");
    ASSERT_TRUE(first);
    auto codeChild = box(0, 0, 1, 1, "code");
    clip->addChild(codeChild);
    first->setY(99);  // code moves it; the authored placement does not change on frame 2
    clip->gotoAndStop(2);
    EXPECT_EQ(clip->getChildByName("back"), first);
    EXPECT_EQ(first->y(), 99);
    EXPECT_EQ(clip->getChildByName("again"), nullptr);
    ASSERT_TRUE(clip->getChildByName("front"));
    // On frame 2 neither "again" span is active, so "front" follows "back" directly, below the
    // child added by code.
    EXPECT_EQ(clip->getChildIndex(clip->getChildByName("front").get()), 1);
    EXPECT_EQ(clip->getChildAt(clip->numChildren() - 1), codeChild) << "code children stay on top";

    clip->gotoAndStop(3);  // a new key: applied
    EXPECT_EQ(first->x(), 30);
    // The key replaces the whole placement: it names only x, so y goes back to its default 0 and
    // the 99 set by code is lost.
    EXPECT_EQ(first->y(), 0);
    EXPECT_EQ(clip->getChildByName("front"), nullptr);
    EXPECT_TRUE(clip->getChildByName("again"));
    EXPECT_EQ(made, 4) << "back once, front once, each 'again' span once";
    // The first "again" span starts anew and makes a fifth object, while "back" spans all four
    // frames and is kept.
    clip->gotoAndStop(1);
    EXPECT_EQ(made, 5);
}

TEST_F(MovieClipTest, ArtLibraryBuildsByNameAndAnswersNullForUnknown) {
    auto& lib = rt::ArtLibrary::instance();
    lib.registerClass("TestStarMc", [](MovieClip& mc) { mc.setTimeline(std::make_shared<Timeline>(3)); });
    EXPECT_TRUE(lib.has("TestStarMc"));
    auto clip = lib.create("TestStarMc");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->totalFrames(), 3);
    EXPECT_EQ(clip->artClass(), "TestStarMc");
    EXPECT_EQ(lib.create("NoSuchMc"), nullptr);
    EXPECT_FALSE(lib.has("NoSuchMc"));
    MovieClip plain;
    // Applying an unknown name reports failure and leaves the clip without an art class.
    EXPECT_FALSE(lib.apply(plain, "NoSuchMc"));
    EXPECT_TRUE(plain.artClass().empty());
}

TEST_F(MovieClipTest, ScriptsRunParentsBeforeChildrenIncludingChildrenJustCreated) {
    auto tl = std::make_shared<Timeline>(2);
    tl->place(
        "early", [this] { return makeClip("early"); }, 1, 2);
    // On the second tick the parent reaches frame 2 and creates this clip before the scripts run,
    // so its frame 1 script runs in the same tick, after "early", which has moved on to frame 2.
    tl->place(
        "late", [this] { return makeClip("late"); }, 2, 2);
    auto parent = std::make_shared<MovieClip>(tl);
    parent->addFrameScript(1, [this] { trace.push_back("parent1"); });
    parent->addFrameScript(2, [this] { trace.push_back("parent2"); });
    stage.addChild(parent);
    runtime.tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"parent1", "early1"}));
    trace.clear();
    runtime.tick();
    EXPECT_EQ(trace, (std::vector<std::string>{"parent2", "early2", "late1"}));
}

// The headless backend in-process: what each script command sends into the runtime, tick by tick.
#include <gtest/gtest.h>

#include <sstream>

#include "support/Process.h"
#include "backend/headless/HeadlessBackend.h"
#include "runtime/Event.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

namespace {

struct Recorder {
    std::vector<std::string> seen;  // "tick type x,y" or "tick type code"

    backend::RootFactory factory() {
        return [this](const std::string&) {
            rt::Runtime& runtime = rt::Runtime::current();
            auto root = std::make_shared<rt::Sprite>();
            root->setName("pad");
            root->graphics().beginFill(0x33AA55);
            root->graphics().drawRect(100, 100, 200, 100);  // tap aims at its centre: 200,150
            auto note = [this, &runtime](const std::string& what) {
                seen.push_back(std::to_string(runtime.tickCount()) + " " + what);
            };
            for (const char* type : {rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::MOUSE_MOVE, rt::MouseEvent::MOUSE_UP,
                                     rt::MouseEvent::CLICK}) {
                runtime.stage().addEventListener(type, rt::ListenerKey::named(this, type), [note](rt::Event& e) {
                    auto& me = static_cast<rt::MouseEvent&>(e);
                    std::ostringstream s;
                    s << e.type() << " " << me.stageX << "," << me.stageY;
                    note(s.str());
                });
            }
            runtime.stage().addEventListener(
                rt::KeyboardEvent::KEY_DOWN, rt::ListenerKey::named(this, "key"), [note](rt::Event& e) {
                    note("keyDown " + std::to_string(static_cast<rt::KeyboardEvent&>(e).keyCode));
                });
            for (const char* type : {rt::Event::ACTIVATE, rt::Event::DEACTIVATE}) {
                runtime.application().addEventListener(type, rt::ListenerKey::named(this, type),
                                                       [note](rt::Event& e) { note(e.type()); });
            }
            return std::static_pointer_cast<rt::DisplayObject>(root);
        };
    }
};

struct HeadlessBackendFixture : ::testing::Test {
    testproc::TempDir dir;
    Recorder recorder;

    int run(const std::string& script, std::optional<std::uint64_t> ticks = std::nullopt) {
        testproc::writeFile(dir.file("script.txt"), script);
        backend::Options options;
        options.headless = true;
        options.dataDir = dir.file("data");
        options.script = dir.file("script.txt");
        options.ticks = ticks;
        backend::HeadlessBackend backend(options, recorder.factory());
        int code = backend.run();
        ticksRun = backend.runtime().tickCount();
        return code;
    }
    std::uint64_t ticksRun = 0;
};

TEST_F(HeadlessBackendFixture, CommandsReachTheRuntimeOnTheRightTicks) {
    ASSERT_EQ(run("wait 1\n"
                  "drag 10 20 50 60 4\n"
                  "click 5 6\n"
                  "tap pad\n"
                  "key back\n"
                  "key other\n"
                  "deactivate\n"
                  "activate\n"
                  "wait 1\n"
                  "move 7 8\n"),
              0);
    const std::vector<std::string> want = {
        // The start itself is an activation, heard once the root has had its first tick.
        "2 activate",
        // The drag: press and first step on one tick, even steps, release with the last step.
        "2 mouseDown 10,20", "2 mouseMove 20,30", "3 mouseMove 30,40", "4 mouseMove 40,50", "5 mouseMove 50,60",
        "5 mouseUp 50,60", "5 click 50,60",
        // Everything queued between two ticks arrives on the next one, in order.
        "6 mouseDown 5,6", "6 mouseUp 5,6", "6 click 5,6", "6 mouseDown 200,150", "6 mouseUp 200,150",
        "6 click 200,150", "6 keyDown " + std::to_string(rt::Keys::BACK),
        "6 keyDown " + std::to_string(backend::OTHER_KEY), "6 deactivate", "6 activate",
        // Input after the last wait is never handled: the run ends with its script.
    };
    EXPECT_EQ(recorder.seen, want);
    EXPECT_EQ(ticksRun, 6u);
}

TEST_F(HeadlessBackendFixture, TicksLimitTheRunAndOutlastTheScript) {
    // A wait past the limit stops there, and the commands after it do not run.
    EXPECT_EQ(run("wait 50\nclick 1 1\nwait 1\n", 10), 0);
    EXPECT_EQ(ticksRun, 10u);
    EXPECT_EQ(recorder.seen, std::vector<std::string>{"2 activate"}) << "only the start";

    // A short script is followed by ticks up to the limit; its last input is handled.
    recorder.seen.clear();
    EXPECT_EQ(run("click 1 1\n", 25), 0);
    EXPECT_EQ(ticksRun, 25u);
    EXPECT_EQ(recorder.seen.front(), "1 mouseDown 1,1");

    // Reaching the limit exactly still lets the non-ticking commands after it run.
    const std::string shot = dir.file("at-limit.png");
    EXPECT_EQ(run("wait 5\nscreenshot " + shot + "\n", 5), 0);
    EXPECT_FALSE(testproc::readFile(shot).empty());
}

}  // namespace

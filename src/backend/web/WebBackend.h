#pragma once
// The page's backend: the session, the frame loop on the page's animation frames (or, in a
// headless page, a virtual clock that moves through scripts, or free up to ?ticks=N, as fast
// as it goes), input from the page, and the scripts and dumps of window.purrwick.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "backend/Options.h"
#include "backend/Session.h"
#include "backend/SoundSource.h"
#include "backend/Script.h"
#include "backend/WakePlan.h"
#include "backend/web/CanvasRenderer.h"
#include "runtime/Sound.h"

namespace backend {

class WebAudioSink;

// The command line a page's address asks for: "name=value" lines become the options of the
// same names (flags take "1"); parameters that have no meaning in a page are left out and told.
[[nodiscard]] std::vector<std::string> argumentsFromPage(const std::string& params, std::vector<std::string>& ignored);

class WebBackend {
public:
    WebBackend(const Options& options, const RootFactory& makeRoot, const SoundSource& sounds);
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // One animation frame (or headless slice) at page time `now` (ms). A headless page is called
    // again at once for 1, a moment later for 2 (its clock waits for a reply), not for 0. A
    // windowed page is called on the next animation frame for 1; for 3 its picture is still and
    // it is called when the next tick is due, stillWait() ms from now.
    int frame(double now);
    [[nodiscard]] double stillWait() const;
    // Queues a script; its end is told to the page with pw_script_done(id, ...).
    int script(const std::string& text);
    [[nodiscard]] std::string dump() const;
    // The page goes away: what the game keeps is written now.
    void leave();

    [[nodiscard]] const std::string& startError() const { return session_.startError(); }

private:
    struct Job {
        int id = 0;
        std::string name;
        std::vector<ScriptCommand> commands;
        std::vector<int> lines;
        std::size_t at = 0;
        std::uint64_t progress = 0;
    };
    enum class Step { Ticked, Done, Failed, Stop };

    void readInput();
    bool canTick() const;
    void tick();
    // Runs the current job up to and including its next tick; false when it ticked nothing.
    Step runJob(Job& job);
    Step runCommand(Job& job, const ScriptCommand& cmd);
    void finishJob(int code, const std::string& message);
    // Whether anything was drawn.
    bool draw();
    bool screenshot(const std::string& name);

    Options options_;
    std::unique_ptr<rt::AudioSink> audio_;
    WebAudioSink* webAudio_ = nullptr;
    Session session_;
    std::unique_ptr<CanvasRenderer> renderer_;
    std::deque<Job> jobs_;
    int nextJob_ = 1;
    std::string failure_;
    bool ready_ = false;
    bool stopped_ = false;
    // The real clock: ticks due since `clockBase_`, at `clockFps_`.
    double clockBase_ = -1;
    std::uint64_t ticksAtBase_ = 0;
    double clockFps_ = 0;
    double lastDraw_ = 0;
    // A page animating on every tick takes every animation frame; one that is still or changes
    // now and then waits on a timer, for as many ticks as the plan allows.
    WakePlan wakes_;
    // A headless page pacing its ticks: when the first of them was due, and how many ran since.
    double pacedBase_ = -1;
    std::uint64_t pacedTicks_ = 0;
};

}  // namespace backend

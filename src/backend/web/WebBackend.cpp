#include "backend/web/WebBackend.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "backend/Dump.h"
#include "backend/web/CanvasTextEngine.h"
#include "backend/web/PageCalls.h"
#include "backend/web/WebAudioSink.h"
#include "backend/web/WebServices.h"
#include "runtime/Event.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace backend {

namespace {

// A headless page gives the browser its turn after this long (ms).
constexpr double SLICE_MS = 12;
// A real-time page that fell behind by more ticks than this (a busy or hidden tab) starts
// counting again rather than racing to catch up. Twice the ticks a still page leaves to one
// wake, so that a timer a little late never counts as a stall.
constexpr std::uint64_t MAX_CATCH_UP = 2 * WakePlan::MAX_STRIDE;
// A headless page shows its picture this often while a script runs (ms).
constexpr double HEADLESS_DRAW_MS = 250;

SessionPlatform webPlatform() {
    return {
        [] {
            rt::setTextEngine(&CanvasTextEngine::shared());
            installCanvasStageDrawer();
        },
        [](const platform::PlatformConfig& config) { return makeWebServices(config); },
    };
}

std::unique_ptr<rt::AudioSink> makeAudio(const Options& options, const SoundSource& sounds) {
    // A headless page runs its clock far faster than sound could follow: it records instead.
    if (options.headless) return std::make_unique<rt::RecordingAudioSink>();
    return std::make_unique<WebAudioSink>(sounds);
}

}  // namespace

std::vector<std::string> argumentsFromPage(const std::string& params, std::vector<std::string>& ignored) {
    std::vector<std::string> args;
    std::istringstream in(params);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const std::size_t eq = line.find('=');
        const std::string name = line.substr(0, eq), value = eq == std::string::npos ? "" : line.substr(eq + 1);
        if (name == "headless" || name == "offline" || name == "realtime") {
            if (value != "0" && value != "false") args.push_back("--" + name);
        } else if (name == "lang" || name == "seed" || name == "set" || name == "consent-url" || name == "promo-url" ||
                   name == "scene" || name == "ads" || name == "ticks") {
            args.push_back("--" + name);
            args.push_back(value);
        } else {
            ignored.push_back(name);
        }
    }
    return args;
}

WebBackend::WebBackend(const Options& options, const RootFactory& makeRoot, const SoundSource& sounds)
    : options_(options),
      audio_(makeAudio(options, sounds)),
      webAudio_(dynamic_cast<WebAudioSink*>(audio_.get())),
      session_(options_, makeRoot, *audio_, webPlatform()) {
    renderer_ = std::make_unique<CanvasRenderer>();
}

WebBackend::~WebBackend() = default;

void WebBackend::readInput() {
    rt::Runtime& rt = session_.runtime();
    double e[3];
    bool moved = false;
    double mx = 0, my = 0;
    bool any = false;
    // Moves between presses are folded into the last one: a press lands where the pointer is.
    auto flushMove = [&] {
        if (moved) rt.queuePointerMove(mx, my);
        moved = false;
    };
    while (const int kind = pw_input_next(e)) {
        any = true;
        switch (kind) {
        case page::MOVE:
            moved = true;
            mx = e[0];
            my = e[1];
            break;
        case page::DOWN:
            moved = false;
            rt.queuePointerDown(e[0], e[1]);
            break;
        case page::UP:
            moved = false;
            rt.queuePointerUp(e[0], e[1]);
            break;
        case page::KEY_DOWN:
            flushMove();
            rt.queueKeyDown(static_cast<std::uint32_t>(e[2]));
            break;
        case page::KEY_UP:
            flushMove();
            rt.queueKeyUp(static_cast<std::uint32_t>(e[2]));
            break;
        case page::ACTIVATE:
            flushMove();
            rt.queueActivate();
            break;
        case page::DEACTIVATE:
            flushMove();
            rt.queueDeactivate();
            break;
        default: break;
        }
    }
    flushMove();
    if (any) wakes_.input(rt.tickCount());
}

bool WebBackend::canTick() const {
    const rt::Runtime& rt = session_.runtime();
    return !stopped_ && !rt.exitRequested() && !(options_.ticks && rt.tickCount() >= *options_.ticks);
}

void WebBackend::tick() {
    session_.runtime().tick();
    if (webAudio_) webAudio_->update();
}

bool WebBackend::draw() {
    const bool drew = renderer_->render(session_.runtime().stage());
    if (!ready_) {
        ready_ = true;
        pw_page_ready();
    }
    return drew;
}

bool WebBackend::screenshot(const std::string& name) {
    CanvasRenderer shot(rt::Stage::WIDTH, rt::Stage::HEIGHT);
    return shot.screenshot(session_.runtime().stage(), name);
}

void WebBackend::finishJob(int code, const std::string& message) {
    const int id = jobs_.front().id;
    jobs_.pop_front();
    pw_script_done(id, code, message.c_str());
}

WebBackend::Step WebBackend::runCommand(Job& job, const ScriptCommand& cmd) {
    rt::Runtime& rt = session_.runtime();
    const std::string where = job.name + ":" + std::to_string(job.lines[job.at]) + ": ";
    auto fail = [&](int code, const std::string& why) {
        failure_ = std::to_string(code) + " " + where + why;
        return Step::Failed;
    };
    switch (cmd.op) {
    case ScriptOp::Wait:
        if (job.progress >= cmd.ticks) return Step::Done;
        if (!canTick()) return Step::Stop;
        tick();
        return ++job.progress >= cmd.ticks ? Step::Done : Step::Ticked;
    case ScriptOp::Click:
        rt.queuePointerDown(cmd.x1, cmd.y1);
        rt.queuePointerUp(cmd.x1, cmd.y1);
        return Step::Done;
    case ScriptOp::Down: rt.queuePointerDown(cmd.x1, cmd.y1); return Step::Done;
    case ScriptOp::Up: rt.queuePointerUp(cmd.x1, cmd.y1); return Step::Done;
    case ScriptOp::Move: rt.queuePointerMove(cmd.x1, cmd.y1); return Step::Done;
    case ScriptOp::Drag: {
        // As natively: the press and the first step share a tick, the last step and the release.
        if (job.progress >= cmd.ticks) return Step::Done;
        if (!canTick()) return Step::Stop;
        const std::uint64_t i = ++job.progress;
        if (i == 1) rt.queuePointerDown(cmd.x1, cmd.y1);
        const double f = static_cast<double>(i) / static_cast<double>(cmd.ticks);
        const double x = cmd.x1 + (cmd.x2 - cmd.x1) * f, y = cmd.y1 + (cmd.y2 - cmd.y1) * f;
        rt.queuePointerMove(x, y);
        if (i == cmd.ticks) rt.queuePointerUp(x, y);
        tick();
        return i == cmd.ticks ? Step::Done : Step::Ticked;
    }
    case ScriptOp::Tap: {
        auto target = findByPath(rt.stage(), cmd.text);
        if (!target) return fail(EXIT_BAD_INPUT, "tap " + cmd.text + ": no visible object matches");
        const rt::Rect b = target->getBounds(nullptr);
        const rt::Point at =
            b.empty() ? target->localToGlobal({0, 0}) : rt::Point{b.x + b.width / 2, b.y + b.height / 2};
        rt.queuePointerDown(at.x, at.y);
        rt.queuePointerUp(at.x, at.y);
        return Step::Done;
    }
    case ScriptOp::Key:
        rt.queueKeyDown(cmd.key);
        rt.queueKeyUp(cmd.key);
        return Step::Done;
    case ScriptOp::Deactivate: rt.queueDeactivate(); return Step::Done;
    case ScriptOp::Activate: rt.queueActivate(); return Step::Done;
    case ScriptOp::Screenshot:
        if (!screenshot(cmd.text)) return fail(EXIT_WRITE_FAILED, "cannot write screenshot " + cmd.text);
        return Step::Done;
    case ScriptOp::Dump: pw_file_text(cmd.text.c_str(), dump().c_str()); return Step::Done;
    case ScriptOp::WaitLog:
        if (session_.log().takeLineContaining(cmd.text)) return Step::Done;
        if (job.progress == cmd.ticks || !canTick())
            return fail(EXIT_WAIT_TIMEOUT,
                        "wait-log \"" + cmd.text + "\": not seen within " + std::to_string(job.progress) + " ticks");
        tick();
        ++job.progress;
        return Step::Ticked;
    case ScriptOp::WaitIdle:
        // At least one tick, so that input queued before it is handled and its requests seen.
        if (job.progress > 0 && session_.networkIdle()) return Step::Done;
        if (job.progress == cmd.ticks || !canTick())
            return fail(EXIT_WAIT_TIMEOUT, "wait-idle: requests or pictures still pending within " +
                                               std::to_string(job.progress) + " ticks");
        tick();
        ++job.progress;
        return Step::Ticked;
    case ScriptOp::Quit: job.at = job.commands.size(); return Step::Done;
    }
    return Step::Done;
}

WebBackend::Step WebBackend::runJob(Job& job) {
    while (job.at < job.commands.size()) {
        const Step s = runCommand(job, job.commands[job.at]);
        if (s == Step::Ticked) return s;
        if (s == Step::Failed || s == Step::Stop) return s;
        ++job.at;
        job.progress = 0;
        if (session_.runtime().exitRequested()) break;
    }
    return Step::Done;
}

int WebBackend::frame(double now) {
    // The first frame shows the stage as the game built it, before any tick.
    if (!ready_) {
        draw();
        lastDraw_ = pw_now();
        return 1;
    }
    readInput();
    rt::Runtime& rt = session_.runtime();
    const double fps = rt.stage().frameRate() > 0 ? rt.stage().frameRate() : 30;

    // How many ticks this frame may run.
    std::uint64_t allowed = 0;
    if (options_.headless) {
        allowed = UINT64_MAX;
    } else if (rt.unpaced()) {
        allowed = 1;
    } else {
        if (clockBase_ < 0 || fps != clockFps_) {
            clockBase_ = now;
            ticksAtBase_ = rt.tickCount();
            clockFps_ = fps;
        }
        const auto due = static_cast<std::uint64_t>(std::max(0.0, std::floor((now - clockBase_) * fps / 1000.0)));
        const std::uint64_t done = rt.tickCount() - ticksAtBase_;
        allowed = due > done ? due - done : 0;
        if (allowed > MAX_CATCH_UP) {
            clockBase_ = now;
            ticksAtBase_ = rt.tickCount();
            allowed = 1;
        }
    }

    // The clock is read only where it decides something (a headless page's slices).
    const double deadline = options_.headless ? pw_now() + SLICE_MS : 0;
    const double period = 1000.0 / fps;
    std::uint64_t ticked = 0;
    bool later = false;
    while (ticked < allowed) {
        if (options_.headless && pw_now() >= deadline) break;
        // A headless page's time-outs counted in ticks last as long as in a window while a
        // request is in flight, so a real server's reply arrives in time; otherwise it runs free.
        if (options_.headless && !jobs_.empty() && (options_.realtime || session_.networkBusy())) {
            const double t = pw_now();
            if (pacedBase_ < 0) {
                pacedBase_ = options_.realtime ? t : t + period;
                pacedTicks_ = 0;
            }
            if (t < pacedBase_ + static_cast<double>(pacedTicks_) * period) {
                later = true;
                break;
            }
            ++pacedTicks_;
        } else {
            pacedBase_ = -1;
        }
        const std::uint64_t before = rt.tickCount();
        if (!jobs_.empty()) {
            const Step s = runJob(jobs_.front());
            if (s == Step::Failed) {
                const std::string f = failure_;
                const std::size_t sp = f.find(' ');
                finishJob(std::atoi(f.substr(0, sp).c_str()), f.substr(sp + 1));
            } else if (s == Step::Done || s == Step::Stop) {
                // A script that ran out of ticks (the run's end) still ends, as natively.
                finishJob(0, "");
            }
        } else if (options_.headless && !options_.ticks) {
            break;  // the virtual clock moves only through scripts, or up to ?ticks=N
        } else if (canTick()) {
            tick();
        } else {
            break;
        }
        ticked += rt.tickCount() - before;
        // A page on the real clock draws after each tick (the browser shows the last picture of
        // a wake): whether each tick changed the picture is then known, for the wakes ahead.
        if (!options_.headless && rt.tickCount() != before) wakes_.ticked(rt.tickCount(), draw());
        if (!canTick() && jobs_.empty()) break;
    }

    if (!options_.headless) {
        if (ticked == 0) draw();  // a wake for input or a new canvas size
    } else if (const double t = pw_now(); jobs_.empty() || t - lastDraw_ >= HEADLESS_DRAW_MS || !ready_) {
        // A headless page draws at the end of each script and now and then while one runs.
        draw();
        lastDraw_ = t;
    }
    const bool more = canTick() && (!jobs_.empty() || options_.ticks.has_value());
    if (options_.headless) return more ? (later ? 2 : 1) : 0;
    if (rt.unpaced() || clockBase_ < 0) return 1;
    // Animation frames while every tick changes the picture; otherwise a timer for the next
    // tick that needs a wake.
    return canTick() && wakes_.everyTick() && wakes_.stride(rt.tickCount()) == 1 ? 1 : 3;
}

double WebBackend::stillWait() const {
    const rt::Runtime& rt = session_.runtime();
    if (clockBase_ < 0 || clockFps_ <= 0) return 0;
    // Just past the moment the tick that needs a wake falls due, so that the frame then runs
    // it and the ones before it.
    const std::uint64_t stride = wakes_.stride(rt.tickCount());
    const double due =
        clockBase_ + static_cast<double>(rt.tickCount() - ticksAtBase_ + stride) * 1000.0 / clockFps_;
    return std::max(0.0, due - pw_now()) + 0.5;
}

int WebBackend::script(const std::string& text) {
    Job job;
    job.id = nextJob_++;
    job.name = "script" + std::to_string(job.id);
    std::istringstream in(text);
    ScriptSource source(in, job.name, MAX_SCRIPT_FILE_BYTES);
    while (auto cmd = source.next()) {
        job.commands.push_back(*cmd);
        job.lines.push_back(source.lineNumber());
    }
    // A bad line refuses the whole script before any of it runs, as a script file natively.
    if (!source.error().empty()) {
        const std::string why = source.where() + source.error();
        pw_script_done(job.id, EXIT_BAD_INPUT, why.c_str());
        return job.id;
    }
    jobs_.push_back(std::move(job));
    pw_page_kick();
    return jobs_.back().id;
}

std::string WebBackend::dump() const {
    std::ostringstream out;
    dumpTree(session_.runtime().stage(), out);
    return out.str();
}

void WebBackend::leave() {
    // The game saves on deactivation: give it the tick to do so (a headless page's clock moves
    // only through scripts).
    if (options_.headless) return;
    readInput();
    if (canTick()) tick();
}

}  // namespace backend

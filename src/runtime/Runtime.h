#pragma once
// The runtime of one program run: stage, virtual clock, input queue, scheduler and the tick.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/Geometry.h"

namespace rt {

class Stage;
class DisplayObject;
class InteractiveObject;
class AudioSink;
class MovieClip;

using TimerId = std::uint64_t;

class Runtime {
public:
    // The newest Runtime becomes current (Timer, Sound and friends find it there).
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();  // throws std::logic_error when none exists
    static Runtime* currentOrNull();

    [[nodiscard]] Stage& stage() const { return *stage_; }
    [[nodiscard]] const std::shared_ptr<Stage>& stagePtr() const { return stage_; }

    // Game time in ms: ticks run so far x one frame's duration. A late tick still counts as
    // one frame, so time never jumps.
    [[nodiscard]] double now() const { return nowMs_; }
    [[nodiscard]] std::uint64_t tickCount() const { return ticks_; }

    // Input in stage coordinates, handled at the start of the next tick in arrival order.
    void queuePointerDown(double x, double y);
    void queuePointerUp(double x, double y);
    void queuePointerMove(double x, double y);
    void queueKeyDown(std::uint32_t keyCode);
    void queueKeyUp(std::uint32_t keyCode);
    void queueActivate();
    void queueDeactivate();
    void queueExiting();  // sends EXITING, then the run ends (exitRequested)

    // Source of Event::ACTIVATE, DEACTIVATE and EXITING.
    [[nodiscard]] EventDispatcher& application() { return application_; }
    [[nodiscard]] bool active() const { return active_; }
    void exit(int code = 0);
    [[nodiscard]] bool exitRequested() const { return exitRequested_; }
    [[nodiscard]] int exitCode() const { return exitCode_; }

    // One tick: queued input; due timers, intervals, delayed calls and tweens; poll hooks
    // (finished requests, decodes); the enter-frame broadcast; playheads and frame scripts.
    // Drawing is left to the backend.
    void tick();

    // Called at the poll step of every tick, in order of registration.
    int addPollHook(std::function<void()> hook);
    void removePollHook(int id);

    // Scheduler behind Timer, setTimeout and setInterval. The callback runs in the timer step
    // of the first tick whose time reaches the due time; with an owner, never once the owner is
    // gone (the entry then goes too).
    TimerId schedule(double delayMs, bool repeating, std::function<void()> fn, const ListenerOwner* owner = nullptr);
    void cancel(TimerId id);

    // Sound output; a null sink (records nothing, plays nothing) until a backend installs one.
    void setAudioSink(AudioSink* sink) { audio_ = sink; }
    [[nodiscard]] AudioSink* audioSink() const { return audio_; }

    // Enter-frame registry: display objects with ENTER_FRAME listeners, in registration order.
    void registerEnterFrame(DisplayObject* obj);
    void unregisterEnterFrame(DisplayObject* obj);

    // Ticks as fast as frames can be made and shown, for measuring; game time still moves one
    // frame per tick.
    void setUnpaced(bool v) { unpaced_ = v; }
    [[nodiscard]] bool unpaced() const { return unpaced_; }

    // The topmost visible object that takes the pointer at a stage point; null means the stage.
    [[nodiscard]] InteractiveObject* pointerTarget(double x, double y) const;

    // True while playheads advance and frame scripts run (clips use it to tell a goto made by
    // a frame script from one made by other code).
    [[nodiscard]] bool inFramePhase() const { return inFramePhase_; }

private:
    struct InputEvent {
        enum Kind { Down, Up, Move, KeyDown, KeyUp, Activate, Deactivate, Exiting } kind;
        double x = 0, y = 0;
        std::uint32_t key = 0;
    };
    struct Scheduled {
        double due;
        double interval;
        bool repeating;
        std::function<void()> fn;
        std::weak_ptr<const void> life;
        bool bound = false;
    };
    void handleInput(const InputEvent& e);
    void pointerEvent(const InputEvent& e);
    void updateHover(DisplayObject* target, double x, double y);
    void recheckHover();
    void runTimers();
    void broadcastEnterFrame();
    void runFrames();
    // The clips on the stage, in drawing order, as they are now.
    void takeClips(std::vector<std::shared_ptr<MovieClip>>& out);

    std::shared_ptr<Stage> stage_;
    EventDispatcher application_;
    std::deque<InputEvent> input_;
    std::map<TimerId, Scheduled> scheduled_;
    std::vector<std::pair<int, std::function<void()>>> pollHooks_;
    int nextHook_ = 1;
    std::vector<DisplayObject*> enterFrame_;
    struct EnterFrameItem {
        DisplayObject* raw;
        std::shared_ptr<DisplayObject> keep;
    };
    std::vector<EnterFrameItem> enterFrameScratch_;
    std::vector<std::shared_ptr<MovieClip>> clipScratch_;
    // Clips on the stage in drawing order, taken again only when clips join, leave or move.
    std::vector<std::weak_ptr<MovieClip>> clips_;
    bool unpaced_ = false;
    AudioSink* audio_ = nullptr;
    double nowMs_ = 0;
    std::uint64_t ticks_ = 0;
    // Time is derived from the tick count since the last frame-rate change, never accumulated.
    double baseMs_ = 0;
    std::uint64_t baseTicks_ = 0;
    double baseFps_ = 0;
    bool inFramePhase_ = false;
    bool active_ = true;
    bool exitRequested_ = false;
    int exitCode_ = 0;
    // Pointer state.
    std::weak_ptr<DisplayObject> pressed_;
    std::vector<std::weak_ptr<DisplayObject>> hovered_;  // target and its ancestors
    bool buttonDown_ = false;
    // Once the pointer has been anywhere, what lies under it is checked again when the stage
    // changed since the last hit test, so a still pointer notices objects moving under it or
    // going away; a tick where nothing changed and the pointer stood still tests nothing.
    bool pointerKnown_ = false;
    std::uint64_t hoverRevision_ = 0;
    Runtime* previous_ = nullptr;
};

}  // namespace rt

/*
 * Drives the program one tick at a time: the clock advances, queued input is delivered, hover is
 * rechecked, due timers and poll hooks run, then enter-frame is broadcast and clips move and run
 * their scripts. Pointer input is hit-tested down the display tree, and hover is updated before
 * the event itself is sent. These steps call listeners and callbacks that may add, remove or
 * destroy what is being walked, so the code works on copies of its lists, holds objects by shared
 * pointer or looks entries up again by id.
 */
#include "runtime/Runtime.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "runtime/DisplayObject.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace rt {

namespace {
// Newest of the live runtimes, which are chained through previous_.
Runtime* currentRuntime = nullptr;
// Ids are unique across runtimes, so a stale id can never cancel another runtime's entry.
std::atomic<TimerId> nextTimerId{1};
// Absorbs rounding when due times meet the clock; a timer due exactly on a tick would otherwise
// risk running one tick late.
constexpr double TIME_EPSILON = 1e-6;

// Hit tests carry the point down the tree through each object's cached inverse, so no matrix
// is multiplied or inverted per object. A subtree scaled to nothing covers no point.
bool visibleHit(DisplayObject& o, Point local) {
    if (!o.visible()) return false;
    if (o.hitTestContent(local, true)) return true;
    if (auto* c = o.asContainer()) {
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            DisplayObject& ch = **it;
            if (!ch.degenerate() && visibleHit(ch, ch.inverseTransform().apply(local))) return true;
        }
    }
    return false;
}

// Topmost object in c (visible; `local` the point in c's coordinates) that takes the pointer.
InteractiveObject* findTarget(DisplayObjectContainer& c, Point local) {
    // Children are walked from last to first, because the last is drawn in front.
    const auto& kids = c.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject& ch = **it;
        if (!ch.visible() || ch.degenerate()) continue;
        const Point p = ch.inverseTransform().apply(local);
        if (auto* d = ch.asContainer()) {
            // With mouseChildren off, the container answers for its whole subtree. If it is
            // disabled too, the pointer passes through to what lies behind.
            if (!d->mouseChildren()) {
                if (d->mouseEnabled() && visibleHit(*d, p)) return d;
                continue;
            }
            if (auto* r = findTarget(*d, p)) return r;
            continue;
        }
        if (!ch.hitTestContent(p, true)) continue;
        // A disabled interactive object also lets the pointer through to siblings behind it.
        if (auto* io = ch.asInteractive()) {
            if (io->mouseEnabled()) return io;
            continue;
        }
        // Shapes and bitmaps do not take the pointer; their container does.
        if (c.mouseEnabled()) return &c;
    }
    // The container's own drawing lies behind its children, so it is tested last.
    if (c.mouseEnabled() && c.hitTestContent(local, true)) return &c;
    return nullptr;
}

// Clips of the subtree in drawing order (parents before children); subtrees without clips are
// skipped whole.
void collectClips(DisplayObject& o, std::vector<std::weak_ptr<MovieClip>>& out) {
    if (o.clipsInSubtree() == 0) return;
    if (auto* mc = dynamic_cast<MovieClip*>(&o))
        if (auto sp = mc->weak_from_this().lock()) out.push_back(std::static_pointer_cast<MovieClip>(sp));
    if (auto* c = o.asContainer())
        for (const auto& ch : c->children()) collectClips(*ch, out);
}

// Null also for an object that no shared_ptr owns; callers must handle that case.
std::shared_ptr<DisplayObject> keepAlive(DisplayObject* o) { return o ? o->weak_from_this().lock() : nullptr; }
}  // namespace

Runtime::Runtime() : previous_(currentRuntime) {
    // Made current before the stage is built, so that code reached from the stage's constructor
    // can find this runtime.
    currentRuntime = this;
    stage_ = std::make_shared<Stage>(*this);
    baseFps_ = stage_->frameRate();
}

Runtime::~Runtime() {
    // Callbacks may own objects whose destructors call back into the runtime: move them out
    // before they die.
    auto scheduled = std::move(scheduled_);
    scheduled_.clear();
    scheduled.clear();
    auto hooks = std::move(pollHooks_);
    pollHooks_.clear();
    hooks.clear();
    input_.clear();
    stage_.reset();
    // Cleared after the stage is gone, since objects dying with it may still unregister.
    enterFrame_.clear();

    if (currentRuntime == this) {
        currentRuntime = previous_;
    } else {
        // Runtimes may die out of order: with A, B and C made in turn, destroying B links C back
        // to A.
        for (Runtime* r = currentRuntime; r; r = r->previous_)
            if (r->previous_ == this) {
                r->previous_ = previous_;
                break;
            }
    }
}

Runtime& Runtime::current() {
    if (!currentRuntime) throw std::logic_error("no rt::Runtime exists");
    return *currentRuntime;
}

Runtime* Runtime::currentOrNull() { return currentRuntime; }

void Runtime::queuePointerDown(double x, double y) { input_.push_back({InputEvent::Down, x, y, 0}); }
void Runtime::queuePointerUp(double x, double y) { input_.push_back({InputEvent::Up, x, y, 0}); }
void Runtime::queuePointerMove(double x, double y) { input_.push_back({InputEvent::Move, x, y, 0}); }
void Runtime::queueKeyDown(std::uint32_t keyCode) { input_.push_back({InputEvent::KeyDown, 0, 0, keyCode}); }
void Runtime::queueKeyUp(std::uint32_t keyCode) { input_.push_back({InputEvent::KeyUp, 0, 0, keyCode}); }
void Runtime::queueActivate() { input_.push_back({InputEvent::Activate, 0, 0, 0}); }
void Runtime::queueDeactivate() { input_.push_back({InputEvent::Deactivate, 0, 0, 0}); }
void Runtime::queueExiting() { input_.push_back({InputEvent::Exiting, 0, 0, 0}); }

void Runtime::exit(int code) {
    // Only records the request; a tick in progress runs to its end.
    exitRequested_ = true;
    exitCode_ = code;
}

void Runtime::tick() {
    ++ticks_;
    double fps = stage_->frameRate();
    // A new rate counts from the previous tick, so time already passed keeps its length. After 30
    // ticks at 30 fps the clock reads 1000 ms; at 60 fps tick 31 gives 1000 + 1000/60, about
    // 1016.7. Multiplying from a base also avoids adding up rounding errors.
    if (fps != baseFps_) {
        baseMs_ = nowMs_;
        baseTicks_ = ticks_ - 1;
        baseFps_ = fps;
    }
    nowMs_ = baseMs_ + static_cast<double>(ticks_ - baseTicks_) * 1000.0 / fps;

    // Input queued while handling input waits for the next tick.
    std::deque<InputEvent> batch;
    batch.swap(input_);
    for (const auto& e : batch) handleInput(e);
    recheckHover();

    runTimers();

    // Hooks may add or remove hooks, so ids are collected first and each is looked up again. A
    // removed hook is skipped and a new one waits for the next tick.
    std::vector<int> hookIds;
    for (const auto& h : pollHooks_) hookIds.push_back(h.first);
    for (int id : hookIds) {
        auto it = std::find_if(pollHooks_.begin(), pollHooks_.end(), [id](const auto& h) { return h.first == id; });
        if (it == pollHooks_.end()) continue;
        // A copy, because the hook may remove its own entry.
        auto fn = it->second;
        if (fn) fn();
    }

    broadcastEnterFrame();
    runFrames();
}

int Runtime::addPollHook(std::function<void()> hook) {
    int id = nextHook_++;
    pollHooks_.emplace_back(id, std::move(hook));
    return id;
}

void Runtime::removePollHook(int id) {
    std::erase_if(pollHooks_, [id](const auto& h) { return h.first == id; });
}

TimerId Runtime::schedule(double delayMs, bool repeating, std::function<void()> fn, const ListenerOwner* owner) {
    if (!(delayMs > 0)) delayMs = 0;  // NaN and negatives too
    TimerId id = nextTimerId++;
    Scheduled entry{nowMs_ + delayMs, delayMs, repeating, std::move(fn), {}, false};
    if (owner) {
        entry.life = owner->lifetime();
        // Tells an entry without an owner from one whose owner has died: the weak pointer is
        // expired in both cases.
        entry.bound = true;
    }
    scheduled_[id] = std::move(entry);
    return id;
}

void Runtime::cancel(TimerId id) { scheduled_.erase(id); }

void Runtime::runTimers() {
    // Due entries are gathered before any callback runs, so a zero-delay call scheduled by a timer
    // waits for the next tick. Sorting by time, then id, runs equal times in the order they were
    // scheduled.
    std::vector<std::pair<double, TimerId>> due;
    for (const auto& [id, s] : scheduled_)
        if (s.due <= nowMs_ + TIME_EPSILON) due.emplace_back(s.due, id);
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        auto it = scheduled_.find(id);
        // An earlier callback may have cancelled this entry, or ticked the runtime and moved its
        // due time.
        if (it == scheduled_.end() || it->second.due > nowMs_ + TIME_EPSILON) continue;
        if (it->second.bound && it->second.life.expired()) {
            scheduled_.erase(it);
            continue;
        }
        auto fn = it->second.fn;  // the entry may go away while it runs
        if (it->second.repeating) {
            // At most once per tick; a late interval does not pile up calls.
            double next = it->second.due + it->second.interval;
            it->second.due = next <= nowMs_ + TIME_EPSILON ? nowMs_ + it->second.interval : next;
        } else {
            scheduled_.erase(it);
        }
        if (fn) fn();
    }
}

void Runtime::registerEnterFrame(DisplayObject* obj) {
    // Registering twice still gives one event per tick.
    if (std::find(enterFrame_.begin(), enterFrame_.end(), obj) == enterFrame_.end()) enterFrame_.push_back(obj);
}

void Runtime::unregisterEnterFrame(DisplayObject* obj) { std::erase(enterFrame_, obj); }

void Runtime::broadcastEnterFrame() {
    // The list's memory is kept from tick to tick (taken out while in use, in case a listener
    // ticks the runtime itself).
    std::vector<EnterFrameItem> items = std::move(enterFrameScratch_);
    items.clear();
    // The shared pointer keeps an object alive through the broadcast, even if a listener drops its
    // last other reference.
    for (auto* o : enterFrame_) items.push_back({o, keepAlive(o)});
    for (auto& item : items) {
        // An object not held by a shared_ptr may have died meanwhile; it left the registry then.
        if (!item.keep && std::find(enterFrame_.begin(), enterFrame_.end(), item.raw) == enterFrame_.end()) continue;
        Event e(Event::ENTER_FRAME);
        item.raw->EventDispatcher::dispatchEvent(e);  // a broadcast: no capture or bubble
    }
    items.clear();
    enterFrameScratch_ = std::move(items);
}

void Runtime::runFrames() {
    // The flag spans both passes and is cleared even on an exception; clips read it to decide
    // whether a goto must hold its frame.
    struct Phase {
        bool& flag;
        explicit Phase(bool& f) : flag(f) { flag = true; }
        ~Phase() { flag = false; }
    } phase(inFramePhase_);

    std::vector<std::shared_ptr<MovieClip>> clips = std::move(clipScratch_);
    // Every listed clip moves before any pending script runs here, so these scripts see the others
    // on their new frames.
    takeClips(clips);
    for (auto& c : clips)
        if (c->stage()) c->advancePlayhead();
    // Taken again because moving playheads can create clips. These get their first script in this
    // tick without having been stepped.
    takeClips(clips);
    for (auto& c : clips)
        if (c->stage()) c->runPendingScript();
    clips.clear();
    clipScratch_ = std::move(clips);
}

void Runtime::takeClips(std::vector<std::shared_ptr<MovieClip>>& out) {
    out.clear();
    // The tree is walked only after a change; otherwise the cached weak list is reused.
    if (stage_->clipsChanged_) {
        // Taken before the walk: a clip that joins during it is seen the next time.
        stage_->clipsChanged_ = false;
        clips_.clear();
        collectClips(*stage_, clips_);
    }
    out.reserve(clips_.size());
    for (const auto& w : clips_)
        if (auto c = w.lock()) out.push_back(std::move(c));
}

InteractiveObject* Runtime::pointerTarget(double x, double y) const {
    if (stage_->degenerate()) return nullptr;
    return findTarget(*stage_, stage_->inverseTransform().apply(Point{x, y}));
}

void Runtime::handleInput(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Down:
    case InputEvent::Up:
    case InputEvent::Move: pointerEvent(e); break;
    case InputEvent::KeyDown:
    case InputEvent::KeyUp: {
        KeyboardEvent ke(e.kind == InputEvent::KeyDown ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, e.key);
        stage_->dispatchEvent(ke);
        break;
    }
    case InputEvent::Activate: {
        // Set before the dispatch, so listeners already see the new state.
        active_ = true;
        Event ev(Event::ACTIVATE);
        application_.dispatchEvent(ev);
        break;
    }
    case InputEvent::Deactivate: {
        active_ = false;
        Event ev(Event::DEACTIVATE);
        application_.dispatchEvent(ev);
        break;
    }
    case InputEvent::Exiting: {
        Event ev(Event::EXITING);
        application_.dispatchEvent(ev);
        // Set after the dispatch, so listeners run before the exit request is visible.
        exitRequested_ = true;
        break;
    }
    }
}

void Runtime::pointerEvent(const InputEvent& e) {
    stage_->mouseX_ = e.x;
    stage_->mouseY_ = e.y;
    pointerKnown_ = true;
    // Noted before any listener runs: changes they make to the stage raise the revision and bring
    // a new hover check.
    hoverRevision_ = stage_->revision();
    DisplayObject* hit = pointerTarget(e.x, e.y);
    DisplayObject* t = hit ? static_cast<DisplayObject*>(hit) : stage_.get();
    // Keeps the target alive across the hover events and the several sends below, as a listener
    // may drop it.
    std::shared_ptr<DisplayObject> target = keepAlive(t);
    updateHover(t, e.x, e.y);

    auto send = [&](DisplayObject& to, const char* type, bool bubbles) {
        MouseEvent me(type, bubbles, e.x, e.y);
        me.buttonDown = buttonDown_;
        to.dispatchEvent(me);
    };
    if (e.kind == InputEvent::Move) {
        send(*t, MouseEvent::MOUSE_MOVE, true);
    } else if (e.kind == InputEvent::Down) {
        // Changed before sending, so the event itself reports the button as down; on release it
        // already reports it as up.
        buttonDown_ = true;
        pressed_ = target;
        send(*t, MouseEvent::MOUSE_DOWN, true);
    } else {
        buttonDown_ = false;
        // A click needs press and release on the same object: pressing A and releasing over B
        // sends B only the mouse-up. The pressed object is taken out before listeners run.
        auto pressed = pressed_.lock();
        pressed_.reset();
        send(*t, MouseEvent::MOUSE_UP, true);
        if (pressed && pressed.get() == t) {
            send(*t, MouseEvent::CLICK, true);
            if (auto* tf = dynamic_cast<TextField*>(t)) {
                std::string url = tf->linkAt(tf->globalToLocal({e.x, e.y}));
                // A link "event:buy" sends the text "buy"; a link without that prefix sends
                // nothing here.
                if (url.rfind("event:", 0) == 0) {
                    TextEvent te(TextEvent::LINK, url.substr(6));
                    tf->dispatchEvent(te);
                }
            }
        }
    }
}

void Runtime::recheckHover() {
    // Catches objects that move, appear or vanish under a resting pointer. Nothing happens until a
    // first pointer event has given a position.
    if (!pointerKnown_ || stage_->revision() == hoverRevision_) return;
    hoverRevision_ = stage_->revision();
    const double x = stage_->mouseX_, y = stage_->mouseY_;
    DisplayObject* hit = pointerTarget(x, y);
    updateHover(hit ? static_cast<DisplayObject*>(hit) : stage_.get(), x, y);
}

void Runtime::updateHover(DisplayObject* target, double x, double y) {
    // The chain runs from the target up to its root, so the front of the stored list is the former
    // target.
    std::vector<std::shared_ptr<DisplayObject>> now;
    for (DisplayObject* o = target; o; o = o->parent())
        if (auto s = keepAlive(o)) now.push_back(std::move(s));
    std::vector<std::shared_ptr<DisplayObject>> before;
    for (auto& w : hovered_)
        if (auto s = w.lock()) before.push_back(std::move(s));
    std::shared_ptr<DisplayObject> oldTarget = hovered_.empty() ? nullptr : hovered_.front().lock();

    // Stored before any event goes out, so a listener that ticks the runtime compares against the
    // new state.
    hovered_.clear();
    for (auto& s : now) hovered_.push_back(s);
    if (oldTarget.get() == target) return;

    auto in = [](const std::vector<std::shared_ptr<DisplayObject>>& v, const DisplayObject* o) {
        return std::any_of(v.begin(), v.end(), [o](const auto& s) { return s.get() == o; });
    };
    auto send = [&](DisplayObject& to, const char* type, bool bubbles) {
        MouseEvent me(type, bubbles, x, y);
        me.buttonDown = buttonDown_;
        to.dispatchEvent(me);
    };
    // Order is out, roll-outs from the inside outward, roll-overs from the outside inward, then
    // over. Moving from button A to B in one panel sends out and roll-out to A, then roll-over and
    // over to B; the panel gets no roll event because it is in both chains.
    if (oldTarget && oldTarget->stage()) send(*oldTarget, MouseEvent::MOUSE_OUT, true);
    // The stage holds every target, so the pointer never rolls onto or off it.
    for (auto& o : before)
        if (!in(now, o.get()) && o->stage() && o != stage_) send(*o, MouseEvent::ROLL_OUT, false);
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (!in(before, it->get()) && *it != stage_) send(**it, MouseEvent::ROLL_OVER, false);
    if (target) send(*target, MouseEvent::MOUSE_OVER, true);
}

}  // namespace rt

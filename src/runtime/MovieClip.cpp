/*
 * Keeps a clip's children in step with its current frame and runs the scripts tied to frames. A
 * Timeline holds instances, each with a frame range and keyed placements; showFrame compares it
 * with the objects now present and creates, moves or removes children. The playhead step changes
 * the frame and leaves its script pending for a second tick hook. A goto shows the frame and runs
 * its script at once, unless it comes from one of the clip's own frame scripts: then it waits
 * until that script returns.
 */
#include "runtime/MovieClip.h"

#include <algorithm>

#include "runtime/Log.h"
#include "runtime/Runtime.h"

namespace rt {

int Timeline::place(std::string name, Factory make, int first, int last, Placement at) {
    // A bad range is repaired, not refused: 0..-3 becomes 1..1.
    first = std::max(first, 1);
    last = std::max(last, first);
    Instance inst{std::move(name), std::move(make), first, last, {}};
    inst.keys[first] = at;
    instances_.push_back(std::move(inst));
    return static_cast<int>(instances_.size()) - 1;
}

void Timeline::key(int instance, int frame, Placement at) {
    if (instance < 0 || instance >= static_cast<int>(instances_.size())) return;
    auto& inst = instances_[static_cast<std::size_t>(instance)];
    // The clamp means a key set before the instance appears replaces its initial placement: for
    // frames 5..10, a key at 2 lands on 5.
    inst.keys[std::clamp(frame, inst.first, inst.last)] = at;
}

void Timeline::label(std::string name, int frame) { labels_.emplace_back(std::move(name), std::max(frame, 1)); }

void Timeline::setTotalFrames(int n) { totalFrames_ = std::max(n, 1); }

std::optional<int> Timeline::frameOfLabel(const std::string& name) const {
    // The first label added wins among duplicates. A label past the end leads to the last frame:
    // 12 of 10 gives 10.
    for (const auto& [l, f] : labels_)
        if (l == name) return std::min(f, totalFrames_);
    return std::nullopt;
}

std::string Timeline::labelAt(int frame) const {
    const std::pair<std::string, int>* best = nullptr;
    // Labels need not be sorted, and on a shared frame the one added last wins.
    for (const auto& l : labels_)
        if (l.second <= frame && (!best || l.second >= best->second)) best = &l;
    return best ? best->first : std::string();
}

const Placement* Timeline::placementAt(int instance, int frame) const {
    if (instance < 0 || instance >= static_cast<int>(instances_.size())) return nullptr;
    const auto& inst = instances_[static_cast<std::size_t>(instance)];
    if (frame < inst.first || frame > inst.last || inst.keys.empty()) return nullptr;
    // The key in force is the one before the first later key: with keys at 1 and 10, frame 7 uses
    // key 1. Nothing is interpolated between keys.
    auto it = inst.keys.upper_bound(frame);
    if (it == inst.keys.begin()) return &it->second;
    return &std::prev(it)->second;
}

namespace {
void applyPlacement(DisplayObject& o, const Placement& p) {
    o.setPosition(p.x, p.y);
    o.setScaleX(p.scaleX);
    o.setScaleY(p.scaleY);
    o.setRotation(p.rotation);
    o.setAlpha(p.alpha);
    o.setVisible(p.visible);
}

bool inFramePhase() {
    // Without a runtime, clips still work and count as outside the frame phase.
    auto* r = Runtime::currentOrNull();
    return r && r->inFramePhase();
}
}  // namespace

MovieClip::MovieClip() { clipsInSubtree_ = 1; }

MovieClip::MovieClip(std::shared_ptr<const Timeline> timeline) {
    clipsInSubtree_ += 1;
    setTimeline(std::move(timeline));
}

MovieClip::~MovieClip() = default;

void MovieClip::setTimeline(std::shared_ptr<const Timeline> timeline) {
    // The list is moved out first because removing children sends events, whose listeners may use
    // this clip. Children since moved to another parent stay there.
    auto old = std::move(instanceObjects_);
    instanceObjects_.clear();
    for (auto& o : old)
        if (o && o->parent() == this) removeChild(o.get());
    timeline_ = std::move(timeline);
    instanceObjects_.assign(timeline_ ? timeline_->instances().size() : 0, nullptr);
    deferredGoto_.reset();
    holdFrame_ = false;
    scriptPending_ = true;
    showFrame(1, 0);
    invalidate();
}

int MovieClip::totalFrames() const { return timeline_ ? timeline_->totalFrames() : 1; }

std::string MovieClip::currentLabel() const { return timeline_ ? timeline_->labelAt(currentFrame_) : std::string(); }

void MovieClip::play() { playing_ = true; }
void MovieClip::stop() { playing_ = false; }

void MovieClip::gotoAndStop(int frame) { gotoFrame(frame, false); }
void MovieClip::gotoAndPlay(int frame) { gotoFrame(frame, true); }
void MovieClip::gotoAndStop(const std::string& label) { gotoLabel(label, false); }
void MovieClip::gotoAndPlay(const std::string& label) { gotoLabel(label, true); }
void MovieClip::nextFrame() { gotoFrame(currentFrame_ + 1, false); }
void MovieClip::prevFrame() { gotoFrame(currentFrame_ - 1, false); }

void MovieClip::addFrameScript(int frame, std::function<void()> script) {
    if (script)
        scripts_[frame] = std::move(script);
    else
        scripts_.erase(frame);
}

void MovieClip::gotoLabel(const std::string& label, bool play) {
    auto f = resolveLabel(label);
    if (!f) {
        std::string cls = artClass().empty() ? typeName() : artClass();
        rt::log("[MovieClip] " + cls + " \"" + name() + "\": no frame labelled \"" + label + "\"");
        return;
    }
    gotoFrame(*f, play);
}

std::optional<int> MovieClip::resolveLabel(const std::string& label) const {
    return timeline_ ? timeline_->frameOfLabel(label) : std::nullopt;
}

void MovieClip::gotoFrame(int frame, bool play) {
    frame = std::clamp(frame, 1, totalFrames());
    // Set before the early returns, so a goto to the current frame still starts or stops the clip.
    playing_ = play;
    if (inScript_) {
        deferredGoto_ = {frame, play};  // the last goto of the script wins
        return;
    }
    if (frame == currentFrame_) return;
    showFrame(frame, currentFrame_);
    markEnteredByGoto();
    // The script runs right here; left pending, it would run again in the next frame phase.
    scriptPending_ = false;
    runScript(frame);
}

// After gotoAndPlay(5) in a click handler, the same tick's playhead step would already show 6. The
// hold makes that step stay on 5.
void MovieClip::markEnteredByGoto() { holdFrame_ = !inFramePhase(); }

void MovieClip::runScript(int frame) {
    auto self = weak_from_this().lock();  // a script may drop the last outside reference
    for (;;) {
        auto it = scripts_.find(frame);
        if (it != scripts_.end() && it->second) {
            // A copy, since the script may replace or remove itself through addFrameScript.
            auto fn = it->second;
            // Clears the flag even if the script throws; otherwise later gotos would be deferred
            // with nothing to run them.
            struct Guard {
                bool& flag;
                ~Guard() { flag = false; }
            } guard{inScript_};
            inScript_ = true;
            fn();
        }
        if (!deferredGoto_) return;
        int next = deferredGoto_->first;
        deferredGoto_.reset();
        if (next == currentFrame_) return;
        showFrame(next, currentFrame_);
        markEnteredByGoto();
        frame = next;
    }
}

void MovieClip::advancePlayhead() {
    if (holdFrame_) {
        holdFrame_ = false;
        return;
    }
    // A clip whose frame has not had its script yet (new on the stage) shows that frame first.
    if (!playing_ || scriptPending_ || totalFrames() <= 1) return;
    // Past the last frame the clip loops to 1.
    int next = currentFrame_ >= totalFrames() ? 1 : currentFrame_ + 1;
    showFrame(next, currentFrame_);
    scriptPending_ = true;
}

void MovieClip::runPendingScript() {
    if (!scriptPending_) return;
    // Cleared before the call, so that a setTimeline made by the script can leave the new frame 1
    // pending.
    scriptPending_ = false;
    runScript(currentFrame_);
}

// Finds a child index that keeps timeline order among children added by other code: just in front
// of the highest earlier instance, else at the lowest later one, else at the back. With instance 0
// at index 0 and instance 2 at index 3, instance 1 goes to index 1.
int MovieClip::depthFor(std::size_t instance) const {
    int below = -1, above = -1;
    for (std::size_t j = 0; j < instanceObjects_.size(); ++j) {
        const auto& o = instanceObjects_[j];
        if (j == instance || !o || o->parent() != this) continue;
        int idx = getChildIndex(o.get());
        if (j < instance)
            below = std::max(below, idx);
        else if (above < 0 || idx < above)
            above = idx;
    }
    if (below >= 0) return below + 1;
    if (above >= 0) return above;
    return 0;
}

void MovieClip::showFrame(int frame, int from) {
    // The frame number itself draws nothing: changes to children invalidate on their own.
    currentFrame_ = frame;
    // Holds the timeline for the whole walk, as a listener may replace it while its instances are
    // being read.
    auto tl = timeline_;
    if (!tl) return;
    const auto& instances = tl->instances();
    // Adding and removing children sends events; a listener may replace the timeline.
    for (std::size_t i = 0; i < instances.size() && timeline_ == tl && i < instanceObjects_.size(); ++i) {
        int idx = static_cast<int>(i);
        const Placement* at = tl->placementAt(idx, frame);
        DisplayObjectPtr obj = instanceObjects_[i];
        if (!at) {
            if (obj) {
                instanceObjects_[i].reset();
                if (obj->parent() == this) removeChild(obj.get());
            }
            continue;
        }
        if (!obj) {
            // If no object is made, the slot stays null and the next frame shown within the range
            // tries again.
            obj = instances[i].make ? instances[i].make() : nullptr;
            if (!obj) continue;
            if (!instances[i].name.empty()) obj->setName(instances[i].name);
            // Placed before it is added, so listeners to the adding find it in position.
            applyPlacement(*obj, *at);
            instanceObjects_[i] = obj;
            addChildAt(obj, depthFor(i));
            continue;
        }
        // Placements are applied only when they differ between the two frames, so a position set
        // by a script survives until the authored one changes.
        const Placement* was = from > 0 ? tl->placementAt(idx, from) : nullptr;
        if (!was || !(*was == *at)) applyPlacement(*obj, *at);
    }
}

}  // namespace rt

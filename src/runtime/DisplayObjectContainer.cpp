/*
 * Keeps an ordered, owning list of children and, as they come and go, updates their parent and
 * stage pointers, the clip counts of the ancestors and the events that announce the move.
 * Insertions end up in addChildAt and removals in removeChild; the other adding and removing
 * methods forward to these two. Both send events midway, and a listener may change the tree, so
 * state is checked again before the work goes on.
 */
#include "runtime/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/Event.h"
#include "runtime/Stage.h"

namespace rt {

namespace {
void collectSubtree(const DisplayObjectPtr& o, std::vector<DisplayObjectPtr>& out) {
    out.push_back(o);
    if (auto* c = o->asContainer())
        for (const auto& ch : c->children()) collectSubtree(ch, out);
}

// Stage events go to each object of the subtree, parents first; objects that a listener took
// off (or put on) the stage, or moved out of the subtree, meanwhile are skipped: their own
// move sent them what they needed.
void sendStageEvent(const DisplayObjectPtr& root, const char* type, bool onStage) {
    // The subtree is copied before the first listener runs: a listener may alter a children_
    // vector that a live walk would still be iterating, and the shared pointers keep removed
    // objects alive until the loop ends.
    std::vector<DisplayObjectPtr> all;
    collectSubtree(root, all);
    auto* container = root->asContainer();
    for (auto& o : all) {
        if ((o->stage() != nullptr) != onStage) continue;
        if (o != root && !(container && container->contains(o.get()))) continue;
        Event e(type);
        o->dispatchEvent(e);
    }
}
}  // namespace

// Children can outlive the container through other shared pointers, so their pointers back to it
// are cleared here. No removal events are sent.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& ch : children_) {
        ch->setParentInternal(nullptr);
        ch->setStageInternal(nullptr);
    }
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    // For a child already here this moves it to the top: with three children the index 3 is
    // clamped to 2.
    return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child) throw std::invalid_argument("addChild: null child");
    if (dynamic_cast<Stage*>(child.get())) throw std::invalid_argument("addChild: the stage cannot be a child");
    // A cycle would make the walks along parent() in contains and countClips run forever.
    if (auto* c = child->asContainer(); c && c->contains(this))
        throw std::invalid_argument("addChild: a container cannot be added to itself or a descendant");

    if (child->parent_ == this) {
        // Already ours: only the depth changes.
        setChildIndex(child.get(), std::clamp(index, 0, numChildren() - 1));
        return child;
    }
    if (auto* old = child->parent_) old->removeChild(child.get());
    if (child->parent_) return child;  // a removal listener re-parented it; leave it there

    // Clamped only now, because listeners run by the removal above may have changed the number of
    // children here.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->setParentInternal(this);
    countClips(*child, 1);
    invalidate();

    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    // An ADDED listener may have moved the child, or removed and re-added it, in which case the
    // inner call already gave it a stage and sent the stage events. The stage is set before
    // sending, since sendStageEvent skips objects without one.
    if (stage_ && child->parent_ == this && !child->stage_) {
        child->setStageInternal(stage_);
        sendStageEvent(child, Event::ADDED_TO_STAGE, true);
    }
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    // Holds the child across the listeners and the erase, either of which may drop the last other
    // reference.
    DisplayObjectPtr keep = *it;

    Event removed(Event::REMOVED, true);
    keep->dispatchEvent(removed);
    // Sent before the child is unlinked, so listeners still see its parent and stage.
    if (keep->stage_ && keep->parent_ == this) sendStageEvent(keep, Event::REMOVED_FROM_STAGE, true);

    // Listeners may have moved it already.
    it = std::find(children_.begin(), children_.end(), keep);
    // If a listener took the child out, that inner call already lowered the clip counts; doing it
    // again would subtract them twice.
    if (it != children_.end()) {
        children_.erase(it);
        countClips(*keep, -1);
        keep->setParentInternal(nullptr);
        keep->setStageInternal(nullptr);
        invalidate();
    }
    return keep;
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    return removeChild(children_[static_cast<std::size_t>(index)].get());
}

void DisplayObjectContainer::removeChildren() {
    while (!children_.empty()) {
        auto n = children_.size();
        removeChild(children_.back().get());
        if (children_.size() >= n) break;  // a listener keeps re-adding; do not spin
    }
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    int from = getChildIndex(child);
    if (from < 0) return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (index == from) return;
    DisplayObjectPtr keep = children_[static_cast<std::size_t>(from)];
    children_.erase(children_.begin() + from);
    // The index is the final position, counted after the erase: moving A from 0 to 2 in A, B, C
    // gives B, C, and then B, C, A.
    children_.insert(children_.begin() + index, std::move(keep));
    clipOrderChanged();
    invalidate();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0 || ia == ib) return;
    std::swap(children_[static_cast<std::size_t>(ia)], children_[static_cast<std::size_t>(ib)]);
    clipOrderChanged();
    invalidate();
}

bool DisplayObjectContainer::contains(const DisplayObject* obj) const {
    for (const DisplayObject* o = obj; o; o = o->parent())
        if (o == this) return true;
    return false;
}

void DisplayObjectContainer::countClips(const DisplayObject& child, int sign) {
    const std::uint32_t n = child.clipsInSubtree();
    if (n == 0) return;
    // Negating an unsigned n wraps, so adding it subtracts in 32 bits: 5 plus the wrapped -2 gives
    // 3.
    for (DisplayObject* o = this; o; o = o->parent()) o->clipsInSubtree_ += sign > 0 ? n : -n;
    if (stage_) stage_->clipsChanged();
}

void DisplayObjectContainer::clipOrderChanged() {
    if (stage_ && clipsInSubtree_ > 0) stage_->clipsChanged();
}

void DisplayObjectContainer::setStageInternal(Stage* s) {
    DisplayObject::setStageInternal(s);
    for (auto& c : children_) c->setStageInternal(s);
}

}  // namespace rt

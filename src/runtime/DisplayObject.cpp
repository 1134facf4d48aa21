/*
 * Gives each display object a lazily rebuilt local matrix and derives bounds, hit tests and event
 * paths from it by walking parent pointers. Setters store a component, mark both cached matrices
 * dirty and tell the stage to recompose, provided nothing on the chain is hidden. Only local
 * matrices are cached; stage-wide products are multiplied afresh on each call, so moving a parent
 * needs no notice to its descendants. Dispatch freezes the ancestor path and its listeners first,
 * then runs capture, target and bubble over that frozen list.
 */
#include "runtime/DisplayObject.h"

#include <atomic>
#include <cmath>
#include <vector>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Event.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace rt {

namespace {
// Starts at 1, so the header's default id_ of 0 is not handed out first; atomic, so concurrent
// constructions still get distinct ids.
std::atomic<std::uint64_t> nextId{1};

// Maps an angle into (-180, 180]: 270 becomes -90, and -180 becomes 180. Infinity and NaN become
// 0, since fmod has no finite answer for them.
double normaliseDegrees(double d) {
    if (!std::isfinite(d)) return 0;
    d = std::fmod(d, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Bounds of o's subtree mapped by m (o's local space -> target space).
Rect subtreeBounds(const DisplayObject& o, const Matrix& m) {
    // Each object's own box is mapped straight to the target space and united there. Boxing in
    // every intermediate space instead would inflate the result under nested rotations.
    Rect r = m.apply(o.contentBounds());
    if (auto* c = o.asContainer())
        for (const auto& ch : c->children()) r = r.united(subtreeBounds(*ch, m * ch->transform()));
    return r;
}

bool singular(const Matrix& m) { return m.a * m.d - m.b * m.c == 0; }

// fromStage: the inverse of o's concatenated matrix, all zero when o is scaled to nothing.
bool subtreeHit(const DisplayObject& o, const Matrix& fromStage, Point stage, bool shape) {
    if (singular(fromStage)) return false;  // scaled to nothing
    if (o.hitTestContent(fromStage.apply(stage), shape)) return true;
    // Stage to parent, then parent to child: the child's inverse goes on the left because the
    // right factor applies first.
    if (auto* c = o.asContainer())
        for (const auto& ch : c->children())
            if (subtreeHit(*ch, ch->inverseTransform() * fromStage, stage, shape)) return true;
    return false;
}
}  // namespace

DisplayObject::DisplayObject() : id_(nextId++) {}

// The enter-frame registry is given a bare this, so the entry has to go before the object does.
// Listeners are still intact here because the dispatcher base is destroyed later.
DisplayObject::~DisplayObject() {
    if (hasEventListener(Event::ENTER_FRAME))
        if (auto* r = Runtime::currentOrNull()) r->unregisterEnterFrame(this);
}

void DisplayObject::setX(double v) {
    if (v == x_) return;
    x_ = v;
    transformChanged();
}
void DisplayObject::setY(double v) {
    if (v == y_) return;
    y_ = v;
    transformChanged();
}
void DisplayObject::setPosition(double x, double y) {
    if (x == x_ && y == y_) return;
    x_ = x;
    y_ = y;
    transformChanged();
}
void DisplayObject::setScaleX(double v) {
    if (v == scaleX_) return;
    scaleX_ = v;
    transformChanged();
}
void DisplayObject::setScaleY(double v) {
    if (v == scaleY_) return;
    scaleY_ = v;
    transformChanged();
}
void DisplayObject::setRotation(double degrees) {
    degrees = normaliseDegrees(degrees);
    if (degrees == rotation_) return;
    rotation_ = degrees;
    transformChanged();
}

void DisplayObject::setAlpha(double v) {
    // NaN is handled first because clamp would let it through. Comparing after clamping means
    // setting 5 on an opaque object is no change.
    v = std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
    if (v == alpha_) return;
    alpha_ = v;
    invalidate();
}

// Once visible_ is false, this object's own invalidate() would return early, so the notice goes
// through the parent, or straight to the stage when there is no parent.
void DisplayObject::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    // Hiding is a change too: only the ancestors decide whether it shows.
    if (parent_)
        parent_->invalidate();
    else if (stage_)
        stage_->invalidate();
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::parentShared() const {
    if (!parent_) return nullptr;
    return std::static_pointer_cast<DisplayObjectContainer>(parent_->weak_from_this().lock());
}

DisplayObject* DisplayObject::root() {
    DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

const Matrix& DisplayObject::transform() const {
    if (transformDirty_) {
        transform_ = Matrix::compose(x_, y_, scaleX_, scaleY_, rotation_);
        transformDirty_ = false;
    }
    return transform_;
}

const Matrix& DisplayObject::inverseTransform() const {
    // transform() clears transformDirty_ but leaves inverseDirty_ set, so a matrix read in between
    // cannot leave a stale inverse here.
    if (transformDirty_ || inverseDirty_) {
        inverse_ = transform().inverted();
        inverseDirty_ = false;
    }
    return inverse_;
}

bool DisplayObject::degenerate() const {
    const Matrix& m = transform();
    return m.a * m.d - m.b * m.c == 0;
}

void DisplayObject::setTransform(const Matrix& m) {
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::hypot(m.a, m.b);
    scaleY_ = std::hypot(m.c, m.d);
    // A mirror is carried by scaleY alone, as hypot loses signs. A horizontal flip (a = -1, d = 1)
    // reads back as scaleX 1, scaleY -1, rotation 180.
    if (m.a * m.d - m.b * m.c < 0) scaleY_ = -scaleY_;
    rotation_ = scaleX_ != 0 ? normaliseDegrees(std::atan2(m.b, m.a) * 180.0 / M_PI) : 0;
    // Keep the exact matrix (skew included) until a component is set again.
    transform_ = m;
    transformDirty_ = false;
    inverseDirty_ = true;
    invalidate();
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = transform();
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->transform() * m;
    return m;
}

Matrix DisplayObject::concatenatedInverse() const {
    // Inverting a product reverses its order, so each ancestor's inverse is multiplied on the
    // right, the reverse of concatenatedMatrix().
    Matrix m = inverseTransform();
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = m * p->inverseTransform();
    // A zero factor (an object scaled to nothing) makes the product singular; the answer is
    // then all zero, as the inverse of the singular concatenated matrix is.
    return singular(m) ? Matrix{0, 0, 0, 0, 0, 0} : m;
}

double DisplayObject::concatenatedAlpha() const {
    double a = alpha_;
    for (const DisplayObject* p = parent_; p; p = p->parent_) a *= p->alpha_;
    return a;
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Matrix m = concatenatedMatrix();
    if (space) m = space->concatenatedInverse() * m;
    return subtreeBounds(*this, m);
}

Rect DisplayObject::boundsInParent() const { return subtreeBounds(*this, transform()); }
double DisplayObject::width() const { return boundsInParent().width; }
double DisplayObject::height() const { return boundsInParent().height; }

// Measures the subtree unscaled and keeps a mirror: 50 wide with scaleX -1, a width of 100 gives
// scaleX -2. signbit also sees -0.0, so the mirror survives a width of 0. With no local width
// there is nothing to divide by and the call has no effect.
void DisplayObject::setWidth(double w) {
    double local = subtreeBounds(*this, Matrix{}).width;
    if (local <= 0) return;
    setScaleX(std::signbit(scaleX_) ? -w / local : w / local);
}

void DisplayObject::setHeight(double h) {
    double local = subtreeBounds(*this, Matrix{}).height;
    if (local <= 0) return;
    setScaleY(std::signbit(scaleY_) ? -h / local : h / local);
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedInverse().apply(p); }

// The box test happens in stage space, whereas the shape test carries the point down into each
// object's local space.
bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    if (!shapeFlag) return getBounds(nullptr).contains(stageX, stageY);
    return subtreeHit(*this, concatenatedInverse(), {stageX, stageY}, true);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

void DisplayObject::setFilters(FilterList f) {
    if (f == filters_) return;
    filters_ = std::move(f);
    invalidate();
}

// By default the shape flag is ignored and the content box decides.
bool DisplayObject::hitTestContent(Point local, bool) const { return contentBounds().contains(local.x, local.y); }

void DisplayObject::contentChanged() {
    // The version rises even off stage or while hidden, where invalidate() does nothing, so the
    // change is still noticed later.
    ++contentVersion_;
    invalidate();
}

void DisplayObject::invalidate() {
    if (!stage_) return;
    // What changes under a hidden object alters no picture; showing it again invalidates.
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (!o->visible_) return;
    stage_->invalidate();
}

void DisplayObject::transformChanged() {
    transformDirty_ = true;
    inverseDirty_ = true;
    invalidate();
}

void DisplayObject::onListenerAdded(const std::string& type) {
    if (type == Event::ENTER_FRAME)
        if (auto* r = Runtime::currentOrNull()) r->registerEnterFrame(this);
}

void DisplayObject::onListenerRemoved(const std::string& type) {
    // Other enter-frame listeners may remain; the object leaves the registry only with its last
    // one.
    if (type == Event::ENTER_FRAME && !hasEventListener(type))
        if (auto* r = Runtime::currentOrNull()) r->unregisterEnterFrame(this);
}

// No matrix is marked dirty: the local transform does not depend on the parent.
void DisplayObject::setParentInternal(DisplayObjectContainer* p) { parent_ = p; }

void DisplayObject::setStageInternal(Stage* s) { stage_ = s; }

bool DisplayObject::dispatchEvent(Event& event) {
    // The path is fixed before any listener runs; ancestors are kept alive for the dispatch.
    std::vector<DisplayObject*> path;
    std::vector<std::shared_ptr<DisplayObject>> keep;
    // path[0] is the parent and the last entry the root, so capture walks it backwards and
    // bubbling forwards.
    for (DisplayObject* p = parent_; p; p = p->parent_) {
        path.push_back(p);
        if (auto s = p->weak_from_this().lock()) keep.push_back(std::move(s));
    }
    // Holds the target too, when a shared_ptr owns it, as a listener may drop the last other
    // reference.
    auto self = weak_from_this().lock();
    auto* mouse = dynamic_cast<MouseEvent*>(&event);
    auto setLocal = [mouse](const DisplayObject* o) {
        if (!mouse) return;
        // Recomputed for each object on the path, since local coordinates differ at every level
        // and a listener may have moved something.
        Point l = o->globalToLocal({mouse->stageX, mouse->stageY});
        mouse->localX = l.x;
        mouse->localY = l.y;
    };

    // Every listener list of the path is taken before the first listener runs.
    const std::string& type = event.type();
    std::vector<Snapshot> capture, bubble;
    for (auto* p : path) capture.push_back(p->listenersFor(type, true));
    // For a non-bubbling event, bubble stays empty and the last loop does not run.
    Snapshot atTarget = listenersFor(type, false);
    if (event.bubbles())
        for (auto* p : path) bubble.push_back(p->listenersFor(type, false));

    prepare(event, this);
    for (std::size_t i = path.size(); i-- > 0 && !event.propagationStopped();) {
        setPhase(event, EventPhase::Capturing, path[i]);
        setLocal(path[i]);
        invoke(event, capture[i]);
    }
    if (!event.propagationStopped()) {
        setPhase(event, EventPhase::AtTarget, this);
        setLocal(this);
        invoke(event, atTarget);
    }
    for (std::size_t i = 0; i < bubble.size() && !event.propagationStopped(); ++i) {
        setPhase(event, EventPhase::Bubbling, path[i]);
        setLocal(path[i]);
        invoke(event, bubble[i]);
    }
    setPhase(event, EventPhase::None, nullptr);
    return !event.isDefaultPrevented();
}

bool DisplayObject::willTrigger(const std::string& type) const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (o->hasEventListener(type)) return true;
    return false;
}

}  // namespace rt

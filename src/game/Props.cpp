/*
 * Runs the room's marks, hint panel and carry cursor, each advanced by ef. Marks play once, then
 * leave the update list and the display tree. The hint keeps its own open state, which its button
 * flips, and steps its animation only while open. The cursor listens on its parent for the release
 * and passes it to the room if it is visible.
 */
#include "game/Props.h"

#include "app/ScreenSizer.h"
#include "app/SoundManager.h"
#include "childfirst/ChildFirst.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Stage.h"

namespace {
// Plays once; the first unpaused tick on the last frame takes it out of the room.
void endWhenDone(rt::MovieClip& clip, Iefbl& self, RoomHost& room) {
    if (clip.currentFrame() < clip.totalFrames()) return;
    // Removal may drop the last owner while the clip's own ef is still running; this reference
    // keeps it alive to the end of the function.
    auto keep = clip.shared_from_this();
    room.delFromUpdList(&self);
    if (auto* p = clip.parent()) p->removeChild(&clip);
}
}  // namespace

Piss::Piss(RoomHost& host) : _room(host) {
    rt::ArtLibrary::instance().apply(*this, "PissMc");
    setMouseEnabled(false);
    setMouseChildren(false);
    gotoAndPlay(1);
}

void Piss::ef() { endWhenDone(*this, *this, _room); }

Err::Err(RoomHost& host) : _room(host) {
    rt::ArtLibrary::instance().apply(*this, "ErrMc");
    setMouseEnabled(false);
    setMouseChildren(false);
    gotoAndPlay(1);
}

void Err::ef() { endWhenDone(*this, *this, _room); }

// ---- Hint ----

Hint::Hint(std::shared_ptr<rt::MovieClip> clip) : _mc(std::move(clip)) {
    // An empty clip takes the place of null, so the other methods can use _mc untested.
    if (!_mc) _mc = std::make_shared<rt::MovieClip>();
    if (auto btn = _mc->getChildByName("btn")) {
        if (auto b = std::dynamic_pointer_cast<rt::Sprite>(btn)) b->setButtonMode(true);
        if (auto b = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(btn)) childfirst::growTouchArea(*b);
        btn->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &Hint::onBtn);
    }
}

Hint::~Hint() {
    if (auto btn = _mc->getChildByName("btn")) btn->removeListenersOf(this);
}

std::shared_ptr<rt::MovieClip> Hint::vid() const { return _mc->getChild<rt::MovieClip>("vid"); }

int Hint::picture() const {
    auto v = vid();
    return v ? v->currentFrame() : 0;
}

bool Hint::visible() const {
    auto v = vid();
    return v && v->visible();
}

void Hint::setVisible(bool v) {
    if (auto vd = vid()) vd->setVisible(v);
}

void Hint::onBtn(rt::Event&) {
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Click);
    _open = !_open;
    setVisible(_open);
}

void Hint::show(int n) {
    _mc->setPosition(320, -5);
    auto v = vid();
    if (v) v->gotoAndStop(n);
    _open = true;
    if (auto btn = _mc->getChildByName("btn")) btn->setVisible(true);
    // Pictures 6 to 12 start closed; 1 to 5, 13 and 14 start open.
    if (n > 5 && n != PUPPY && n != FOX) _open = false;
    _mc->setVisible(_open);
    setVisible(_open);
}

void Hint::ef() {
    if (!_open) return;
    auto v = vid();
    auto anm = v ? v->getChild<rt::MovieClip>("anm") : nullptr;
    if (!anm) return;
    int next = anm->currentFrame() + 1;
    // Wraps instead of stepping onto the last frame: with 10 frames, 9 is followed by 1.
    anm->gotoAndStop(next >= anm->totalFrames() ? 1 : next);
}

// ---- Carry cursor ----

CursorK::CursorK(RoomHost& host) : _room(host) {
    rt::ArtLibrary::instance().apply(*this, "CursorMc");
    gotoAndStop(8);
    setVisible(false);
    setMouseEnabled(false);
    setMouseChildren(false);
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &CursorK::onAdded);
}

CursorK::~CursorK() {
    if (auto h = _host.lock()) h->removeListenersOf(this);
}

void CursorK::onAdded(rt::Event&) {
    // Hooks the parent once; coming back to the stage adds no second pair of listeners while that
    // parent lives.
    if (!_host.expired() || !parent()) return;
    auto h = parent()->shared_from_this();
    _host = h;
    h->addEventListener(rt::MouseEvent::MOUSE_UP, this, &CursorK::onRelease);
    h->addEventListener(rt::MouseEvent::ROLL_OUT, this, &CursorK::onRelease);
}

void CursorK::onRelease(rt::Event&) {
    if (visible()) _room.checkCurRls();
}

void CursorK::ef() {
    if (!visible() || !stage()) return;
    followPointer();
    // Closes a third of the gap to full size each tick: 0.4, 0.6, 0.73.
    if (scaleX() < 1) setScale(scaleX() + (1 - scaleX()) / 3);
}

void CursorK::followPointer() {
    if (!stage()) return;
    const double sx = stage()->mouseX(), sy = stage()->mouseY();
    if (ScreenSizer* ss = ScreenSizer::INS) {
        // Undoes the screen fit: with offset 100 and scale 2, pointer (500, 300) becomes (200,
        // 150).
        setPosition((sx - ss->xOffset()) / ss->sclY(), sy / ss->sclY());
    } else if (parent()) {
        auto p = parent()->globalToLocal({sx, sy});
        setPosition(p.x, p.y);
    }
}

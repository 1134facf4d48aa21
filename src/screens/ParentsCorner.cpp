/*
 * Builds the parents' corner from its art, wires its switches and buttons, and takes all of them
 * down again. A switch keeps no state of its own: isOn() asks the sound manager or the child-first
 * choices, onToggle() writes the opposite there, and refresh() redraws every switch from the
 * answers. Closing takes the corner off its parent first and then runs the owner's callback.
 */
#include "screens/ParentsCorner.h"

#include <string>

#include "app/SoundManager.h"
#include "childfirst/ChildFirst.h"
#include "privacy/CtrlEU.h"
#include "privacy/PrivacyPolicy.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Log.h"

namespace {
// The destructor walks this list to unhook the buttons, so a button hooked in the constructor
// belongs here too.
constexpr const char* BUTTONS[] = {"btnPrivacy", "btnRules", "closeBtn"};
}

ParentsCorner::ParentsCorner(std::function<void()> onClosed) : _onClosed(std::move(onClosed)) {
    rt::ArtLibrary::instance().apply(*this, "ParentsCornerMc");
    setName("parentsCorner");
    // The corner covers the menu: presses on it reach nothing below.
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ParentsCorner::swallow);
    for (const char* name : TOGGLES)
        if (auto t = getChild<rt::MovieClip>(name)) {
            t->setButtonMode(true);
            t->setUseHandCursor(true);
            t->addEventListener(rt::MouseEvent::CLICK, this, &ParentsCorner::onToggle);
        }
    auto hook = [this](const char* name, void (ParentsCorner::*fn)(rt::Event&)) {
        if (auto b = getChild<rt::MovieClip>(name)) {
            b->setButtonMode(true);
            b->setUseHandCursor(true);
            b->addEventListener(rt::MouseEvent::CLICK, this, fn);
        }
    };
    hook("btnPrivacy", &ParentsCorner::onPrivacy);
    hook("btnRules", &ParentsCorner::onRules);
    hook("closeBtn", &ParentsCorner::onClose);
    refresh();
}

ParentsCorner::~ParentsCorner() {
    removeListenersOf(this);
    for (const char* name : TOGGLES)
        if (auto t = getChildByName(name)) t->removeListenersOf(this);
    for (const char* name : BUTTONS)
        if (auto b = getChildByName(name)) b->removeListenersOf(this);
}

// Without a sound manager music and effects read as on; a name that isn't known reads as off.
bool ParentsCorner::isOn(std::string_view toggle) {
    SoundManager* sm = SoundManager::INS;
    if (toggle == "tglMusic") return !sm || sm->musicSwitch();
    if (toggle == "tglSfx") return !sm || sm->sfxEnabled();
    if (toggle == "tglMotion") return childfirst::reducedMotion();
    if (toggle == "tglLeave") return childfirst::askBeforeLeaving();
    return false;
}

// Frame 1 of a switch is its on picture, frame 2 its off picture.
void ParentsCorner::refresh() {
    for (const char* name : TOGGLES)
        if (auto t = getChild<rt::MovieClip>(name)) t->gotoAndStop(isOn(name) ? 1 : 2);
}

// The new value is the opposite of the stored setting, not of the frame on show. The refresh
// afterwards reads the settings back, so the picture shows what was really kept.
void ParentsCorner::onToggle(rt::Event& e) {
    auto* t = dynamic_cast<rt::MovieClip*>(e.currentTarget());
    if (!t) return;
    const std::string name = t->name();
    const bool on = !isOn(name);
    if (name == "tglMusic")
        childfirst::chooseMusic(on);
    else if (name == "tglSfx")
        childfirst::chooseSfx(on);
    else if (name == "tglMotion")
        childfirst::setChoice("reducedMotion", on);
    else if (name == "tglLeave")
        childfirst::setChoice("askBeforeLeaving", on);
    rt::log("parents' corner: " + name + (on ? " on" : " off"));
    refresh();
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Click);
}

void ParentsCorner::onPrivacy(rt::Event&) {
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Click);
    if (const auto& ctrl = PrivacyPolicy::INS().ctrl()) ctrl->showSettings();
}

void ParentsCorner::onRules(rt::Event&) {
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Click);
    if (const auto& ctrl = PrivacyPolicy::INS().ctrl()) ctrl->toPrivacy();
}

void ParentsCorner::onClose(rt::Event&) {
    if (SoundManager::INS) SoundManager::INS->sfx(Sfx::Click);
    close();
}

// The corner must be owned by a shared_ptr, as shared_from_this() needs. That extra reference
// keeps it alive when removeChild() drops the parent's, because _onClosed is still read after
// that. The callback runs from a local, and an empty one is skipped.
void ParentsCorner::close() {
    auto self = shared_from_this();
    if (auto* p = parent()) p->removeChild(this);
    if (auto done = std::move(_onClosed)) done();
}

// Only the press is stopped here; the switches and buttons listen for CLICK and are not touched by
// it.
void ParentsCorner::swallow(rt::Event& e) { e.stopPropagation(); }

/*
 * Builds an age pad from library art when it reaches the stage, then turns presses into a short
 * text entry and a checked number. A press enters through hndBtn(), which passes the button's
 * number and label to the derived pad's pressed(); that changes only _entry. updAge() then derives
 * yearUser, correctValue and the shown text from _entry, so it must run after every change of the
 * entry.
 */
#include "privacy/TavAgeBtns.h"

#include <cmath>

#include "runtime/ArtLibrary.h"
#include "runtime/TextField.h"

namespace {

// "b" and a number: the buttons of the pads and the task are named so.
std::string buttonName(int n) {
    std::string name(1, 'b');
    name += std::to_string(n);
    return name;
}

std::shared_ptr<rt::TextField> labelOf(const std::shared_ptr<rt::DisplayObject>& button) {
    auto* c = dynamic_cast<rt::DisplayObjectContainer*>(button.get());
    return c ? c->getChild<rt::TextField>("txt") : nullptr;
}

void colour(rt::TextField& tf, std::uint32_t rgb) {
    rt::TextFormat f;
    f.color = rgb;
    auto def = tf.defaultTextFormat();
    def.color = rgb;
    tf.setDefaultTextFormat(def);
    tf.setTextFormat(f);
}

}  // namespace

// The art is not built here because onAdded() calls labelFor() and needsEveryButton(), which are
// pure virtual until the derived object exists.
TavAgeBase::TavAgeBase(const char* artClass, int buttons) : _artClass(artClass), _buttons(buttons) {
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &TavAgeBase::onAdded);
}

// _listened shares ownership of the buttons, which may outlive the pad, so their handlers bound to
// it must go first.
TavAgeBase::~TavAgeBase() {
    for (auto& b : _listened) b->removeListenersOf(this);
}

void TavAgeBase::onAdded(rt::Event&) {
    // A pad can be added to the stage more than once; a second build would double the art and the
    // handlers.
    if (_built) return;
    _built = true;
    mc = rt::ArtLibrary::instance().create(_artClass);
    if (!mc) mc = std::make_shared<rt::MovieClip>();
    mc->setName("mc");
    addChild(mc);
    std::vector<std::pair<int, std::shared_ptr<rt::DisplayObject>>> found;
    for (int n = _buttons - 1; n >= 0; --n) {
        auto b = mc->getChildByName(buttonName(n));
        if (!b) {
            // Buttons are collected before any is wired, so a keypad lacking one digit gets no
            // handlers at all, not even for the back button.
            if (needsEveryButton()) return;
            continue;
        }
        found.emplace_back(n, b);
    }
    for (auto& [n, b] : found) {
        if (auto tf = labelOf(b)) tf->setText(labelFor(n));
        b->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TavAgeBase::hndBtn);
        _listened.push_back(b);
    }
    if (auto bb = mc->getChildByName("bb")) {
        if (auto tf = labelOf(bb)) tf->setText("\xE2\x86\x90");
        bb->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TavAgeBase::hndBack);
        _listened.push_back(bb);
    }
    updAge();
}

void TavAgeBase::hndBtn(rt::MouseEvent& e) {
    auto* target = dynamic_cast<rt::DisplayObject*>(e.currentTarget());
    if (!target) return;
    const std::string& name = target->name();
    if (name.size() < 2 || name[0] != 'b') return;
    // The number follows the letter: "b7" gives 7.
    int n = std::atoi(name.c_str() + 1);
    std::string label;
    if (auto tf = labelOf(target->shared_from_this())) label = tf->text();
    pressed(n, label);
    updAge();
}

void TavAgeBase::hndBack(rt::MouseEvent&) {
    backspace();
    updAge();
}

void TavAgeBase::updAge() {
    yearUser = _entry.empty() ? 0 : std::atoi(_entry.c_str());
    // Cleared first, so both early returns leave the entry marked as not valid. An empty entry
    // stays grey; "0" or "00" turns red; "07" parses to 7 and is accepted.
    correctValue = 0;
    auto tf = mc ? mc->getChild<rt::TextField>("txt_age") : nullptr;
    if (tf) {
        tf->setText(shownEntry());
        colour(*tf, 0xCBCBCB);
    }
    if (_entry.empty()) return;
    if (yearUser < 1 || yearUser > 99) {
        if (tf) colour(*tf, 0xFF0000);
        return;
    }
    correctValue = 1;
}

void TavAgeBase::dispose() {
    TavEf::dispose();
    for (auto& b : _listened) b->removeListenersOf(this);
    _listened.clear();
    removeListenersOf(this);
    if (mc) removeChild(mc.get());
}

bool TavAgeBase::setProperty(const std::string& name, const GlobalValue& value) {
    if (name == "ageAdult") {
        double d = popupprops::asNumber(value);
        if (!std::isnan(d)) ageAdult = toInt32(d);
        // Properties may be set before the pad is on stage, when there is no art to refresh yet.
        if (mc) updAge();
        return true;
    }
    return TavEf::setProperty(name, value);
}

std::optional<GlobalValue> TavAgeBase::getProperty(const std::string& name) {
    if (name == "correctValue") return someValue(static_cast<std::int32_t>(correctValue));
    if (name == "userAge" || name == "yearUser") return someValue(static_cast<std::int32_t>(yearUser));
    if (name == "ageAdult") return someValue(static_cast<std::int32_t>(ageAdult));
    return TavEf::getProperty(name);
}

rt::DisplayObject* TavAgeBase::part(const std::string& name) { return name == "mc" ? mc.get() : nullptr; }

void TavAge9Btn::hndBtnNumClix(int digit) {
    // A third digit is ignored, which keeps the number at 99 or below.
    if (_entry.size() >= 2) return;
    _entry += std::to_string(digit);
}

void TavAge9Btn::hndBtnBackSpace() {
    if (!_entry.empty()) _entry.pop_back();
}

std::string TavAge20Btn::labelFor(int n) const {
    // Numbering runs backwards: b19 is age 0, b1 is 18 and shows "18+", b0 is 19.
    const int age = 19 - n;
    return age == 18 ? "18+" : std::to_string(age);
}

// Two characters are enough for any age here and drop the plus: "18+" is stored as "18", and
// shownEntry() adds the plus back.
void TavAge20Btn::pressed(int, const std::string& label) { _entry = label.substr(0, 2); }

void TavAge20Btn::backspace() { _entry.clear(); }

/*
 * Puts a small sum with six answer buttons before the user and records the outcome in state: 1 for
 * solved, 2 for wrong with a new task, 3 when the wrong answers have reached errorMax. generate
 * sets result and the buttons; a press goes through hndBtn to answer, which compares and may
 * generate again. Popup descriptions reach the counters and the version by name through
 * setProperty and getProperty.
 */
#include "privacy/TavParentsTask.h"

#include <cmath>
#include <random>

#include "runtime/Random.h"
#include "runtime/ArtLibrary.h"
#include "runtime/TextField.h"

namespace {

// "b" and a number: the buttons of the pads and the task are named so.
std::string buttonName(int n) {
    std::string name(1, 'b');
    name += std::to_string(n);
    return name;
}

// Accepts a null container, so a button missing from the art simply yields no field.
std::shared_ptr<rt::TextField> field(rt::DisplayObjectContainer* c, const std::string& name) {
    return c ? c->getChild<rt::TextField>(name) : nullptr;
}

}  // namespace

double TavParentsTask::random() { return rt::random01(); }

TavParentsTask::TavParentsTask() {
    mc = rt::ArtLibrary::instance().create("McParentsTask");
    // An empty clip stands in for missing art, so the other methods can use mc without a test.
    if (!mc) mc = std::make_shared<rt::MovieClip>();
    mc->setName("mc");
    addChild(mc);
    if (auto w = mc->getChildByName("txt_wrong")) w->setVisible(false);
    // One listener on the art serves all the buttons; hndBtn works out which was pressed.
    mc->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &TavParentsTask::hndBtn);
    generate();
}

TavParentsTask::~TavParentsTask() { mc->removeListenersOf(this); }

// Version 2 is the subtraction; any other number gives the multiplication.
void TavParentsTask::generate() { _version == 2 ? genTask_v2() : genTask_v1(); }

void TavParentsTask::setVersion(int v) {
    _version = v;
    generate();
}

void TavParentsTask::genTask_v1() {
    // Factors from 1 to 9: draws of 0.5 and 0.25 give 5 and 3, the task "5 x 3 = " and the result
    // 15.
    const int a = 1 + static_cast<int>(random() * 9);
    const int b = 1 + static_cast<int>(random() * 9);
    result = a * b;
    auto task = field(mc.get(), "txt_task");
    auto x = field(mc.get(), "txt_X");
    if (task) task->setText(std::to_string(a) + " x " + std::to_string(b) + " = ");
    if (x) x->setText("");
    if (task && x) task->setY(x->y() - 35);
    fillButtons(0, 100);
}

void TavParentsTask::genTask_v2() {
    // X is the number taken away, from 11 to 60, and l is never below it. Draws of 0.5 and 0.5
    // give 36 and 55, so the task reads "55 - X = 19".
    const int r = 11 + static_cast<int>(random() * 50);
    const int l = r + static_cast<int>(random() * 39);
    result = r;
    auto task = field(mc.get(), "txt_task");
    auto x = field(mc.get(), "txt_X");
    if (task) task->setText(std::to_string(l) + " - X = " + std::to_string(l - r));
    if (x) x->setText("X=?");
    if (task && x) task->setY(x->y() - 70);
    fillButtons(11, 89);
}

void TavParentsTask::fillButtons(int base, int span) {
    for (int n = 5; n >= 0; --n) {
        // Draws are not checked for repeats. answer compares numbers, so another button that
        // happens to show the result is right too.
        _answers[n] = base + static_cast<int>(random() * span);
        auto b = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(mc->getChildByName(buttonName(n)));
        if (auto t = field(b.get(), "txt")) {
            t->setText(std::to_string(_answers[n]));
            t->setMouseEnabled(false);
        }
    }
    // Done after the loop, so the right answer overwrites one of the drawn ones. The min keeps the
    // index inside the array even for a draw of 1.
    const int pick = std::min(5, static_cast<int>(random() * 6));
    _answers[pick] = result;
    auto b = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(mc->getChildByName(buttonName(pick)));
    if (auto t = field(b.get(), "txt")) t->setText(std::to_string(result));
}

void TavParentsTask::hndBtn(rt::MouseEvent& e) {
    // The answer button is the child of the art on the path to what was pressed.
    auto* obj = dynamic_cast<rt::DisplayObject*>(e.target());
    while (obj && obj->parent() != mc.get()) obj = obj->parent();
    // A press on the art itself, outside its children, climbs past mc and ends at null.
    if (!obj) return;
    const std::string& name = obj->name();
    auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(obj);
    if (name.size() != 2 || name[0] != 'b' || name[1] < '0' || name[1] > '5' || !field(holder, "txt")) return;
    answer(name[1] - '0');
}

void TavParentsTask::answer(int n) {
    if (n < 0 || n > 5) return;
    auto b = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(mc->getChildByName(buttonName(n)));
    auto t = field(b.get(), "txt");
    // The number on the button decides; the stored answer is used only when the button has no text
    // field.
    const int shown = t ? std::atoi(t->text().c_str()) : _answers[n];
    if (shown == result) {
        state = 1;
        return;
    }
    ++errorK;
    // With errorMax 3, the first two wrong answers each bring a new task, and the third sets state
    // 3 and leaves the task standing.
    if (errorK < errorMax) {
        state = 2;
        if (auto w = mc->getChildByName("txt_wrong")) w->setVisible(true);
        generate();
    } else {
        state = 3;
    }
}

void TavParentsTask::dispose() {
    TavEf::dispose();
    // mc stays owned by the member after this, so the destructor can still use it.
    mc->removeListenersOf(this);
    removeChild(mc.get());
}

bool TavParentsTask::setProperty(const std::string& name, const GlobalValue& value) {
    auto number = [&](int& field) {
        double d = popupprops::asNumber(value);
        // NaN leaves the field unchanged, yet the property still counts as handled.
        if (!std::isnan(d)) field = toInt32(d);
        return true;
    };
    if (name == "version") {
        double d = popupprops::asNumber(value);
        // Goes through setVersion, so even the same version draws a new task.
        if (!std::isnan(d)) setVersion(toInt32(d));
        return true;
    }
    if (name == "state") return number(state);
    if (name == "errorK") return number(errorK);
    if (name == "errorMax") return number(errorMax);
    if (name == "result") return number(result);
    return TavEf::setProperty(name, value);
}

std::optional<GlobalValue> TavParentsTask::getProperty(const std::string& name) {
    const std::pair<const char*, const int*> fields[] = {
        {"state", &state}, {"result", &result}, {"errorK", &errorK}, {"errorMax", &errorMax}, {"version", &_version}};
    std::optional<GlobalValue> out;
    for (const auto& [key, field] : fields)
        if (name == key) out.emplace(std::in_place_type<std::int32_t>, *field);
    return out ? out : TavEf::getProperty(name);
}

rt::DisplayObject* TavParentsTask::part(const std::string& name) { return name == "mc" ? mc.get() : nullptr; }

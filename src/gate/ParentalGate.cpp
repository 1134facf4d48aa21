/*
 * Holds an action back behind a multiplication question on the stage. intercept either lets its
 * caller go on or builds a gate with the action inside; the keys feed press, and the second digit,
 * the close button or the back key leads to finish, which takes the gate down and runs the action
 * only after a right answer. The open gate, the let-through flag and the count of misses live
 * outside the gate object, so the wait after wrong answers carries over to the next question.
 */
#include "gate/ParentalGate.h"

#include <algorithm>
#include <random>

#include "runtime/Random.h"
#include "platform/Services.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Context.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace {

// Wrong answers in a row, and until when (game time) the keys wait. A new runtime (its clock
// starts again) forgets them.
struct Misses {
    int inARow = 0;
    double until = 0;
    // The latest clock reading seen by misses(); a reading below it means that the clock has
    // started again.
    double last = 0;
    const rt::Runtime* runtime = nullptr;
};

// The gate's state in this run.
struct GateState {
    // Weak, so this record keeps no gate alive: once nothing else holds the gate, current() gives
    // null and a new question can open.
    std::weak_ptr<ParentalGate> open;
    bool passing = false;  // set while a let-through action runs, so its own call passes the gate
    Misses misses;
};

std::weak_ptr<ParentalGate>& openGate() { return rt::contextual<GateState>().open; }

bool& passing() { return rt::contextual<GateState>().passing; }

Misses& misses() {
    Misses& m = rt::contextual<GateState>().misses;
    auto* runtime = rt::Runtime::currentOrNull();
    // A deadline from another clock means nothing here: an until of 60000 kept past a restart
    // would hold the keys for a whole minute.
    if (runtime && (runtime != m.runtime || runtime->now() < m.last)) m = Misses{0, 0, runtime->now(), runtime};
    if (runtime) m.last = runtime->now();
    return m;
}

void gateLog(const std::string& text) { rt::log("[ParentalGate] " + text); }

std::string keyName(int digit) { return "key" + std::to_string(digit); }

}  // namespace

bool ParentalGate::enabled() {
    const auto* s = platform::services();
    return !s || s->settings.parentalGate;
}

double ParentalGate::waitMs(int missesInARow) {
    if (missesInARow < FREE_MISSES) return 0;
    // The exponent stops at 4: three misses give 2000 ms, four give 4000, and seven or more give
    // 32000.
    return 2000.0 * (1 << std::min(missesInARow - FREE_MISSES, 4));
}

bool ParentalGate::waiting() {
    auto* runtime = rt::Runtime::currentOrNull();
    // Without a runtime there is no clock and so no wait. At the deadline itself the keys work
    // again.
    return runtime && runtime->now() < misses().until;
}

std::shared_ptr<ParentalGate> ParentalGate::current() { return openGate().lock(); }

const std::vector<std::pair<int, int>>& ParentalGate::questions() {
    static const std::vector<std::pair<int, int>> all = [] {
        std::vector<std::pair<int, int>> out;
        // Keeps 58 of the 64 pairs, with products from 10 to 81. (3, 4) and (4, 3) count as two
        // questions.
        for (int a = 2; a <= 9; ++a)
            for (int b = 2; b <= 9; ++b)
                if (a * b >= 10) out.emplace_back(a, b);
        return out;
    }();
    return all;
}

bool ParentalGate::intercept(Action action) {
    if (!enabled() || passing()) return false;
    if (current()) {
        // The open question stays; answering it lets only its own action through.
        gateLog("busy: request dropped");
        return true;
    }
    auto* runtime = rt::Runtime::currentOrNull();
    if (!runtime) {
        gateLog("no stage: request dropped");
        return true;
    }
    const auto& all = questions();
    const auto [a, b] = all[rt::randomIndex(all.size())];
    auto gate = std::make_shared<ParentalGate>(a, b, std::move(action));
    runtime->stage().addChild(gate);
    openGate() = gate;
    gateLog("question");
    return true;
}

ParentalGate::ParentalGate(int a, int b, Action action) : _a(a), _b(b), _action(std::move(action)) {
    rt::ArtLibrary::instance().apply(*this, "McParentalGate");
    stop();
    setName("ParentalGate");
    if (auto q = getChild<rt::TextField>("question"))
        q->setText(std::to_string(_a) + " \u00D7 " + std::to_string(_b) + " =");
    showEntry();
    showKeys();
    for (int d = 0; d <= 9; ++d)
        if (auto key = getChildByName(keyName(d)))
            key->addEventListener(rt::MouseEvent::CLICK, this, &ParentalGate::onKey);
    if (auto close = getChildByName("btnClose"))
        close->addEventListener(rt::MouseEvent::CLICK, this, &ParentalGate::onClose);
    // Nothing under the question hears the pointer.
    for (const char* type : {rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::MOUSE_UP, rt::MouseEvent::CLICK})
        addEventListener(type, this, &ParentalGate::swallow);
    addEventListener(rt::Event::ENTER_FRAME, this, &ParentalGate::onEnterFrame);
    // The high priority puts this listener ahead of lower ones on the stage, so that the back key
    // can be stopped before they hear it. It sits on the stage and not on the gate, so finish has
    // to remove it.
    if (auto* runtime = rt::Runtime::currentOrNull())
        runtime->stage().addEventListener(rt::KeyboardEvent::KEY_DOWN, this, &ParentalGate::onKeyDown, false, 1000);
}

void ParentalGate::showEntry() {
    auto field = getChild<rt::TextField>("entry");
    if (!field) return;
    std::string shown = _entry;
    while (shown.size() < ANSWER_DIGITS) shown += '?';
    field->setText(shown);
}

// Called on every frame as well, because a wait runs out by the clock and no event tells of it.
void ParentalGate::showKeys() {
    const double alpha = waiting() ? 0.4 : 1;
    for (int d = 0; d <= 9; ++d)
        if (auto key = getChildByName(keyName(d)); key && key->alpha() != alpha) key->setAlpha(alpha);
}

void ParentalGate::press(int digit) {
    // finish empties _action, so a press that arrives after the question is decided does nothing.
    if (!_action || digit < 0 || digit > 9 || waiting()) return;
    _entry += static_cast<char>('0' + digit);
    showEntry();
    // The answer is compared as text: for 7 × 8, typing 5 and then 6 makes "56", which matches.
    if (_entry.size() == ANSWER_DIGITS) finish(_entry == std::to_string(result()));
}

void ParentalGate::close() {
    if (!_action) return;
    gateLog("closed");
    finish(false);
}

// The gate leaves the stage, its listeners and the open slot before the action runs, so the action
// does not meet the question that released it.
void ParentalGate::finish(bool right) {
    // Kept alive until the action has run, though the stage lets go of it here.
    auto self = std::static_pointer_cast<ParentalGate>(shared_from_this());
    Action action = std::move(_action);
    // A moved-from std::function may still hold something, and press and close rely on an empty
    // _action to refuse a second finish.
    _action = nullptr;
    if (auto* runtime = rt::Runtime::currentOrNull()) runtime->stage().removeListenersOf(this);
    if (auto* p = parent()) p->removeChild(this);
    if (openGate().lock() == self) openGate().reset();
    Misses& m = misses();
    if (!right) {
        // Closing with fewer than two digits typed neither raises nor clears the count; only a
        // full wrong answer is a miss.
        if (_entry.size() == ANSWER_DIGITS) {
            gateLog("wrong answer");
            const double wait = waitMs(++m.inARow);
            if (wait > 0) {
                // misses() has just set last to the current time, so a third miss at 10000 holds
                // the keys until 12000.
                m.until = m.last + wait;
                gateLog(std::to_string(m.inARow) + " wrong answers in a row: the keys wait " +
                        std::to_string(static_cast<int>(wait / 1000)) + " s");
            }
        }
        return;
    }
    // Clears the count and the deadline but keeps the clock reading and the runtime, which
    // misses() compares on its next call.
    m = Misses{0, 0, m.last, m.runtime};
    gateLog("answered");
    // Restored however the action ends, so the gate never stays open for later taps.
    struct Passing {
        // This initializer runs before the constructor body, so it catches the flag's old value;
        // the destructor puts it back even if the action throws.
        bool before = passing();
        Passing() { passing() = true; }
        ~Passing() { passing() = before; }
    } let;
    action();
}

void ParentalGate::onKey(rt::MouseEvent& e) {
    // currentTarget is the key that the listener was added to, even when the click landed on
    // something inside it. Its name carries the digit: "key7" types 7.
    auto* key = dynamic_cast<rt::DisplayObject*>(e.currentTarget());
    if (!key) return;
    const std::string& name = key->name();
    if (name.size() == 4 && name.compare(0, 3, "key") == 0 && name[3] >= '0' && name[3] <= '9') press(name[3] - '0');
}

void ParentalGate::onClose(rt::MouseEvent&) { close(); }

void ParentalGate::onKeyDown(rt::Event& e) {
    auto* ke = dynamic_cast<rt::KeyboardEvent*>(&e);
    if (!ke || (ke->keyCode != rt::Keys::BACK && ke->keyCode != rt::Keys::MENU)) return;
    // The back key closes the question only, not what lies under it.
    e.preventDefault();
    e.stopImmediatePropagation();
    close();
}

void ParentalGate::onEnterFrame(rt::Event&) {
    showKeys();
    // Whatever was put on the stage since stays under the question.
    auto* p = parent();
    // The last child is drawn on top. The test avoids reordering the children on frames where the
    // gate is already last.
    if (p && p->getChildIndex(this) != p->numChildren() - 1) p->setChildIndex(this, p->numChildren() - 1);
}

// The keys and the gate's own listeners still get the event; it just climbs no further to the
// gate's parents.
void ParentalGate::swallow(rt::Event& e) { e.stopPropagation(); }

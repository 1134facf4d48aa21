#pragma once
// The grown-ups' question asked before anything takes the player out of the game: a product
// of two numbers whose two-digit answer is typed on ten keys. Right: the held-back action runs;
// wrong or closed: it is dropped. One question at a time, on top of everything on the stage.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class ParentalGate : public rt::MovieClip {
public:
    using Action = std::function<void()>;

    // Digits of every answer: a child tapping keys at random types the right two with a
    // chance of 1 in 100.
    static constexpr int ANSWER_DIGITS = 2;

    // Called at the top of an action that leaves the game. False: go on now (the gate is
    // off, or this is the action a grown-up just let through). True: stop; the action is held
    // by the question and runs only when it is answered right. While a question is open, a
    // further request is dropped.
    static bool intercept(Action action);
    // The build setting "parentalGate" (on where there are no services).
    [[nodiscard]] static bool enabled();
    // The question on the stage, if one is open.
    [[nodiscard]] static std::shared_ptr<ParentalGate> current();
    // Every question the gate may ask, each as likely as the others: pairs (a, b) of 2..9
    // whose product has two digits.
    [[nodiscard]] static const std::vector<std::pair<int, int>>& questions();

    // Wrong answers in a row that cost nothing; each further one makes the keys wait before
    // the next question takes an answer: 2 s after the third, doubling up to 32 s.
    static constexpr int FREE_MISSES = 3;
    [[nodiscard]] static double waitMs(int missesInARow);
    // The keys wait after too many wrong answers (they show dimmed and take no digit).
    [[nodiscard]] static bool waiting();

    ParentalGate(int a, int b, Action action);

    [[nodiscard]] int result() const { return _a * _b; }
    [[nodiscard]] const std::string& entry() const { return _entry; }
    // A number key: the digit is typed; the second digit decides.
    void press(int digit);
    // Closes without acting.
    void close();

    [[nodiscard]] std::string typeName() const override { return "ParentalGate"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void finish(bool right);
    void showEntry();
    void showKeys();
    void onKey(rt::MouseEvent& e);
    void onClose(rt::MouseEvent& e);
    void onKeyDown(rt::Event& e);
    void onEnterFrame(rt::Event& e);
    void swallow(rt::Event& e);

    int _a;
    int _b;
    Action _action;
    std::string _entry;
};

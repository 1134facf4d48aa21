/*
 * Splits an age pad into a base that owns the art, the button wiring and the checks, and two small
 * classes that say how a press changes _entry. The keypad appends and removes single digits, while
 * the grid replaces the whole entry with the pressed label and clears it on back.
 */
#pragma once
// The two age pads: a keypad of ten digits and a grid of one button per age.
#include <memory>
#include <string>
#include <vector>

#include "privacy/TavEf.h"

class TavAgeBase : public TavEf {
public:
    // 1 only while the entry parses to 1 through 99, else 0.
    int correctValue = 0;
    // Stays -1 until updAge() first runs; after that an empty entry gives 0.
    int yearUser = -1;
    int ageAdult = 18;
    std::shared_ptr<rt::MovieClip> mc;

    [[nodiscard]] int userAge() const { return yearUser; }
    [[nodiscard]] const std::string& entry() const { return _entry; }
    void updAge();

    void dispose() override;
    bool setProperty(const std::string& name, const GlobalValue& value) override;
    [[nodiscard]] std::optional<GlobalValue> getProperty(const std::string& name) override;
    [[nodiscard]] rt::DisplayObject* part(const std::string& name) override;

protected:
    TavAgeBase(const char* artClass, int buttons);
    ~TavAgeBase() override;
    // Label of button bN, or none when the pad has no such button.
    virtual std::string labelFor(int n) const = 0;
    virtual void pressed(int n, const std::string& label) = 0;
    virtual void backspace() = 0;
    // Display form only; parsing uses _entry, so a decoration such as the plus never reaches the
    // number.
    virtual std::string shownEntry() const { return _entry; }
    // The keypad needs all its buttons; the grid takes what the art has.
    virtual bool needsEveryButton() const = 0;

    std::string _entry;

private:
    void onAdded(rt::Event& e);
    void hndBtn(rt::MouseEvent& e);
    void hndBack(rt::MouseEvent& e);

    // Only the pointer is kept, so the name must outlive the pad; the derived classes pass string
    // literals.
    const char* _artClass;
    int _buttons;
    bool _built = false;
    // Every object that carries a handler of this pad, the back button included, so that cleanup
    // can reach them all.
    std::vector<std::shared_ptr<rt::DisplayObject>> _listened;
};

class TavAge9Btn : public TavAgeBase {
public:
    TavAge9Btn() : TavAgeBase("McAge9", 10) {}
    [[nodiscard]] std::string typeName() const override { return "TavAge9Btn"; }
    void hndBtnNumClix(int digit);
    void hndBtnBackSpace();

protected:
    std::string labelFor(int n) const override { return std::to_string(n); }
    void pressed(int n, const std::string&) override { hndBtnNumClix(n); }
    void backspace() override { hndBtnBackSpace(); }
    bool needsEveryButton() const override { return true; }
};

class TavAge20Btn : public TavAgeBase {
public:
    TavAge20Btn() : TavAgeBase("McAge20", 20) {}
    [[nodiscard]] std::string typeName() const override { return "TavAge20Btn"; }

protected:
    std::string labelFor(int n) const override;
    void pressed(int n, const std::string& label) override;
    void backspace() override;
    std::string shownEntry() const override { return _entry == "18" ? "18+" : _entry; }
    bool needsEveryButton() const override { return false; }
};

/*
 * Holds the chosen year, whether the user has moved the wheel at all, and the state of the current
 * press. Callers read userAge() and yearMoved; the private handlers change the year through
 * yearMove().
 */
#pragma once
// The birth-year wheel: drag it or hold an arrow to pick a year.
#include <memory>

#include "privacy/TavEf.h"

class TavScroll : public TavEf {
public:
    // Lies outside the press values -1, 0 and 1.
    static constexpr int IDLE = 999;

    TavScroll();
    ~TavScroll() override;

    int yearUser = -1;
    bool yearMoved = false;
    int _ageAdult = 18;
    // A placeholder until the wheel is built, when the clock's year replaces it.
    int _yearMax = 2018;
    int _scrollSense = 21;
    int _scrollBtnSpeed = 3;
    std::shared_ptr<rt::MovieClip> mc;

    // A plain difference of years, without month or day. With the initial values it is 2018 - (-1)
    // = 2019.
    [[nodiscard]] int userAge() const { return _yearMax - yearUser; }
    void setAgeAdult(int age);
    void yearMove(int shift);
    void redrawTxtYear();
    [[nodiscard]] int pressState() const { return _press; }

    void dispose() override;
    bool setProperty(const std::string& name, const GlobalValue& value) override;
    [[nodiscard]] std::optional<GlobalValue> getProperty(const std::string& name) override;
    [[nodiscard]] rt::DisplayObject* part(const std::string& name) override;
    [[nodiscard]] std::string typeName() const override { return "TavScroll"; }

    // The year of the device clock.
    [[nodiscard]] static int currentYear();

private:
    void onAdded(rt::Event& e);
    void onFrame(rt::Event& e);
    void hndDownWheel(rt::MouseEvent& e);
    void hndUpStage(rt::MouseEvent& e);
    void hndArrowUp(rt::MouseEvent& e);
    void hndArrowDown(rt::MouseEvent& e);
    [[nodiscard]] double pointerY() const;

    bool _built = false;
    int _press = IDLE;
    double _move = 0;
    // Pointer height, in the wheel's own coordinates, from which a drag is measured.
    double _anchor = 0;
    std::weak_ptr<rt::DisplayObject> _stageListened;  // the stage may end first, with the run
};

#pragma once
// The first screen after start-up: the title, Play, the music and effects switches, the language
// picker; the one place that may offer the rating prompt and the first full-screen ad.
#include "runtime/Event.h"
#include "runtime/MovieClip.h"


class MainMenu : public rt::MovieClip {
public:
    // The parents' corner button, bottom right, far from Play (design units).
    static constexpr double PARENTS_X = 752;
    static constexpr double PARENTS_Y = 432;

    MainMenu();
    ~MainMenu() override;
    [[nodiscard]] std::string typeName() const override { return "MainMenu"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onPlay(rt::Event& e);
    // Leaves the menu for the game; reached from Play or from the ad wrapper's answer.
    void continuePlay(rt::Event& e);
    void startGame();
    void toggleSwitch(rt::Event& e);
    void switchOver(rt::Event& e);
    void switchOut(rt::Event& e);
    void onParents(rt::Event& e);
    // Opens the parents' corner (once the grown-ups' question is answered).
    void openParents();
    // Shows the switches as the sound stands.
    void showSwitches();
    // The family on the menu holds still on calm screens.
    void showMotion();
    void pickerHome();

    // Between Play and the ad wrapper's first answer: further presses do nothing.
    bool _waitingForAd = false;
};

#pragma once
// The first screen after start-up: title and Play.
#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class MainMenu : public rt::MovieClip {
public:
    MainMenu();
    ~MainMenu() override;
    [[nodiscard]] std::string typeName() const override { return "MainMenu"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onPlay(rt::Event& e);
};

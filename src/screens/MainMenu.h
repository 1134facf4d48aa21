#pragma once
// The first screen after start-up: title and Play; the one place that offers the rating prompt.
#include "runtime/Event.h"
#include "runtime/MovieClip.h"

class AppRoot;

class MainMenu : public rt::MovieClip {
public:
    MainMenu();
    ~MainMenu() override;
    [[nodiscard]] std::string typeName() const override { return "MainMenu"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onPlay(rt::Event& e);
    // After the Play ad (closed or failed), or at once without ads: into the game.
    void continuation(rt::Event& e);
    void toGame();
    [[nodiscard]] static AppRoot* root();
};

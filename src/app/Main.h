#pragma once
// The container of everything after the preloader: the main menu, then the game.
#include <functional>
#include <memory>

#include "runtime/Context.h"
#include "runtime/Event.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

class Platform;
class ScreenSizer;
class SoundManager;
class MainMenu;
class Game;

class Main : public rt::Sprite {
public:
    static constexpr double SCALE = 1;
    // The current context's (each run, or test, has its own).
    static inline rt::ContextPointer<rt::Stage, Main> STAGE;
    static inline rt::ContextPointer<Main> INS;
    // Switches from the menu to the game; set at initialisation.
    static inline rt::ContextValue<std::function<void()>, Main> toGameF;

    Main();
    ~Main() override;

    void toGame();
    void moreGamesLink(rt::Event* e = nullptr);

    // This and screenSizer dereference their pointers unchecked, so call them only after
    // initialisation.
    [[nodiscard]] Platform& platform() const { return *_platform; }
    [[nodiscard]] ScreenSizer& screenSizer() const { return *_screenSizer; }
    [[nodiscard]] const std::shared_ptr<MainMenu>& mainMenu() const { return _mainMenu; }
    // Null until toGame has run.
    [[nodiscard]] const std::shared_ptr<Game>& game() const { return _game; }

    [[nodiscard]] std::string typeName() const override { return "Main"; }
    [[nodiscard]] bool isRuntimeType() const override { return false; }

private:
    void onAddedToStage(rt::Event& e);
    void initialise();

    std::unique_ptr<Platform> _platform;
    std::unique_ptr<ScreenSizer> _screenSizer;
    std::shared_ptr<SoundManager> _soundManager;
    std::shared_ptr<MainMenu> _mainMenu;
    std::shared_ptr<Game> _game;
    // Makes a second initialise call return without building anything again.
    bool _initialised = false;
};

/*
 * Sets up the platform, sizing, sound and menu objects as soon as a stage is available, publishes
 * itself through static pointers, and later swaps the menu for the game.
 */
#include "app/Main.h"

#include "app/AppRoot.h"
#include "app/Platform.h"
#include "app/ScreenSizer.h"
#include "app/SoundManager.h"
#include "game/Game.h"
#include "runtime/Log.h"
#include "screens/MainMenu.h"

Main::Main() {
    if (stage())
        initialise();
    else
        addEventListener(rt::Event::ADDED_TO_STAGE, this, &Main::onAddedToStage);
}

Main::~Main() {
    // A newer Main may have taken over the pointers, and they must then stay as they are.
    if (INS == this) {
        INS = nullptr;
        STAGE = nullptr;
        toGameF = nullptr;
    }
}

void Main::onAddedToStage(rt::Event&) {
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &Main::onAddedToStage);
    initialise();
}

void Main::initialise() {
    if (_initialised) return;
    _initialised = true;
    INS = this;
    STAGE = stage();
    _platform = std::make_unique<Platform>();
    _screenSizer = std::make_unique<ScreenSizer>(*this);
    _soundManager = std::make_shared<SoundManager>();
    _mainMenu = std::make_shared<MainMenu>();
    addChild(_mainMenu);
    toGameF = [this] { toGame(); };
}

void Main::toGame() {
    // The menu only leaves the display list; _mainMenu still keeps it alive.
    if (_mainMenu && _mainMenu->parent() == this) removeChild(_mainMenu.get());
    _game = std::make_shared<Game>();
    addChild(_game);
}

void Main::moreGamesLink(rt::Event*) {
    auto* host = parent();
    rt::log("More Games LINK " + (host ? "[object " + host->typeName() + "]" : std::string("null")));
    // Under any other parent, or none, the call ends with the log line.
    if (auto* root = dynamic_cast<AppRoot*>(host)) root->btnLinkHandler(nullptr);
}

#include "screens/MainMenu.h"

#include "app/Main.h"
#include "app/SoundManager.h"
#include "runtime/ArtLibrary.h"
#include "runtime/Event.h"

MainMenu::MainMenu() {
    rt::ArtLibrary::instance().apply(*this, "MainMenuMc");
    setScale(Main::SCALE);
    if (auto play = getChildByName("plyBtn")) play->addEventListener(rt::MouseEvent::CLICK, this, &MainMenu::onPlay);
}

MainMenu::~MainMenu() {
    if (auto play = getChildByName("plyBtn")) play->removeListenersOf(this);
}

void MainMenu::onPlay(rt::Event&) {
    if (SoundManager::INS) SoundManager::INS->sfx(0);
    if (Main::toGameF) Main::toGameF();
}
